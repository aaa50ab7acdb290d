// SPDX-License-Identifier: GPL-3.0-or-later
// The core session without a single widget: start-up from a configuration,
// the connection at start to the bus simulator, polling, recording, chart
// points and the save at exit; and one owner per configuration.
#include "app/core_session.h"
#include "numbers/number_format.h"
#include "registers/table_snapshot.h"
#include "support/bus_simulator_process.h"
#include "support/live_bus.h"
#include "support/program_config.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Expected texts go through the program's own FormatNumber, so decimals and separators match what
// the display shows.
QString Number(double value, int decimals) {
    return QString::fromStdString(FormatNumber(value, decimals));
}

// Recording lines end in CRLF, and empty pieces are dropped. A missing file gives an empty list.
QStringList LinesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the displays would show of `slot` now.
QString Shown(const CoreSession& session, int slot) {
    // Copies the table through TakeTableSnapshot and reads one slot's display text; slot must be
    // below the table's Count.
    TableSnapshot snapshot;
    TakeTableSnapshot(session.Table(), snapshot);
    return QString::fromStdString(snapshot.Slots[size_t(slot)].ValueText);
}

// The application is declared first so it exists before the folder and any session.
class Headless : public ::testing::Test {
protected:
    int argc = 1;
    char name[9] = "headless";
    char* argv[1] = {name};
    QCoreApplication app{argc, argv}; // events only: no display, no widget
    QTemporaryDir dir;
    QString Config() const { return dir.filePath("config.ini"); }
};

// Slot 0 is a Word shown with 1 decimal and slot 1 an Int with 0 decimals. The test waits for the
// displays to read 30 at 1 decimal and -1234.
TEST_F(Headless, StartsPollsRecordsChartsAndSavesWithoutAWindow) {
    BusSimulatorProcess sim({"--baud", "115200"});
    ASSERT_TRUE(sim.Started());
    const QString recording = dir.filePath("pomiary.csv");
    ProgramSettings settings;
    settings.AutoConnect = true;
    settings.SelectedConverterName = QString::fromStdString(sim.DevicePath());
    settings.Baudrate = 4; // 115200
    settings.List.Append(TestRegister("Temperatura", 1, 0, ValueType::Word, 1, "°C"));
    settings.List.Append(TestRegister("Przesunięcie", 1, 2, ValueType::Int, 0, "mm"));
    settings.AcquisitionEnable = true;
    settings.SaveTime = true;
    settings.SaveR[0] = settings.SaveR[1] = true;
    ASSERT_TRUE(WriteConfig(Config(), settings).Ok);
    // The recording's file name is stored through its own call, apart from the settings.
    ASSERT_TRUE(SaveRecordingFileName(Config(), recording).Ok);

    {
        // The inner scope ends the session before the recording and configuration are read back.
        CoreSession session(Config());
        QStringList told;
        QObject::connect(&session, &CoreSession::warning, [&](const QString& t) { told << t; });
        ASSERT_TRUE(session.OwnsConfiguration());
        session.Start();
        EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
        EXPECT_EQ(session.Table().Count, 2);
        EXPECT_EQ(session.Settings().StoredConverterName, settings.SelectedConverterName);
        EXPECT_TRUE(session.RecordingActive()) << "recording was left on";
        // Only series 0 is checked, so series 1 must stay empty while the chart runs.
        session.Chart().SetChecked(0, true);
        session.Chart().SetRunning(true);

        ASSERT_TRUE(session.ConnectAtStart());
        ASSERT_TRUE(LiveBus::WaitUntil(
            [&] { return Shown(session, 0) == Number(30, 1) && Shown(session, 1) == "-1234"; }));
        EXPECT_EQ(session.Link().Online.load(), 1u);
        ASSERT_TRUE(LiveBus::WaitUntil([&] { return session.Recording().LineNumber() >= 5; }));
        // TakePending turns true once new points have reached the chart.
        ASSERT_TRUE(LiveBus::WaitUntil([&] { return session.Chart().TakePending(); }));
        EXPECT_FALSE(session.Chart().Series(0).Empty());
        EXPECT_FLOAT_EQ(session.Chart().Max(), 30.0f) << "the register's value, scaled";
        EXPECT_TRUE(session.Chart().Series(1).Empty()) << "series 2 is not checked";

        // The changed title is kept only if Close saves it. Close must also stop the timer and
        // bring Online back to 0.
        session.ChangeSettings([](ProgramSettings& s) { s.ChartTitle = "Kotłownia"; });
        session.Close();
        EXPECT_FALSE(session.Timer().Enabled());
        EXPECT_EQ(session.Link().Online.load(), 0u);
        EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    }

    // Every line was written whole; after the first passes, with both values.
    const QStringList lines = LinesOf(recording);
    ASSERT_GE(lines.size(), 5);
    // Split on ';', the last line must have four fields, with the two registers' texts in fields 1
    // and 2.
    const QStringList last = lines.last().split(';');
    ASSERT_EQ(last.size(), 4) << lines.last().toStdString();
    EXPECT_EQ(last[1], Number(30, 1));
    EXPECT_EQ(last[2], "-1234");

    // The save at exit: the next start reads what was left.
    CoreSession next(Config());
    next.Start();
    EXPECT_EQ(next.Settings().ChartTitle, "Kotłownia");
    EXPECT_EQ(next.Settings().List, settings.List);
    EXPECT_TRUE(next.Settings().AutoConnect);
    EXPECT_EQ(next.Settings().SaveFileName, recording);
}

// The session built first owns the file, and the second reports it is held elsewhere. On Start the
// second warns once, with a PID; here both are in this process, so it is ours. Its changes and new
// recording file are not written, while the owner's Close changes the bytes.
TEST_F(Headless, OnlyTheFirstOfTwoSessionsOnOneConfigurationWritesIt) {
    ProgramSettings settings;
    settings.List.Append(TestRegister("Kocioł", 2, 100, ValueType::Int, 1, "°C"));
    ASSERT_TRUE(WriteConfig(Config(), settings).Ok);
    const QByteArray written = Bytes(Config());

    CoreSession first(Config());
    CoreSession second(Config());
    QStringList told;
    QObject::connect(&second, &CoreSession::warning, [&](const QString& t) { told << t; });
    EXPECT_TRUE(first.OwnsConfiguration());
    EXPECT_FALSE(second.OwnsConfiguration());
    EXPECT_TRUE(second.ConfigurationHeldElsewhere());

    second.Start();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QString::number(QCoreApplication::applicationPid())))
        << "names the copy that holds it: " << told[0].toStdString();
    EXPECT_EQ(second.Table().Count, 1) << "it still runs on the configuration";
    second.ChangeSettings([](ProgramSettings& s) { s.ChartTitle = "nie zapisany"; });
    second.ChooseRecordingFile(dir.filePath("inny.csv"));
    second.Close();
    EXPECT_EQ(Bytes(Config()), written) << "the second session wrote nothing";

    first.Start();
    first.ChangeSettings([](ProgramSettings& s) { s.ChartTitle = "zapisany"; });
    first.Close();
    EXPECT_NE(Bytes(Config()), written) << "the owner writes it";
}

} // namespace
