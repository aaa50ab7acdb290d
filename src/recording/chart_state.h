// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart's state and rules without the widgets: its own clock, the time
// window, the value range, the 16 series and the hand-over of points from the
// poll thread.
//
// ChartStep runs on the poll thread at the end of a pass: it advances the
// chart time, copies the values of the checked registers and leaves them as
// one pass in a small waiting list. The GUI thread moves what waits into the
// series with TakePending (about every 50 ms, one repaint per call whatever
// the pass rate) and sets the axes from the result. The chart time and the
// waiting list are under one lock that Clear also takes; everything else
// except the atomics is the GUI thread's. See docs/threads.md for the whole
// picture of what the two threads share.

#include "link/poll_clock.h"
#include "recording/chart_series_store.h"
#include "registers/table_snapshot.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

// Seconds of the time window of each item of the window box; 0: no window,
// the time axis grows from 0 with the chart time.
uint32_t ChartWindowSeconds(int itemIndex);

struct ChartRange {
    double Lower = 0;
    double Upper = 0;
    bool operator==(const ChartRange&) const = default;
};

class ChartState {
public:
    static constexpr int SeriesCount = DisplayedSlotCount;
    // Passes waiting for the GUI beyond this are dropped (the GUI stalled for
    // many seconds); the chart time still advances.
    static constexpr size_t MaxWaitingPasses = 1 << 16;

    explicit ChartState(const RegisterTable& table,
                        size_t seriesCapacity = ChartSeriesStore::DefaultCapacity);

    // The run flag and last tick the poll cycle keeps (PollCycle::ChartRunning,
    // ChartLastTick). Until then the state keeps its own. Call before polling starts.
    void UseRunFlags(std::atomic<bool>& running, std::atomic<uint32_t>& lastTick);

    // ---- GUI thread.
    bool Running() const { return running_->load(std::memory_order_relaxed); }
    void SetRunning(bool on) { running_->store(on, std::memory_order_relaxed); }
    bool Checked(int series) const;
    void SetChecked(int series, bool on);

    // Sets the window from the box item, then clears.
    void SetWindowItem(int itemIndex);
    uint32_t Window() const { return window_; }
    // Empties the series and restarts the chart time at 0.
    void Clear();

    // Moves the waiting passes into the series and sets the axes from them;
    // false when nothing waited.
    bool TakePending();

    ChartRange BottomAxis() const { return bottom_; }
    ChartRange LeftAxis() const;
    double Time() const {
        return static_cast<double>(timeMs_) * 0.001;
    } // as of the last pass taken
    float Min() const { return min_; }
    float Max() const { return max_; }
    const ChartSeriesStore& Series(int series) const {
        return series_[static_cast<size_t>(series)];
    }

    // ---- Poll thread: end of a pass while the chart runs.
    void ChartStep(const PollClock& clock);

private:
    struct Pass {
        uint64_t BeforeMs = 0; // chart time before this step
        uint64_t AtMs = 0;     // x of the points
        uint16_t Mask = 0;     // series with a point
        std::array<float, SeriesCount> Values{};
    };

    const RegisterTable& table_;
    TableSnapshot values_; // poll thread: reused by every step
    std::atomic<bool> ownRunning_{false};
    std::atomic<uint32_t> ownLastTick_{0};
    std::atomic<bool>* running_ = &ownRunning_;
    std::atomic<uint32_t>* lastTick_ = &ownLastTick_;
    std::atomic<uint32_t> checked_{0}; // bit n-1: box n

    std::mutex lock_; // chart time and the waiting passes
    uint64_t chartTimeMs_ = 0;
    bool restart_ = true; // the next step starts the time afresh (after a clear)
    std::vector<Pass> waiting_;

    // GUI thread.
    std::vector<Pass> taken_;
    uint32_t window_ = 0;
    uint64_t timeMs_ = 0;
    float min_ = 0, max_ = 0;
    ChartRange bottom_{0, 1};
    std::array<ChartSeriesStore, SeriesCount> series_;
};
