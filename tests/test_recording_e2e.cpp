// SPDX-License-Identifier: GPL-3.0-or-later
// Recording against the bus simulator: lines with the simulator's known
// values, written by the poll thread through the writer thread; stopping
// closes the file; and the whole program recording from its start-up.
#include "app/ui/main_window.h"
#include "app/ui/recording_page.h"
#include "app/ui/telmaro_program.h"
#include "numbers/number_format.h"
#include "recording/recorder.h"
#include "recording/ui/record_preview_model.h"
#include "support/bus_simulator_process.h"
#include "support/live_bus.h"
#include "support/main_window_controls.h"
#include "support/program_config.h"
#include "support/qt_printers.h"
#include "widgets/lamp.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Reads the file as UTF-8 and splits it on CRLF. If the file cannot be opened, the result is an
// empty list. If the text does not end in CRLF (an empty file included), the result is a single
// marker element, so a line count or a line comparison fails visibly. The final CRLF is chopped
// off first, so the split does not yield a trailing empty element.
QStringList LinesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(file.readAll());
    if (!text.endsWith("\r\n")) return {"<no line end at the end>"};
    text.chop(2);
    return text.split("\r\n");
}

// Whether this process has `path` open.
bool HeldOpen(const QString& path) {
    // Each entry under /proc/self/fd is a symbolic link to what that descriptor refers to. Both
    // sides are compared as canonical paths, so a temporary directory reached through a symbolic
    // link still matches. This works on Linux only.
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir fds("/proc/self/fd");
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target) return true;
    return false;
}

// A time such as "10:0:1:200" (hours, minutes, seconds, milliseconds) with no leading zeros. A
// date has two one- or two-digit fields without a leading zero, then a four-digit year.
const QRegularExpression
    TimeField("^(0|[1-9][0-9]?):(0|[1-9][0-9]?):(0|[1-9][0-9]?):(0|[1-9][0-9]{0,2})$");
const QRegularExpression DateField("^[1-9][0-9]?-[1-9][0-9]?-[0-9]{4}$");

// The simulator runs at 115200 baud; the registers are put straight into the live table, and
// recording is driven by the poll thread's end-of-pass step, without the window.
TEST(RecordingOnTheBus, LinesHoldTheSimulatorsValuesAtMax) {
    BusSimulatorProcess sim({"--baud", "115200"});
    ASSERT_TRUE(sim.Started());
    QTemporaryDir dir;
    const QString path = dir.filePath("pomiary.csv");
    LiveBus bus;
    struct Reg {
        const char* name;
        int address;
        ValueType type;
        uint8_t decp;
        const char* text;
    };
    // Each entry gives the name, address, value type and decimal places the table is set to, and
    // the value text expected in every line. Trailing spaces in a name are kept as they stand.
    const Reg regs[] = {{"Temperatura ", 0, ValueType::Word, 1, "30.0"},
                        {"Przesunięcie", 2, ValueType::Int, 0, "-1234"},
                        {"Licznik", 4, ValueType::DWord, 0, "1.23457E+08"},
                        {"Moc", 20, ValueType::Real, 1, "123456.0"}};
    {
        // The table is shared with the poll thread, so it is filled under its lock before the bus
        // connects.
        std::lock_guard guard(bus.table.Lock);
        for (size_t i = 0; i < std::size(regs); ++i) {
            RegisterDefinition& r = bus.table.Registers[i];
            r.Name = regs[i].name;
            r.Address = regs[i].address;
            r.ValType = static_cast<int32_t>(regs[i].type);
            r.WordCount = WordCountOf(r.ValType);
            r.Decp = regs[i].decp;
        }
        // Count limits polling and recording to the four entries filled above.
        bus.table.Count = static_cast<int>(std::size(regs));
    }
    Recorder recorder(bus.table, nullptr);
    // Every register column is selected, so each line has three leading fields and then a name and
    // a value for each of the four registers.
    RecordColumns all{true, true, true, true, {}};
    all.Registers.fill(true);
    recorder.SetColumns(all);
    recorder.Start(QFile::encodeName(path).toStdString());
    bus.poll.RecordingActive = true;
    // RecordStep runs on the poll thread at the end of each pass. The lines it makes are written
    // to the file by the recorder's writer thread.
    bus.poll.SetEndOfPassSteps([&](const PollClock& clock) { recorder.RecordStep(clock); },
                               nullptr);

    bus.Connect(sim.DevicePath());
    ASSERT_TRUE(LiveBus::WaitUntil([&] { return recorder.LineNumber() >= 20; }));
    // Recording is switched off for the poll thread before Stop, and the writer is waited for.
    // Only then are the file's handle and contents checked.
    bus.poll.RecordingActive = false;
    recorder.Stop();
    ASSERT_TRUE(recorder.Writer().WaitUntilIdle(10s));
    EXPECT_FALSE(HeldOpen(path)) << "stopping closes the file";
    bus.Disconnect();

    const QStringList lines = LinesOf(path);
    // The file must hold exactly as many complete lines as the recorder numbered; none is lost or
    // split.
    ASSERT_EQ(lines.size(), qsizetype(recorder.LineNumber()));
    for (int n = 1; n <= lines.size(); ++n) {
        const QStringList f = lines[n - 1].split(';');
        // Three leading fields, plus name and value for four registers, plus the empty field after
        // the line's trailing ';' make 12 fields.
        ASSERT_EQ(f.size(), 3 + 2 * 4 + 1) << lines[n - 1].toStdString();
        EXPECT_EQ(f[0], QString::number(n));
        EXPECT_TRUE(DateField.match(f[1]).hasMatch()) << f[1].toStdString();
        EXPECT_TRUE(TimeField.match(f[2]).hasMatch()) << f[2].toStdString();
        EXPECT_EQ(f.last(), "");
        if (n < 3) continue; // the first pass of a run may miss the first register
        for (size_t i = 0; i < std::size(regs); ++i) {
            // Field 3 + 2i holds register i's name and the next field holds its value.
            EXPECT_EQ(f[3 + 2 * int(i)], QString::fromUtf8(regs[i].name)) << n;
            EXPECT_EQ(f[4 + 2 * int(i)], regs[i].text) << n;
        }
    }
}

// The whole program is built from a config file: it connects automatically to the simulator and
// records from start-up, with no click needed.
TEST(RecordingOnTheBus, TheProgramRecordsFromItsStartUp) {
    BusSimulatorProcess sim({"--baud", "115200"});
    ASSERT_TRUE(sim.Started());
    QTemporaryDir dir;
    QTemporaryDir noPorts; // only the simulator is there
    const QString path = dir.filePath("pomiary.csv");
    ProgramSettings settings;
    settings.AutoConnect = true;
    // The simulator's device path is the only port the driver can find, because both port roots
    // point at the empty directory.
    settings.SelectedConverterName = QString::fromStdString(sim.DevicePath());
    settings.Baudrate = 4;
    settings.List.Append(TestRegister("Temperatura", 1, 0, ValueType::Word, 1, "°C"));
    settings.List.Append(TestRegister("Licznik", 1, 4, ValueType::DWord, 0, "imp"));
    settings.AcquisitionEnable = true;
    settings.AcquisitionPeriod = 1; // "5 / sek"
    settings.SaveLp = true;
    settings.SaveR[1] = true;
    ASSERT_TRUE(WriteConfig(dir.filePath("config.ini"), settings).Ok);
    ASSERT_TRUE(SaveRecordingFileName(dir.filePath("config.ini"), path).Ok);

    const std::string none = noPorts.path().toStdString();
    TelmaroProgram program(dir.filePath("config.ini"),
                           std::make_unique<PosixSerialDriver>(SerialPortRoots{none, none}));
    TFMain& w = program.Main();
    // The preview is switched on before the window shows, so the grid gets rows as they are
    // recorded.
    Control<QCheckBox>(w, "Checkbox_AcquistionPreview")->setChecked(true);
    w.show();

    // Waits up to 15 s until four complete CRLF-terminated lines are in the file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return LinesOf(path).size() >= 4; }, 15000));
    EXPECT_TRUE(Control<TLamp>(w, "LED_DataAcqStatus")->Status());
    EXPECT_TRUE(Control<TLamp>(w, "LED_DataAcqStatus2")->Status());
    EXPECT_TRUE(Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->text().startsWith("Zapis za: "))
        << Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->text().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Part<TRecordingPage>(w).PreviewModel().DataRowCount() >= 4; }, 15000));
    EXPECT_EQ(LinesOf(path)[3], "4;" + QString::fromStdString(FormatNumber(123456789, 0)) + ";");

    // Recording has been running since start-up, so this click stops it.
    Control<QPushButton>(w, "Btn_AcqStartPause")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !HeldOpen(path); }, 15000))
        << "stopping closes the file";
    EXPECT_FALSE(Control<TLamp>(w, "LED_DataAcqStatus")->Status());
    // The count is taken once the file is closed; after 300 ms it must not have grown.
    const qsizetype stopped = LinesOf(path).size();
    QTest::qWait(300);
    EXPECT_EQ(LinesOf(path).size(), stopped) << "nothing is recorded after a stop";
}

} // namespace
