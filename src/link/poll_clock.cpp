// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/poll_clock.h"

#include <ctime>

void SystemTimeSource::ReadLocalTime(PollClock& clock) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // Local-time conversion runs only when the second changes; within a second the cached fields
    // are reused and only the milliseconds are read afresh.
    if (ts.tv_sec != cachedSecond_) {
        tm local{};
        const time_t seconds = ts.tv_sec;
        localtime_r(&seconds, &local);
        cached_.Year = static_cast<uint16_t>(local.tm_year + 1900);
        cached_.Month = static_cast<uint16_t>(local.tm_mon + 1);
        cached_.Day = static_cast<uint16_t>(local.tm_mday);
        cached_.Hour = static_cast<uint16_t>(local.tm_hour);
        cached_.Min = static_cast<uint16_t>(local.tm_min);
        // A leap second (tm_sec 60) is clamped to 59.
        cached_.Sec = static_cast<uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
        cachedSecond_ = ts.tv_sec;
    }
    clock = cached_;
    clock.MSec = static_cast<uint16_t>(ts.tv_nsec / 1'000'000);
    // At 12:34:56.789 this gives 34*60000 + 56*1000 + 789 = 2096789; the hour is left out.
    clock.ClockMs = uint32_t(clock.Min) * 60000 + uint32_t(clock.Sec) * 1000 + clock.MSec;
}

int64_t SystemTimeSource::MonotonicUs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

void SystemTimeSource::SpinUntilUs(int64_t deadlineUs) {
    // Busy wait without sleeping; it returns at once if the deadline has already passed.
    while (MonotonicUs() < deadlineUs) {
    }
}
