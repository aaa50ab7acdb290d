// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's rules without widgets: chart time on the poll clock (hour wrap,
// pauses), time windows, value axis, which registers get points, clearing,
// the bounded series store, and the hand-over between the two threads.
#include "recording/chart_output.h"
#include "recording/chart_series_store.h"
#include "recording/chart_state.h"
#include "registers/register_definition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <vector>

namespace {

using Point = ChartSeriesStore::Point;

// Collects the points in the order ForEachPoint visits them, so tests can compare whole series as
// vectors and check their order.
std::vector<Point> Points(const ChartSeriesStore& store) {
    std::vector<Point> out;
    store.ForEachPoint([&](const Point& p) { out.push_back(p); });
    return out;
}

// A chart on a table of three registers, with the poll cycle's flags, driven
// by hand: Pass() is a complete poll pass at a given ClockMs.
class Chart : public ::testing::Test {
protected:
    RegisterTable table;
    std::atomic<bool> running{false};
    std::atomic<uint32_t> lastTick{0};
    // Built from table, so table must be declared above it: members are initialised in declaration
    // order, and moving this line up would hand the chart a table not yet constructed.
    ChartState chart{table};

    // Count 3 makes only the first three registers part of the table. UseRunFlags hands the chart
    // the same running flag and last-tick value the poll cycle shares with it.
    void SetUp() override {
        table.Count = 3;
        chart.UseRunFlags(running, lastTick);
    }

    // Writes under table.Lock from register 0 upward. The caller must not pass more values than
    // Registers holds, since i is not checked.
    void SetValues(std::initializer_list<float> values) {
        std::lock_guard guard(table.Lock);
        size_t i = 0;
        for (float v : values)
            table.Registers[i++].Value = v;
    }

    // What the poll cycle does at the end of a pass.
    void Pass(uint32_t clockMs) {
        // A fresh clock each pass, with only ClockMs set.
        PollClock clock;
        clock.ClockMs = clockMs;
        // While stopped, the pass only records the tick, so after a restart the first step
        // measures from the last stopped pass. StoppingAndStartingAgainContinuesWhereItStopped
        // depends on this.
        if (running)
            chart.ChartStep(clock);
        else
            lastTick = clockMs;
    }

    // Passes every `stepMs` from `fromMs` for `count` passes, the GUI taking them.
    uint32_t Run(uint32_t fromMs, uint32_t stepMs, int count) {
        // Returns the time one step past the last pass: Run(500, 100, 3) passes at 500, 600 and
        // 700 and returns 800, ready to continue from there.
        uint32_t ms = fromMs;
        for (int i = 0; i < count; ++i, ms += stepMs)
            Pass(ms);
        // Taken once at the end, so all points from these passes reach the series together.
        chart.TakePending();
        return ms;
    }
};

// ---- Time window ----------------------------------------------------------------

TEST(ChartWindow, WidthsOfTheBoxItems) {
    // Items 0 to 5 are widths in seconds. Item 6 and any item out of range give 0, the case where
    // the axis has no fixed window.
    const uint32_t expected[] = {1, 10, 60, 600, 1800, 3600, 0};
    for (int item = 0; item < 7; ++item)
        EXPECT_EQ(ChartWindowSeconds(item), expected[item]) << "item " << item;
    EXPECT_EQ(ChartWindowSeconds(-1), 0u);
    EXPECT_EQ(ChartWindowSeconds(7), 0u);
}

struct WindowCase {
    int item;
    int passes; // one every 100 ms, the first at chart time 0
    double lower, upper;
};

// Same fixture, one run per WindowCase.
class TimeAxis : public Chart, public ::testing::WithParamInterface<WindowCase> {};

// The first step sets chart time 0 whatever ClockMs is, so n passes 100 ms apart end at chart time
// (n - 1) * 0.1.
TEST_P(TimeAxis, FollowsTheChartTime) {
    const WindowCase& c = GetParam();
    chart.SetWindowItem(c.item);
    chart.SetChecked(0, true);
    running = true;
    Run(500, 100, c.passes);
    EXPECT_NEAR(chart.BottomAxis().Lower, c.lower, 1e-9);
    EXPECT_NEAR(chart.BottomAxis().Upper, c.upper, 1e-9);
}

// Traced for item 1 (10 s) with 103 passes: the last time is 10.2 and the time before it is 10.1,
// so the axis is 0.1..10.1. Item 0 (1 s) with 30 passes ends at 2.9 and gives 1.8..2.8. Item 6
// with 200 passes grows to the last time, 19.9.
INSTANTIATE_TEST_SUITE_P(
    Chart, TimeAxis,
    ::testing::Values(
        // Up to the window width the axis stays at 0..width.
        WindowCase{1, 100, 0, 10}, WindowCase{1, 101, 0, 10},
        // Then it scrolls with the time before the last step (10.1 s after 102
        // passes), the newest points just beyond its right edge.
        WindowCase{1, 103, 0.1, 10.1}, WindowCase{1, 200, 9.8, 19.8}, WindowCase{0, 30, 1.8, 2.8},
        WindowCase{3, 200, 0, 600},
        // Without a window the axis grows from 0 with the chart time, at least to 1.
        WindowCase{6, 5, 0, 1}, WindowCase{6, 200, 0, 19.9}));

// After 50 passes there are points. Choosing item 2 drops them, restarts the time and sets the
// axis to that item's 60 s.
TEST_F(Chart, ChoosingAWindowClearsTheChart) {
    chart.SetChecked(0, true);
    running = true;
    Run(0, 100, 50);
    ASSERT_FALSE(chart.Series(0).Empty());
    chart.SetWindowItem(2);
    EXPECT_TRUE(chart.Series(0).Empty());
    EXPECT_EQ(chart.Time(), 0);
    EXPECT_EQ(chart.BottomAxis(), (ChartRange{0, 60}));
}

// ---- Chart time -----------------------------------------------------------------

struct TickCase {
    const char* name;
    uint32_t lastMs, nowMs;
    double elapsedSeconds;
};

class ChartTime : public Chart, public ::testing::WithParamInterface<TickCase> {};

// The first pass only starts the clock. The second adds the milliseconds since it, counted across
// the hour's wrap, and the step also stores nowMs as the last tick.
TEST_P(ChartTime, AdvancesByTheTimeSinceTheLastTick) {
    const TickCase& c = GetParam();
    running = true;
    Pass(c.lastMs); // the first step after a clear starts the time at 0
    chart.TakePending();
    ASSERT_EQ(chart.Time(), 0);
    Pass(c.nowMs);
    chart.TakePending();
    EXPECT_NEAR(chart.Time(), c.elapsedSeconds, 1e-9);
    EXPECT_EQ(lastTick.load(), c.nowMs);
}

// AcrossTheFullHour traced: 50 ms from 3,599,950 up to the hour plus 20 ms after it give 70 ms,
// 0.07 s. The last case is one millisecond across the wrap.
INSTANTIATE_TEST_SUITE_P(Chart, ChartTime,
                         ::testing::Values(TickCase{"WithinTheHour", 1000, 1250, 0.25},
                                           TickCase{"SameMillisecond", 7000, 7000, 0},
                                           TickCase{"AcrossTheFullHour", 3'599'950, 20, 0.07},
                                           TickCase{"FromTheLastMillisecondOfTheHour", 3'599'999, 0,
                                                    0.001}),
                         [](const auto& info) { return std::string(info.param.name); });

// Starting at 3,000,000 the first wrap comes after 120,000 passes. totalMs counts in 64 bits, and
// EXPECT_DOUBLE_EQ leaves no room for drift after 3,600,000 steps of 5 ms.
TEST_F(Chart, RunsOnSmoothlyAcrossSeveralHours) {
    // Five hours at 200 passes a second through four wraps of ClockMs: the
    // chart time is exact to the millisecond, however large it gets.
    running = true;
    uint64_t totalMs = 0;
    uint32_t ms = 3'000'000;
    Pass(ms);
    for (int i = 0; i < 5 * 3600 * 200; ++i) {
        ms = (ms + 5) % 3'600'000;
        totalMs += 5;
        Pass(ms);
        // Taking now and then keeps the points waiting between takes few.
        if (i % 1000 == 0) chart.TakePending();
    }
    chart.TakePending();
    EXPECT_DOUBLE_EQ(chart.Time(), static_cast<double>(totalMs) * 0.001);
}

// Traced: 51 passes from 10,000 ms end at chart time 5.0, and Run returns 15,100. The 600 stopped
// passes only move the last tick, to 74,900. The pass at 75,000 is 100 ms later, giving 5.1.
TEST_F(Chart, StoppingAndStartingAgainContinuesWhereItStopped) {
    chart.SetWindowItem(6);
    chart.SetChecked(0, true);
    running = true;
    uint32_t ms = Run(10'000, 100, 51); // chart time 5.0 at the last pass
    ASSERT_NEAR(chart.Time(), 5.0, 1e-9);

    running = false; // a minute of passes while stopped
    ms = Run(ms, 100, 600);
    running = true;
    Run(ms, 100, 1);
    const std::vector<Point> points = Points(chart.Series(0));
    ASSERT_GE(points.size(), 2u);
    EXPECT_NEAR(points.back().X, 5.1, 1e-9) << "one pass after the last point, not a minute";
    EXPECT_NEAR(points[points.size() - 2].X, 5.0, 1e-9);
}

// ---- Points and the value axis --------------------------------------------------

struct RangeCase {
    std::vector<float> values; // register 1, one pass each
    double lower, upper;
};

class ValueAxis : public Chart, public ::testing::WithParamInterface<RangeCase> {};

// Passes 10 ms apart, one value each. The axis always includes zero, and each nonzero bound is
// widened by a tenth: {-10, 5} gives -11..5.5.
TEST_P(ValueAxis, HoldsZeroAndWidensByATenth) {
    chart.SetChecked(0, true);
    running = true;
    uint32_t ms = 0;
    for (float v : GetParam().values) {
        SetValues({v});
        Pass(ms += 10);
    }
    chart.TakePending();
    EXPECT_NEAR(chart.LeftAxis().Lower, GetParam().lower, 1e-4);
    EXPECT_NEAR(chart.LeftAxis().Upper, GetParam().upper, 1e-4);
}

// NaN and infinity are skipped, so only 7 counts, giving 0..7.7. All zeros give -1..1, the same
// range a cleared chart shows.
INSTANTIATE_TEST_SUITE_P(Chart, ValueAxis,
                         ::testing::Values(RangeCase{{20, 50, 35}, 0, 55},
                                           RangeCase{{-10, 5}, -11, 5.5},
                                           RangeCase{{-4, -20, -7}, -22, 0},
                                           RangeCase{{0.5f}, 0, 0.55},
                                           // Nothing but zeros: a visible range around 0, not 0..0.
                                           RangeCase{{0, 0, 0}, -1, 1},
                                           // A value that is no number leaves the range alone.
                                           RangeCase{{7, std::numeric_limits<float>::quiet_NaN(),
                                                      std::numeric_limits<float>::infinity()},
                                                     0,
                                                     7.7}));

// Six values are written although Count is 3. Series n follows register n, and checked series 5
// gets nothing because its register lies beyond Count. Passes at 0, 10 and 20 ms put the third
// point at 0.02 s.
TEST_F(Chart, OnlyCheckedRegistersOfTheTableGetPoints) {
    SetValues({1, 2, 3, 4, 5, 6});
    table.Registers[5].Value = 99; // slot 6: checked, but beyond Count
    for (int n : {1, 2, 5})
        chart.SetChecked(n, true);
    running = true;
    Run(0, 10, 3);
    for (int n = 0; n < ChartState::SeriesCount; ++n) {
        const std::vector<Point> points = Points(chart.Series(n));
        if (n == 1 || n == 2) {
            ASSERT_EQ(points.size(), 3u) << "series " << n + 1;
            EXPECT_EQ(points[2].Y, static_cast<float>(n + 1));
            EXPECT_NEAR(points[2].X, 0.02, 1e-9);
        } else {
            EXPECT_TRUE(points.empty()) << "series " << n + 1;
        }
    }
    // Max is 3, from register index 2, not the 99 in the unplotted slot.
    EXPECT_EQ(chart.Max(), 3.0f) << "slot 6 is not plotted, so not counted";
}

// A NotPolled register gets no point, and the other series stay tied to their own register
// indexes.
TEST_F(Chart, ASlotMarkedNotPolledGetsNoPointTheOthersGoOn) {
    SetValues({1, 2, 3});
    table.Registers[1].NotPolled = true; // a bad list line: its Value is no reading
    for (int n : {0, 1, 2})
        chart.SetChecked(n, true);
    running = true;
    Run(0, 10, 2);
    EXPECT_TRUE(Points(chart.Series(1)).empty());
    EXPECT_EQ(Points(chart.Series(0)).size(), 2u);
    EXPECT_EQ(Points(chart.Series(2)).size(), 2u) << "the series after it keeps its place";
}

// Twenty passes 100 ms apart end at 1.9 s.
TEST_F(Chart, NoBoxCheckedDrawsNothingButTheTimeRuns) {
    running = true;
    Run(0, 100, 20);
    for (int n = 0; n < ChartState::SeriesCount; ++n)
        EXPECT_TRUE(chart.Series(n).Empty());
    EXPECT_NEAR(chart.Time(), 1.9, 1e-9);
}

// -30 passes make the value axis widen below zero, so after Clear it must return to -1..1. The
// bottom axis returns to item 1's 0..10.
TEST_F(Chart, ClearEmptiesTheSeriesAndRestartsTime) {
    chart.SetWindowItem(1);
    chart.SetChecked(0, true);
    running = true;
    SetValues({-30});
    uint32_t ms = Run(0, 100, 150);
    Pass(ms); // waiting, not yet taken: it goes with the clear
    chart.Clear();
    // The step made by the extra Pass is discarded by Clear, so nothing is left to take.
    EXPECT_FALSE(chart.TakePending());
    EXPECT_TRUE(chart.Series(0).Empty());
    EXPECT_EQ(chart.Time(), 0);
    EXPECT_EQ(chart.BottomAxis(), (ChartRange{0, 10}));
    EXPECT_EQ(chart.LeftAxis(), (ChartRange{-1, 1}));

    SetValues({2});
    // The first pass after the clear starts at time 0 again, whatever ClockMs says. A value of 2
    // gives an upper bound of 2.2.
    Run(ms + 100, 100, 2);
    const std::vector<Point> points = Points(chart.Series(0));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].X, 0);
    EXPECT_NEAR(points[1].X, 0.1, 1e-9);
    EXPECT_NEAR(chart.LeftAxis().Upper, 2.2, 1e-6);
}

// ---- Bounded series ---------------------------------------------------------

TEST(ChartSeriesStore, KeepsEveryPointWhileThereIsRoom) {
    // At capacity 64 with 64 points nothing is merged, so the points come back exactly as added
    // and in order.
    ChartSeriesStore store(64);
    std::vector<Point> added;
    for (int i = 0; i < 64; ++i) {
        added.push_back({i * 0.005, static_cast<float>((i * 37) % 11)});
        store.Add(added.back().X, added.back().Y);
    }
    EXPECT_EQ(Points(store), added);
}

// 17,280,000 points into at most 512 buckets. Seed 7 makes the noise the same each run. At the end
// at least half the buckets are in use, and each bucket is at most twice the span divided by
// capacity: 86,400 s / 512 * 2 ≈ 337.5 s.
TEST(ChartSeriesStore, StaysBoundedAndKeepsTheEnvelope) {
    // A day at 200 points a second: noise on a slow wave, with rare spikes.
    constexpr size_t capacity = 512;
    ChartSeriesStore store(capacity);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-1, 1);
    float low = 0, high = 0;
    const int count = 24 * 3600 * 200;
    double spikeAt = 0, dipAt = 0;
    for (int i = 0; i < count; ++i) {
        const double x = i * 0.005;
        float y = 10 * static_cast<float>(std::sin(x / 600)) + noise(random);
        if (i == 5'000'000) {
            y = 80;
            spikeAt = x;
        } else if (i == 12'345'678) {
            y = -70;
            dipAt = x;
        }
        low = std::min(low, y);
        high = std::max(high, y);
        store.Add(x, y);
        // Checked after every Add, so the bound is never exceeded, not even for a moment.
        ASSERT_LE(store.BucketCount(), capacity);
    }
    const std::vector<Point> points = Points(store);
    ASSERT_FALSE(points.empty());
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end(),
                               [](const Point& a, const Point& b) { return a.X < b.X; }));
    EXPECT_EQ(points.front().X, 0);
    EXPECT_EQ(points.back().X, (count - 1) * 0.005) << "the newest point is kept as it came";
    const auto has = [&](double x, float y) {
        return std::any_of(points.begin(), points.end(),
                           [&](const Point& p) { return p.X == x && p.Y == y; });
    };
    // The exact x and y of the single extreme points must still be present after all merging.
    EXPECT_TRUE(has(spikeAt, 80)) << "a one-point spike survives every merge";
    EXPECT_TRUE(has(dipAt, -70));
    EXPECT_GE(store.BucketCount(), capacity / 2);
    EXPECT_LE(store.BucketWidth(), 2.0 * count * 0.005 / capacity);
}

// 101 points at 0.0 to 10.0. Dropping before 5.05 keeps 5.1 to 10.0 (50 points) plus 5.0, the last
// point before the edge, which makes 51.
TEST(ChartSeriesStore, DropsWhatLeftTheWindowButOnePointBeforeIt) {
    ChartSeriesStore store;
    for (int i = 0; i <= 100; ++i)
        store.Add(i * 0.1, static_cast<float>(i));
    store.DropBefore(5.05);
    const std::vector<Point> points = Points(store);
    ASSERT_FALSE(points.empty());
    EXPECT_NEAR(points.front().X, 5.0, 1e-9) << "the line still enters from the left edge";
    EXPECT_EQ(points.back().Y, 100.0f);
    EXPECT_EQ(points.size(), 51u);
}

// 12,000 passes 5 ms apart give about a minute against a 10 s window. At most 2,000 points fit
// inside the window. The count also allows one point left of it and one newest point right of it,
// since the axis ends at the time before the last step.
TEST_F(Chart, AScrollingWindowKeepsOnlyWhatItCanShow) {
    chart.SetWindowItem(1); // 10 s
    chart.SetChecked(0, true);
    running = true;
    uint32_t ms = 0;
    for (int i = 0; i < 60 * 200; ++i) { // a minute at 200 passes a second
        SetValues({static_cast<float>(i % 50)});
        Pass(ms += 5);
        if (i % 10 == 0) chart.TakePending();
    }
    chart.TakePending();
    const std::vector<Point> points = Points(chart.Series(0));
    ASSERT_FALSE(points.empty());
    EXPECT_LE(points.front().X, chart.BottomAxis().Lower);
    // Only the first point may lie at or before the left edge.
    EXPECT_GT(points[1].X, chart.BottomAxis().Lower);
    EXPECT_LE(points.size(), 10u * 200 + 2);
}

// ---- Two threads ------------------------------------------------------------

TEST_F(Chart, PollThreadStepsWhileTheGuiTakesAndClears) {
    // Item 6 has no window, so the series keep growing while both threads run. Three series are
    // checked.
    chart.SetWindowItem(6);
    for (int n = 0; n < 3; ++n)
        chart.SetChecked(n, true);
    running = true;
    std::atomic<bool> stop{false};
    // Stands in for the poll cycle: it writes the registers under table.Lock, then steps every 3
    // ms of ClockMs, wrapping at the hour.
    std::thread poll([&] {
        uint32_t ms = 0;
        PollClock clock;
        while (!stop) {
            {
                std::lock_guard guard(table.Lock);
                for (int n = 0; n < 3; ++n)
                    table.Registers[static_cast<size_t>(n)].Value = static_cast<float>(ms % 97);
            }
            clock.ClockMs = ms = (ms + 3) % 3'600'000;
            chart.ChartStep(clock);
        }
    });
    // This thread reads the series while the poll thread steps, so points should reach the series
    // only through TakePending. Each round checks the x order and that no point is later than
    // Time. Every twentieth round it clears while steps are still arriving.
    for (int round = 0; round < 100; ++round) {
        chart.TakePending();
        for (int n = 0; n < 3; ++n) {
            const std::vector<Point> points = Points(chart.Series(n));
            ASSERT_TRUE(std::is_sorted(points.begin(), points.end(),
                                       [](const Point& a, const Point& b) { return a.X < b.X; }));
            if (!points.empty()) {
                ASSERT_LE(points.back().X, chart.Time() + 1e-9);
            }
        }
        if (round % 20 == 19) chart.Clear();
        std::this_thread::yield();
    }
    // The loop reads stop on every turn, so setting it ends the thread and join returns.
    stop = true;
    poll.join();
}

// ---- Picture file name and print area ---------------------------------------

TEST(ChartOutput, BitmapNameEndsInExactlyDotBmp) {
    // The suffix is kept only when it is exactly lowercase ".bmp". Anything else, uppercase or
    // another extension, gets ".bmp" added. A dot in a directory name does not count as an
    // extension.
    const std::pair<const char*, const char*> cases[] = {
        {"chart.bmp", "chart.bmp"},
        {"chart.BMP", "chart.BMP.bmp"},
        {"chart", "chart.bmp"},
        {"chart.png", "chart.png.bmp"},
        {"/tmp/a.b/chart", "/tmp/a.b/chart.bmp"},
        {"chart.bmp.bmp", "chart.bmp.bmp"},
    };
    for (const auto& [chosen, saved] : cases)
        EXPECT_EQ(ChartBitmapName(chosen).toStdString(), saved) << chosen;
}

// 15% of the width on each side and a quarter of the height above and below. For 4960 x 7016: x
// 744, width 3472, y 1754, height 3508.
TEST(ChartOutput, PrintAreaLeavesTheMarginsOfThePage) {
    EXPECT_EQ(ChartPrintArea(QRect(0, 0, 1000, 2000)), QRect(150, 500, 700, 1000));
    EXPECT_EQ(ChartPrintArea(QRect(0, 0, 4960, 7016)), QRect(744, 1754, 3472, 3508));
}

} // namespace
