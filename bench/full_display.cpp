// SPDX-License-Identifier: GPL-3.0-or-later
#include "full_display.h"

#include "app/core_session.h"
#include "app/ui/main_window.h"
#include "app/ui/telmaro_program.h"
#include "demo_config.h"
#include "demo_project.h"
#include "link/posix_serial_driver.h"
#include "numbers/number_format.h"
#include "support/main_window_controls.h"
#include "support/program_config.h"
#include "visualisation/default_project_path.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <cstdio>
#include <string>

namespace {

// Set by the constructor and read by Connect. It lives at file scope, so every FullDisplay in the
// process shares it and the last one constructed decides the device.
QString Device;

// Six more registers of the simulator's map (every slave serves it): the
// ramp, the sine and the REAL sine of slaves 2 and 3.
void AddSixRegisters(ProgramSettings& s) {
    // Slaves 2 and 3, each at addresses 30, 31 and 32, give 2 × 3 = 6 registers. Only the first of
    // each three is marked as an input register.
    for (int slave = 2; slave <= 3; ++slave) {
        const std::string n = std::to_string(slave);
        s.List.Append(TestRegister(("Poziom " + n).c_str(), slave, 30, ValueType::Word, 1, "%",
                                   RegisterKind::Input));
        s.List.Append(TestRegister(("Sinus " + n).c_str(), slave, 31, ValueType::Int, 2, "bar"));
        s.List.Append(TestRegister(("Moc " + n).c_str(), slave, 32, ValueType::Real, 1, "kW"));
    }
}

// Takes the first /proc/self/status line that starts with `key` and reads the first
// space-separated token after the key. That token is in kB, so dividing by 1024 gives MB: "VmRSS:
// 20480 kB" gives 20. Returns -1 when the file cannot be opened or no line matches.
double StatusMb(const char* key) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(static_cast<qsizetype>(std::strlen(key))).trimmed().split(' ')[0].toDouble() /
                   1024.0;
    return -1;
}

} // namespace

// The order matters: config.ini and the project are written first, because TelmaroProgram reads
// them when it is made. Only after that are the window's controls driven.
FullDisplay::FullDisplay(const QString& device, const QString& recordingFile) {
    Device = device;
    const QString config = dir_.filePath("config.ini");
    ProgramSettings s = DemoSettings(device);
    AddSixRegisters(s);
    s.AutoConnect = false; // the benchmarks connect when they are ready
    s.MaxReadFreq = 0;     // "Max."
    s.AcquisitionPeriod = 0; // "Max "
    s.AcquisitionEnable = true;
    s.SaveFileName = recordingFile;
    s.SaveLp = s.SaveDate = s.SaveTime = s.SaveRegname = true;
    s.SaveR.fill(true);
    s.ChartPeriod = 6; // "niesk"
    s.AutoStartVisualisation = true;
    // The recording file's name is written apart, as when the user chooses it.
    if (!WriteConfig(config, s).Ok || !SaveRecordingFileName(config, recordingFile).Ok)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(config));
    // Filled by WriteDemoProject when it fails. A failure is only printed, and construction goes
    // on.
    QString message;
    if (!WriteDemoProject(DefaultProjectPathBeside(config), message))
        std::fprintf(stderr, "%s\n", qPrintable(message));

    // Both port roots point to a path inside the temporary folder that nothing here creates.
    const std::string none = dir_.filePath("no-ports").toStdString();
    program_ = std::make_unique<TelmaroProgram>(
        config, std::make_unique<PosixSerialDriver>(SerialPortRoots{none, none}));
    TFMain& w = program_->Main();
    w.show();
    // Lets the work queued by show() run before the controls are looked up and changed.
    QApplication::processEvents();
    Control<QCheckBox>(w, "Checkbox_AcquistionPreview")->setChecked(true);
    ShowPage("TabSheet_Chart");
    // One checkbox per chart series, n from 0 to 15, one for each of the 16 registers.
    for (size_t n = 0; n < 16; ++n)
        Numbered<QCheckBox>(w, "CB_Chart_R", n)->setChecked(true);
    Control<QPushButton>(w, "Btn_ChartStart")->click();
    // Runs what the start click queued before the constructor returns to the benchmark.
    QApplication::processEvents();
}

FullDisplay::~FullDisplay() = default;

// Uses the file-scope Device, not a member.
void FullDisplay::Connect() {
    program_->Session().Connect(Device);
}

// Looks up the page widget by its object name and makes it the current tab of PageControl1. The
// events are processed so the switch is handled before returning.
void FullDisplay::ShowPage(const char* name) {
    TFMain& w = program_->Main();
    Control<QTabWidget>(w, "PageControl1")->setCurrentWidget(Control<QWidget>(w, name));
    QApplication::processEvents();
}

void FullDisplay::SetValues(uint64_t pass) {
    RegisterTable& table = program_->Session().Table();
    {
        // The lock is held for the whole table, so anyone taking the same lock sees every register
        // from the same pass.
        std::lock_guard guard(table.Lock);
        // Register n gets 50·sin(t/(60+37n)) + n. At pass 0 every sine is 0 and register n holds
        // just n. Register 0 repeats every 2π·60/0.005 ≈ 75,398 passes, and register 15 every ≈
        // 772,832 passes.
        const double t = static_cast<double>(pass) * 0.005;
        for (int n = 0; n < table.Count; ++n) {
            RegisterDefinition& r = table.Registers[static_cast<size_t>(n)];
            r.Value = static_cast<float>(50.0 * std::sin(t / (60.0 + 37.0 * n)) + n);
            FormatNumber(r.Value, 2, 0, r.ValueText);
        }
    }
}

// RUSAGE_SELF adds up every thread of the process. Each timeval becomes seconds plus microseconds
// × 1e-6.
double FullDisplay::ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The task whose id equals the pid is the process's first thread. The code searches for the last
// ')', because the command name may itself contain one, and skips ") ". After that, fields[0] is
// stat field 3, so fields 14 and 15 sit at indices 11 and 12. Returns -1 if the file cannot be
// read or has too few fields.
double FullDisplay::GuiThreadCpuSeconds() {
    // Fields 14 and 15 of stat, after the name in parentheses: user and
    // system time in clock ticks.
    QFile stat(QString("/proc/self/task/%1/stat").arg(getpid()));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    return (fields[11].toDouble() + fields[12].toDouble()) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double FullDisplay::RssMb() {
    return StatusMb("VmRSS:");
}

double FullDisplay::PeakRssMb() {
    return StatusMb("VmHWM:");
}

// uordblks counts bytes in use in the arenas and hblkhd counts bytes in mmapped blocks. Their sum
// in bytes is divided by 1,048,576 to give MB.
double FullDisplay::HeapMb() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}
