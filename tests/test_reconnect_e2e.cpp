// SPDX-License-Identifier: GPL-3.0-or-later
// The program when its converter goes away and comes back: the simulator's
// pseudo-terminal, reached through a link at a fixed path, is removed with
// the simulator and made again by a new one at the same path. With the
// setting on, the program waits and goes on by itself (values, recording,
// frame monitor note); with it off, nothing reconnects until "Połącz".
#include "app/core_session.h"
#include "app/ui/main_window.h"
#include "app/ui/telmaro_program.h"
#include "link/posix_serial_driver.h"
#include "link/ui/transmission_preview.h"
#include "registers/table_snapshot.h"
#include "support/bus_simulator_process.h"
#include "support/main_window_controls.h"
#include "support/program_config.h"
#include "widgets/lamp.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

namespace {

// Register 100 of the simulator counts the requests it was sent: a new
// simulator starts again from 0, so a value below the last one before the
// gap can only have come from the simulator that came back.
constexpr int RequestCounterAddress = 100;

// Counts only CRLF-ended lines. A file that is missing or cannot be read counts as 0, so a wait on
// it simply keeps trying.
int LineCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return int(file.readAll().count("\r\n"));
}

// QTest::qWaitFor keeps the event loop running while it waits, so the program's timers, signals
// and widgets go on working. It returns false once limitMs (15 s by default) has passed.
bool WaitFor(const std::function<bool()>& condition, int limitMs = 15000) {
    return QTest::qWaitFor(condition, limitMs);
}

class ConverterReturns : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QTemporaryDir noPorts; // sysfs and /dev without serial ports: only the simulator is there
    QString Config() const { return dir.filePath("config.ini"); }
    QString Recording() const { return dir.filePath("pomiary.csv"); }
    // The simulator is told to create its pseudo-terminal link at this path. The program is given
    // the same path as its converter, so a new simulator reappears under the name the program
    // expects.
    std::string Link() const { return dir.filePath("bus").toStdString(); }

    std::unique_ptr<BusSimulatorProcess> StartSimulator() {
        // The simulator always runs at 115200 baud, matching the program's baud rate item 4.
        auto sim = std::make_unique<BusSimulatorProcess>(
            std::vector<std::string>{"--link", Link(), "--baud", "115200"});
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(sim->Started());
        return sim;
    }
    // The converter goes away: the simulator ends and its link goes with it.
    void RemoveSimulator(std::unique_ptr<BusSimulatorProcess>& sim) {
        sim->Stop();
        sim.reset();
        std::filesystem::remove(Link()); // in case it was killed before it could
    }

    std::unique_ptr<TelmaroProgram> Start(bool reconnect) {
        // The program is started from a config file written here, not from defaults. It is set to
        // connect on its own, poll one DWord on slave 1 at the counter address, and record time
        // plus that first register to Recording().
        ProgramSettings settings;
        settings.AutoConnect = true;
        settings.SelectedConverterName = QString::fromStdString(Link());
        settings.Baudrate = 4; // 115200
        settings.ReconnectOnReturn = reconnect;
        settings.List.Append(TestRegister("Zapytania", 1, RequestCounterAddress, ValueType::DWord));
        settings.AcquisitionEnable = true;
        settings.SaveTime = true;
        settings.SaveR[0] = true;
        EXPECT_TRUE(WriteConfig(Config(), settings).Ok);
        EXPECT_TRUE(SaveRecordingFileName(Config(), Recording()).Ok);
        const std::string none = noPorts.path().toStdString();
        auto program = std::make_unique<TelmaroProgram>(
            Config(), std::make_unique<PosixSerialDriver>(SerialPortRoots{none, none}));
        program->Main().show();
        return program;
    }

    static double Counter(CoreSession& session) {
        // Slot 0 is the request counter register from Start(), read through a snapshot of the
        // session's register table.
        TableSnapshot snapshot;
        TakeTableSnapshot(session.Table(), snapshot);
        return snapshot.Slots[0].Value;
    }
    static QString Status(TFMain& w) {
        return Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->text();
    }
    // The frame monitor's lines whose text starts with `start`, and their colour.
    static QList<QColor> MonitorLines(TelmaroProgram& program, const QString& start) {
        QList<QColor> found;
        const QTextDocument* doc = program.Preview().DataPreview->document();
        // Each block's colour is taken from its first fragment, which is how a grey note line is
        // told apart from a frame line.
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            if (b.text().startsWith(start))
                found << b.begin().fragment().charFormat().foreground().color();
        return found;
    }
};

TEST_F(ConverterReturns, WithTheSettingOnPollingRecordingAndTheMonitorGoOnByThemselves) {
    auto sim = StartSimulator();
    auto program = Start(true);
    TFMain& w = program->Main();
    CoreSession& session = program->Session();
    // Opening the transmission preview and turning on frame preview is needed for the monitor
    // lines checked below to be written at all.
    QTest::mouseClick(Control<QPushButton>(w, "Btn_TransmissionPreview"), Qt::LeftButton);
    program->Preview().CheckBox_FramePreview->setChecked(true);

    // These are set only when the session emits linkResumed. backAt staying invalid means no
    // resume was reported.
    QDateTime lostAt, seenAt, backAt;
    QObject::connect(&session, &CoreSession::linkResumed,
                     [&](const QDateTime& l, const QDateTime& s, const QDateTime& b) {
                         lostAt = l;
                         seenAt = s;
                         backAt = b;
                     });

    // Both polling and recording must be running before the converter is removed; otherwise the
    // "goes on" checks below would prove nothing.
    ASSERT_TRUE(WaitFor([&] { return Counter(session) >= 20 && LineCount(Recording()) >= 20; }));
    ASSERT_TRUE(session.RecordingActive());

    // This is the origin of the timeline printed at the end of the test.
    const QDateTime removedAt = QDateTime::currentDateTime();
    RemoveSimulator(sim);
    ASSERT_TRUE(WaitFor([&] { return Status(w) == "Czekam na konwerter"; }));
    const QDateTime statusAt = QDateTime::currentDateTime();
    EXPECT_TRUE(session.WaitingForConverter());
    // With the converter away, the connection lamp must be off while the session still waits.
    EXPECT_FALSE(Control<TLamp>(w, "JvLED_ComStatus")->Status());
    EXPECT_TRUE(Control<QPushButton>(w, "Btn_Disconnect")->isEnabled()) << "it ends the wait";
    EXPECT_FALSE(session.Timer().Enabled()) << "nothing is polled while the converter is away";
    const QString why = Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->toolTip();
    // The tooltip must name the link path, so the user can see which converter is being waited
    // for.
    EXPECT_TRUE(why.contains("gdy konwerter „" + QString::fromStdString(Link()) + "” wróci"))
        << why.toStdString();
    // Exactly one break note is expected, not one per failed look for the converter.
    EXPECT_TRUE(WaitFor([&] { return MonitorLines(*program, "--- Połączenie przerwane ").size() == 1; }));
    // Still away a while later: still waiting, nothing recorded meanwhile.
    QTest::qWait(1200);
    EXPECT_EQ(Status(w), "Czekam na konwerter");
    const double before = Counter(session);
    const int linesBefore = LineCount(Recording());

    const QDateTime returnedAt = QDateTime::currentDateTime();
    sim = StartSimulator();
    // Counter values always rise while one simulator runs. A value below `before` can only come
    // from the new simulator's counter, which starts again from 0.
    ASSERT_TRUE(WaitFor([&] { return Counter(session) < before; }))
        << "the counter of the simulator that came back";
    const QDateTime firstValueAt = QDateTime::currentDateTime();
    EXPECT_EQ(Status(w), "Połączony");
    EXPECT_FALSE(session.WaitingForConverter());
    EXPECT_TRUE(Control<TLamp>(w, "JvLED_ComStatus")->Status());
    EXPECT_TRUE(session.RecordingActive());
    ASSERT_TRUE(backAt.isValid());
    // The loss must be known no later than the waiting status showed. The converter must be seen
    // back no earlier than the restart, allowing 1 ms, and before the reconnect time.
    EXPECT_LE(lostAt, statusAt);
    EXPECT_GE(seenAt, returnedAt.addMSecs(-1));
    EXPECT_LE(seenAt, backAt);

    // The values go on, and so does the same recording file.
    const double resumed = Counter(session);
    // The counter rising by more than 10 shows polling really continued, not just one stray read.
    ASSERT_TRUE(WaitFor([&] { return Counter(session) > resumed + 10; }));
    // The line count keeps growing from linesBefore, so recording goes on in the same file rather
    // than starting a new one.
    ASSERT_TRUE(WaitFor([&] { return LineCount(Recording()) >= linesBefore + 10; }));

    // The gap is noted exactly once in the monitor after the return.
    const QList<QColor> gap = MonitorLines(*program, "--- Przerwa w połączeniu: ");
    ASSERT_EQ(gap.size(), 1);
    EXPECT_EQ(gap.front(), QColor(96, 96, 96)); // a note, not a frame
    const QString tooltip = Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->toolTip();
    // The recording status tooltip shows the gap from the lost time to the back time, both in
    // hh:mm:ss.zzz.
    EXPECT_TRUE(tooltip.contains("Przerwa w połączeniu: " + lostAt.toString("hh:mm:ss.zzz") +
                                 " – " + backAt.toString("hh:mm:ss.zzz")))
        << tooltip.toStdString();

    // Each value is milliseconds after removedAt; the printed line is for reading the timeline,
    // not for checks.
    const auto ms = [&](const QDateTime& at) { return removedAt.msecsTo(at); };
    std::cout << "timeline (ms after the simulator was told to go): link lost " << ms(lostAt)
              << ", status shown " << ms(statusAt) << ", simulator started again "
              << ms(returnedAt) << ", converter seen back " << ms(seenAt) << ", reconnected "
              << ms(backAt) << ", first new value " << ms(firstValueAt) << std::endl;
    // RecordProperty puts the same timeline into Google Test's XML report.
    RecordProperty("timeline",
                   QString("lost %1 status %2 started %3 seen %4 reconnected %5 value %6")
                       .arg(ms(lostAt))
                       .arg(ms(statusAt))
                       .arg(ms(returnedAt))
                       .arg(ms(seenAt))
                       .arg(ms(backAt))
                       .arg(ms(firstValueAt))
                       .toStdString());
}

TEST_F(ConverterReturns, WithTheSettingOffNothingReconnectsUntilConnectIsPressed) {
    auto sim = StartSimulator();
    auto program = Start(false);
    TFMain& w = program->Main();
    CoreSession& session = program->Session();
    QTest::mouseClick(Control<QPushButton>(w, "Btn_TransmissionPreview"), Qt::LeftButton);
    program->Preview().CheckBox_FramePreview->setChecked(true);
    ASSERT_TRUE(WaitFor([&] { return Counter(session) >= 20; }));

    RemoveSimulator(sim);
    // With the setting off, losing the converter leaves the session disconnected instead of
    // waiting.
    ASSERT_TRUE(WaitFor([&] { return Status(w) == "Rozłączony"; }));
    // The simulator comes back at once, before the baselines are taken, so any reconnect in the
    // next 2.5 s would show up as changed values.
    sim = StartSimulator();
    const double before = Counter(session);
    const int linesBefore = LineCount(Recording());
    // Several looks of a waiting session would have found it by now.
    QTest::qWait(2500);
    EXPECT_FALSE(session.WaitingForConverter());
    EXPECT_EQ(Status(w), "Rozłączony");
    // No link is online, the counter has not moved, and no lines were recorded.
    EXPECT_EQ(session.Link().Online, 0u);
    EXPECT_EQ(Counter(session), before);
    EXPECT_EQ(LineCount(Recording()), linesBefore);
    EXPECT_TRUE(Control<QPushButton>(w, "BtnConnect")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(w, "Btn_Disconnect")->isEnabled());
    // No note line of any kind was written: neither a break note nor a gap note.
    EXPECT_TRUE(MonitorLines(*program, "--- ").isEmpty());

    // The converter was back all along: "Połącz" finds it, as always.
    QTest::mouseClick(Control<QPushButton>(w, "BtnConnect"), Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return Counter(session) < before; }));
    EXPECT_EQ(Status(w), "Połączony");
}

TEST_F(ConverterReturns, DisconnectEndsTheWait) {
    auto sim = StartSimulator();
    auto program = Start(true);
    TFMain& w = program->Main();
    CoreSession& session = program->Session();
    ASSERT_TRUE(WaitFor([&] { return Counter(session) >= 5; }));
    RemoveSimulator(sim);
    ASSERT_TRUE(WaitFor([&] { return session.WaitingForConverter(); }));

    // The checks that follow run straight after the click with no wait, so the session must leave
    // the waiting state before the click returns.
    QTest::mouseClick(Control<QPushButton>(w, "Btn_Disconnect"), Qt::LeftButton);
    EXPECT_FALSE(session.WaitingForConverter());
    EXPECT_EQ(Status(w), "Rozłączony");
    EXPECT_TRUE(Control<QPushButton>(w, "BtnConnect")->isEnabled());
    const double before = Counter(session);
    sim = StartSimulator();
    // The simulator is back for 1.5 s, yet nothing may reconnect after an explicit disconnect.
    QTest::qWait(1500);
    EXPECT_EQ(session.Link().Online, 0u);
    EXPECT_EQ(Counter(session), before);
}

TEST(ReconnectCheckBox, IsOnTheConfigurationPageInBothLanguages) {
    WindowOnSession program;
    // The box starts unchecked. A click writes the setting into the session, and a change made
    // through ChangeSettings must be reflected back on the box. The label follows SetLanguage.
    auto* box = Control<QCheckBox>(program.w, "CheckB_ReconnectOnReturn");
    EXPECT_EQ(box->text(), "Łącz ponownie po powrocie konwertera");
    EXPECT_FALSE(box->isChecked());
    box->click();
    EXPECT_TRUE(program.session.Settings().ReconnectOnReturn);
    program.session.ChangeSettings([](ProgramSettings& s) { s.ReconnectOnReturn = false; });
    EXPECT_FALSE(box->isChecked()) << "shows what the session holds";
    program.session.SetLanguage(Language::English);
    EXPECT_EQ(box->text(), "Reconnect when the converter returns");
}

} // namespace
