// The whole program's CPU with everything on (full_display.h), polling the
// bus simulator at 115200 baud, as a share of one core: with the chart page
// shown (limit 6 %) and with the live values page shown instead (limit 3 %).
// The CPU time is the process's, all its threads; the simulator is a process
// of its own and does not count.
//
// The chart costs most once it is full, which at the simulator's pass rate
// takes minutes; it is filled first with 15 minutes at 200 passes a second
// (its store keeps at most a fixed number of points, so more would look the
// same), then the program connects and runs in real time.

#include "full_display.h"

#include "app/core_session.h"
#include "app/ui/telmaro_program.h"
#include "link/poll_clock.h"
#include "support/bus_simulator_process.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>

namespace {

constexpr double FullLimitPercent = 6;
constexpr double HiddenLimitPercent = 3;
constexpr int SettleMs = 3000;

double MeasureCorePercent(FullDisplay& display, int ms, uint32_t& passesPerSecond) {
    QTest::qWait(SettleMs);
    // Recording at "Max " writes a line per pass.
    const uint32_t lines0 = display.Program().Session().Recording().LineNumber();
    const double cpu0 = FullDisplay::ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(ms);
    const double cpu = FullDisplay::ProcessCpuSeconds() - cpu0;
    const double seconds = static_cast<double>(wall.nsecsElapsed()) * 1e-9;
    const uint32_t lines = display.Program().Session().Recording().LineNumber() - lines0;
    passesPerSecond = static_cast<uint32_t>(lines / seconds + 0.5);
    return 100.0 * cpu / seconds;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 20;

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

    uint32_t rate = 0;
    const double full = MeasureCorePercent(display, seconds * 1000, rate);
    std::printf("chart page shown:  %6.2f %% of a core / %.0f %% = %.3f  (%u passes/s)\n", full,
                FullLimitPercent, full / FullLimitPercent, rate);
    std::fflush(stdout);
    display.ShowPage("TabSheet1");
    const double hidden = MeasureCorePercent(display, seconds * 1000, rate);
    std::printf("chart page hidden: %6.2f %% of a core / %.0f %% = %.3f  (%u passes/s)\n", hidden,
                HiddenLimitPercent, hidden / HiddenLimitPercent, rate);
    return 0;
}
