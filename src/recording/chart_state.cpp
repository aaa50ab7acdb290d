// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/chart_state.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t MsPerHour = 3'600'000;

} // namespace

uint32_t ChartWindowSeconds(int itemIndex) {
    // "1 sek", "10 sek", "1 min", "10 min", "30 min", "1 godź", "niesk"
    constexpr uint32_t Seconds[] = {1, 10, 60, 600, 1800, 3600, 0};
    if (itemIndex < 0 || itemIndex >= static_cast<int>(std::size(Seconds))) return 0;
    return Seconds[itemIndex];
}

ChartState::ChartState(const RegisterTable& table, size_t seriesCapacity) : table_(table) {
    series_.fill(ChartSeriesStore(seriesCapacity));
}

void ChartState::UseRunFlags(std::atomic<bool>& running, std::atomic<uint32_t>& lastTick) {
    running.store(running_->load());
    lastTick.store(lastTick_->load());
    running_ = &running;
    lastTick_ = &lastTick;
}

bool ChartState::Checked(int series) const {
    return (checked_.load(std::memory_order_relaxed) >> series) & 1u;
}

void ChartState::SetChecked(int series, bool on) {
    const uint32_t bit = 1u << series;
    if (on)
        checked_.fetch_or(bit, std::memory_order_relaxed);
    else
        checked_.fetch_and(~bit, std::memory_order_relaxed);
}

void ChartState::SetWindowItem(int itemIndex) {
    window_ = ChartWindowSeconds(itemIndex);
    Clear();
}

void ChartState::Clear() {
    {
        std::lock_guard guard(lock_);
        chartTimeMs_ = 0;
        // The step that comes next measures from itself, not from a tick
        // read before the clear: a clear can fall between a pass's clock
        // reading and its step.
        restart_ = true;
        waiting_.clear();
    }
    timeMs_ = 0;
    min_ = max_ = 0;
    bottom_ = {0, window_ > 0 ? static_cast<double>(window_) : 1.0};
    for (ChartSeriesStore& s : series_)
        s.Clear();
}

ChartRange ChartState::LeftAxis() const {
    // Both extremes start at 0, so the range always holds 0 and widens by a
    // tenth on the side the values lie. With nothing but zeros it would
    // collapse to 0..0; it keeps the range a clear shows instead.
    if (min_ == 0 && max_ == 0) return {-1, 1};
    return {static_cast<double>(min_) * 1.1, static_cast<double>(max_) * 1.1};
}

void ChartState::ChartStep(const PollClock& clock) {
    Pass pass;
    const uint32_t checked = checked_.load(std::memory_order_relaxed);
    if (checked != 0) {
        TakeTableSnapshot(table_, values_, SeriesCount);
        for (int n = 0; n < values_.Count; ++n) {
            const SlotSnapshot& slot = values_.Slots[static_cast<size_t>(n)];
            // A slot without a value has nothing to plot: its series gets no point.
            if (!((checked >> n) & 1u) || !slot.HasValue()) continue;
            pass.Values[static_cast<size_t>(n)] = slot.Value;
            pass.Mask = static_cast<uint16_t>(pass.Mask | (1u << n));
        }
    }

    std::lock_guard guard(lock_);
    const uint32_t last = lastTick_->load(std::memory_order_relaxed);
    uint32_t elapsed = 0;
    if (restart_)
        restart_ = false;
    else if (clock.ClockMs < last) // the clock restarted at a full hour
        elapsed = clock.ClockMs + MsPerHour - last;
    else
        elapsed = clock.ClockMs - last;
    lastTick_->store(clock.ClockMs, std::memory_order_relaxed);
    pass.BeforeMs = chartTimeMs_;
    chartTimeMs_ += elapsed;
    pass.AtMs = chartTimeMs_;
    if (waiting_.size() < MaxWaitingPasses) waiting_.push_back(pass);
}

bool ChartState::TakePending() {
    taken_.clear();
    {
        std::lock_guard guard(lock_);
        taken_.swap(waiting_);
    }
    if (taken_.empty()) return false;

    const double window = window_;
    for (const Pass& pass : taken_) {
        const double before = static_cast<double>(pass.BeforeMs) * 0.001;
        // The time axis follows the chart time before the step, so the newest
        // points lie just beyond its right edge until the next step.
        if (window_ > 0 && before > window) bottom_ = {before - window, before};
        const double x = static_cast<double>(pass.AtMs) * 0.001;
        for (int n = 0; n < SeriesCount; ++n) {
            if (!((pass.Mask >> n) & 1u)) continue;
            const float y = pass.Values[static_cast<size_t>(n)];
            if (!std::isfinite(y)) continue; // a REAL register may read NaN or infinity
            series_[static_cast<size_t>(n)].Add(x, y);
            min_ = std::min(min_, y);
            max_ = std::max(max_, y);
        }
    }
    timeMs_ = taken_.back().AtMs;
    if (window_ > 0) {
        // What has left the window cannot come back into view: the axes are
        // the program's, and another window clears the chart.
        for (ChartSeriesStore& s : series_)
            s.DropBefore(bottom_.Lower);
    } else {
        bottom_ = {0, std::max(1.0, Time())};
    }
    return true;
}
