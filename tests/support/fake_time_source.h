// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clock the test moves by hand; the fake serial line moves it too when a
// read waits. Local time = a set time of day plus the microseconds passed.

#include "link/poll_clock.h"

#include <atomic>
#include <cstdint>

class FakeTimeSource final : public PollTimeSource {
public:
    void ReadLocalTime(PollClock& clock) override;
    int64_t MonotonicUs() override { return nowUs_.load(); }
    void SpinUntilUs(int64_t deadlineUs) override { AdvanceTo(deadlineUs); }

    void Advance(int64_t us) { nowUs_ += us; }
    void AdvanceTo(int64_t us);
    // Local time of day at this moment; the date is fixed.
    void SetTimeOfDay(int hour, int minute, int second, int millisecond);

private:
    std::atomic<int64_t> nowUs_{1'000'000'000};
    std::atomic<int64_t> dayOffsetMs_{10 * 3600 * 1000}; // local ms of day at nowUs_ = 0
};
