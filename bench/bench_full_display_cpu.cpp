// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program's CPU with everything on (full_display.h), polling the
// bus simulator at 115200 baud, as a share of one core: with the chart page
// shown (limit 6 %) and with the live values page shown instead (limit 3 %).
// The CPU time is the process's, all its threads; the simulator is a process
// of its own and does not count. The line splits it into the GUI thread,
// the poll thread and the rest, and gives the poll thread's request rate: at
// "Max." the poll thread sleeps twice a request (for the reply and for the
// gap before the next), so its share follows the machine's cost of a wake-up.
//
// The chart costs most once it is full, which at the simulator's pass rate
// takes minutes; it is filled first with 15 minutes at 200 passes a second
// (its store keeps at most a fixed number of points, so more would look the
// same), then the program connects and runs in real time.
//
// Each case is the median of three windows. Arguments: the seconds of a
// window (15), and "shown", "hidden" or "floor" to measure that case alone
// (for a profiler).

#include "full_display.h"

#include "app/core_session.h"
#include "app/ui/telmaro_program.h"
#include "visualisation/ui/visualisation_window.h"
#include "link/bus_statistics.h"
#include "link/poll_clock.h"
#include "support/bus_simulator_process.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace {

constexpr double FullLimitPercent = 6;
constexpr double HiddenLimitPercent = 3;
constexpr int SettleMs = 3000;

struct Share {
    double Process = 0; // % of a core
    double Gui = 0;     // of which the GUI thread
    double Poll = 0;    // and the poll thread
    uint32_t PassesPerSecond = 0;
    uint32_t RequestsPerSecond = 0;
};

// Runs the GUI thread's event loop for `ms`, as the program's own loop runs
// it: blocked until an event is due (QTest::qWait would wake it every 10 ms).
void RunFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

uint64_t RequestsRead(CoreSession& session) {
    BusStatisticsSnapshot snapshot;
    session.Poll().Statistics().TakeSnapshot(snapshot);
    uint64_t requests = 0;
    for (const SlaveStatistics& slave : snapshot.slaves) requests += slave.requests;
    return requests;
}

double PollThreadCpuSeconds(CoreSession& session) {
    return static_cast<double>(session.Timer().ThreadCpuTime().count()) * 1e-9;
}

Share MeasureOnce(FullDisplay& display, int ms) {
    CoreSession& session = display.Program().Session();
    // Recording at "Max " writes a line per pass.
    const uint32_t lines0 = session.Recording().LineNumber();
    const uint64_t requests0 = RequestsRead(session);
    const double cpu0 = FullDisplay::ProcessCpuSeconds();
    const double gui0 = FullDisplay::GuiThreadCpuSeconds();
    const double poll0 = PollThreadCpuSeconds(session);
    QElapsedTimer wall;
    wall.start();
    RunFor(ms);
    const double cpu = FullDisplay::ProcessCpuSeconds() - cpu0;
    const double gui = FullDisplay::GuiThreadCpuSeconds() - gui0;
    const double poll = PollThreadCpuSeconds(session) - poll0;
    const double seconds = static_cast<double>(wall.nsecsElapsed()) * 1e-9;
    const uint32_t lines = session.Recording().LineNumber() - lines0;
    const uint64_t requests = RequestsRead(session) - requests0;
    return {100.0 * cpu / seconds, 100.0 * gui / seconds, 100.0 * poll / seconds,
            static_cast<uint32_t>(lines / seconds + 0.5),
            static_cast<uint32_t>(static_cast<double>(requests) / seconds + 0.5)};
}

// The median of three windows of `ms`: a burst of other work on the machine
// in one of them does not count.
Share Measure(FullDisplay& display, int ms) {
    RunFor(SettleMs);
    std::array<Share, 3> windows;
    for (Share& w : windows)
        w = MeasureOnce(display, ms);
    std::sort(windows.begin(), windows.end(),
              [](const Share& a, const Share& b) { return a.Process < b.Process; });
    return windows[1];
}

void Print(const char* name, const Share& share, double limit) {
    std::printf("%s %6.2f %% of a core / %.0f %% = %.3f  (GUI thread %.2f %%, poll thread %.2f %%, "
                "other threads %.2f %%; %u passes/s, %u requests/s)\n",
                name, share.Process, limit, share.Process / limit, share.Gui, share.Poll,
                share.Process - share.Gui - share.Poll, share.PassesPerSecond, share.RequestsPerSecond);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 15;
    const std::string only = argc > 2 ? argv[2] : ""; // "shown" or "hidden": that case alone

    BusSimulatorProcess sim({"--slaves", "1-3", "--baud", "115200"});
    if (!sim.Started()) {
        std::fprintf(stderr, "the bus simulator did not start\n");
        return 1;
    }
    QTemporaryDir dir;
    FullDisplay display(QString::fromStdString(sim.DevicePath()), dir.filePath("data.csv"));

    // 15 minutes of passes ending now, so the real ones follow on.
    PollClock clock;
    SystemTimeSource().ReadLocalTime(clock);
    constexpr uint64_t Passes = 15 * 60 * 200;
    clock.ClockMs = (clock.ClockMs + 3'600'000 - Passes * 5 % 3'600'000) % 3'600'000;
    ChartState& chart = display.Program().Session().Chart();
    for (uint64_t pass = 0; pass < Passes; ++pass) {
        clock.ClockMs = (clock.ClockMs + 5) % 3'600'000;
        display.SetValues(pass);
        chart.ChartStep(clock);
        if (pass % 10 == 9) chart.TakePending();
    }
    display.Connect();

    if (only != "hidden") Print("chart page shown: ", Measure(display, seconds * 1000), FullLimitPercent);
    if (only == "shown") return 0;
    if (only != "floor") {
        display.ShowPage("TabSheet1");
        Print("chart page hidden:", Measure(display, seconds * 1000), HiddenLimitPercent);
    }
    if (only == "hidden") return 0;
    // What no display can save: the same polling and recording with neither
    // the values nor the visualisation window on screen.
    display.ShowPage("TabSheet3");
    display.Program().Visualisation().hide();
    Print("no values shown:  ", Measure(display, seconds * 1000), HiddenLimitPercent);
    return 0;
}
