// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_time_source.h"

void FakeTimeSource::AdvanceTo(int64_t us) {
    // The compare-exchange loop only moves time forward. If another thread has already passed us,
    // the loop ends without writing.
    int64_t now = nowUs_.load();
    while (now < us && !nowUs_.compare_exchange_weak(now, us)) {
    }
}

void FakeTimeSource::SetTimeOfDay(int hour, int minute, int second, int millisecond) {
    const int64_t wanted = ((int64_t(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    // Stores the offset from the running clock, so local time keeps advancing with it.
    dayOffsetMs_ = wanted - nowUs_.load() / 1000;
}

void FakeTimeSource::ReadLocalTime(PollClock& clock) {
    constexpr int64_t DayMs = 24 * 3600 * 1000;
    // The second modulo keeps the result in [0, DayMs) when the sum is negative.
    const int64_t ms = ((dayOffsetMs_.load() + nowUs_.load() / 1000) % DayMs + DayMs) % DayMs;
    clock.Year = 2024;
    clock.Month = 5;
    clock.Day = 17;
    clock.Hour = static_cast<uint16_t>(ms / 3'600'000);
    clock.Min = static_cast<uint16_t>(ms / 60'000 % 60);
    clock.Sec = static_cast<uint16_t>(ms / 1000 % 60);
    clock.MSec = static_cast<uint16_t>(ms % 1000);
    // ClockMs is milliseconds within the hour: 10:02:03.004 gives 2*60000 + 3*1000 + 4 = 123004.
    clock.ClockMs = uint32_t(clock.Min) * 60000 + uint32_t(clock.Sec) * 1000 + clock.MSec;
}
