// SPDX-License-Identifier: GPL-3.0-or-later
// The chart over a day of polling: 16 checked series fed 24 hours at 200
// passes a second (17.28 M passes, the chart time on the poll clock), taken
// over every 10 passes as the page's 50 ms timer does, for the windows
// "1 sek", "10 min" and "niesk". Prints measured/limit for the heap the chart
// data takes at its peak (limit 64 MB), the time of one pass's step and
// take-over (limit 0.2 ms), and a repaint of the result: the chart drawn
// offscreen at its size on the page, from the series' stores (limit 30 ms).
// Times are CPU time of this thread, so other work on the machine does not
// count; the repaint is the median of five.
//
// The values are process-like (slow waves, steps, noise of a few per mille,
// rare spikes). The last runs feed noise as high as the axis to all 16
// series: on "niesk" the densest picture there is (a full span in every
// pixel column of every series), on "1 sek" and "10 sek" points a few pixels
// apart, joined by lines the height of the axis.

#include "recording/chart_state.h"
#include "recording/ui/chart_widget.h"
#include "registers/register_definition.h"

#include <QApplication>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Time on this thread's CPU: the machine's other work does not count.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec));
    }
};

constexpr uint32_t PassMs = 5; // 200 passes a second
constexpr uint64_t Passes = 24ull * 3600 * 1000 / PassMs;
constexpr double MemoryLimitMb = 64;
constexpr double PassLimitMs = 0.2;
constexpr double RepaintLimitMs = 30;

double HeapMb() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

enum class Values { ProcessLike, FullHeightNoise };

class Source {
public:
    explicit Source(Values kind) : kind_(kind) {}

    float Next(uint64_t pass, int reg) {
        noise_ = noise_ * 1664525u + 1013904223u;
        const float unit = static_cast<float>(noise_ >> 8) / 16777216.0f - 0.5f; // -0.5 .. 0.5
        const float scale = 10.0f * static_cast<float>(reg + 1);
        if (kind_ == Values::FullHeightNoise) return scale * unit;
        // A wave of 20 min to 6 h, a step every 2 to 5 h, a spike every 3 h.
        const double t = static_cast<double>(pass) * PassMs * 0.001;
        const double period = 1200.0 + 1300.0 * reg;
        const float wave = static_cast<float>(std::sin(t * 6.283185307 / period));
        const bool stepped = static_cast<uint64_t>(t / (7200.0 + 700.0 * reg)) % 2 == 1;
        const bool spike = pass % (3 * 3600 * 200) == static_cast<uint64_t>(reg) * 1000;
        return scale * (wave + (stepped ? 0.3f : 0.0f) + 0.01f * unit) + (spike ? 3 * scale : 0);
    }

private:
    Values kind_;
    uint32_t noise_ = 1;
};

void Run(const char* name, int windowItem, Values kind, TChart& chart) {
    RegisterTable table;
    table.Count = ChartState::SeriesCount;
    const double heapBefore = HeapMb();
    double peakMb = 0;
    Clock::duration stepping{};
    ChartState state(table);
    state.SetWindowItem(windowItem);
    for (int n = 0; n < ChartState::SeriesCount; ++n)
        state.SetChecked(n, true);
    Source source(kind);
    PollClock poll;
    // Blocks of 10 passes, one take-over each: the values are made first, so
    // the time counts the passes' steps (with the stores of the values the
    // poll cycle makes anyway) and the take-over only.
    constexpr int Block = 10;
    float values[Block][ChartState::SeriesCount];
    for (uint64_t pass = 0; pass < Passes; pass += Block) {
        for (int b = 0; b < Block; ++b)
            for (int n = 0; n < ChartState::SeriesCount; ++n)
                values[b][n] = source.Next(pass + static_cast<uint64_t>(b), n);
        const Clock::time_point t0 = Clock::now();
        for (int b = 0; b < Block; ++b) {
            for (int n = 0; n < ChartState::SeriesCount; ++n)
                table.Registers[static_cast<size_t>(n)].Value = values[b][n];
            poll.ClockMs = (poll.ClockMs + PassMs) % 3'600'000;
            state.ChartStep(poll);
        }
        state.TakePending();
        stepping += Clock::now() - t0;
        if (pass % 100'000 == 0) peakMb = std::max(peakMb, HeapMb() - heapBefore);
    }
    state.TakePending();

    for (int n = 0; n < ChartState::SeriesCount; ++n)
        chart.Series[static_cast<size_t>(n)]->ShowPoints(&state.Series(n));
    std::vector<double> repaints;
    for (int round = 0; round < 5; ++round) {
        // Every round moves the time axis a little, as every repaint while
        // running does, so the series reckon their columns again.
        const Clock::time_point t0 = Clock::now();
        chart.xAxis->setRange(state.BottomAxis().Lower, state.BottomAxis().Upper + round * 1e-6);
        chart.yAxis->setRange(state.LeftAxis().Lower, state.LeftAxis().Upper);
        const QPixmap picture = chart.toPixmap(chart.width(), chart.height());
        repaints.push_back(Ms(Clock::now() - t0));
    }
    // With what the drawing keeps (the series' columns), the picture gone.
    peakMb = std::max(peakMb, HeapMb() - heapBefore);
    for (int n = 0; n < ChartState::SeriesCount; ++n)
        chart.Series[static_cast<size_t>(n)]->ShowPoints(nullptr);
    std::sort(repaints.begin(), repaints.end());
    const double repaintMs = repaints[repaints.size() / 2];
    const double passMs = Ms(stepping) / static_cast<double>(Passes);
    std::printf("%-22s chart data peak %8.2f MB / %.0f MB  = %.3f\n", name, peakMb, MemoryLimitMb,
                peakMb / MemoryLimitMb);
    std::printf("%-22s one pass        %8.4f ms / %.1f ms = %.3f\n", name, passMs, PassLimitMs,
                passMs / PassLimitMs);
    std::printf("%-22s repaint at end  %8.2f ms / %.0f ms  = %.3f\n", name, repaintMs,
                RepaintLimitMs, repaintMs / RepaintLimitMs);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TChart chart; // about its size on the page of the fixed-size main window
    chart.resize(860, 430);
    std::printf("16 series, %llu passes (24 h at 200 passes/s) per run\n",
                static_cast<unsigned long long>(Passes));
    Run("\"1 sek\"", 0, Values::ProcessLike, chart);
    Run("\"10 min\"", 3, Values::ProcessLike, chart);
    Run("\"niesk\"", 6, Values::ProcessLike, chart);
    Run("\"niesk\", full noise", 6, Values::FullHeightNoise, chart);
    Run("\"1 sek\", full noise", 0, Values::FullHeightNoise, chart);
    Run("\"10 sek\", full noise", 1, Values::FullHeightNoise, chart);
    return 0;
}
