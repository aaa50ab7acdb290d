// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The poll cycle's time base: the local date and time taken once per call
// (PollClock, used by recording and chart), and a monotonic clock for the bus
// timing. Both come from a PollTimeSource so tests can drive time by hand.

#include <cstdint>

struct PollClock {
    uint16_t Year = 0, Month = 0, Day = 0;
    uint16_t Hour = 0, Min = 0, Sec = 0, MSec = 0;
    // Milliseconds within the current hour: falls back to 0 at every full hour.
    uint32_t ClockMs = 0;
};

class PollTimeSource {
public:
    virtual ~PollTimeSource() = default;
    // Fills every field of `clock` from the current local date and time.
    virtual void ReadLocalTime(PollClock& clock) = 0;
    // Microseconds on a clock that never jumps (bus gaps, reply ends).
    virtual int64_t MonotonicUs() = 0;
    // Returns at `deadlineUs` on the monotonic clock, to the microsecond: for
    // the last few tens of microseconds of a bus gap, which a sleeping thread
    // would overshoot.
    virtual void SpinUntilUs(int64_t deadlineUs) = 0;
};

// The real clocks. The local time is converted from UTC only when the second
// changes, so a call costs one vDSO clock read.
class SystemTimeSource final : public PollTimeSource {
public:
    void ReadLocalTime(PollClock& clock) override;
    int64_t MonotonicUs() override;
    void SpinUntilUs(int64_t deadlineUs) override;

private:
    int64_t cachedSecond_ = -1;
    PollClock cached_;
};
