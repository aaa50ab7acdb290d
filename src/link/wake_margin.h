// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How long before the end of a bus gap the poll thread sleeps until, to watch
// the clock for the rest. A sleeping thread wakes late by an amount that
// depends on the machine and its load: tens of microseconds when the CPU was
// idle, a few when it was busy. A fixed margin either spins that difference
// away every request or overshoots the gap; this one follows the lateness
// seen: up at once to a late wake (so the next gap is met), down slowly while
// wakes come on time.

#include <cstdint>

class WakeMargin {
public:
    static constexpr int64_t MinUs = 10;
    static constexpr int64_t MaxUs = 100;

    int64_t Us() const { return marginUs_; }

    // A sleep meant to end at a target ended `lateUs` after it (negative: before).
    void Woke(int64_t lateUs);

private:
    static constexpr int64_t PadUs = 5;  // above the lateness seen, for its jitter
    static constexpr int64_t FallShift = 4; // down by 1/16 of the difference per wake

    int64_t marginUs_ = MaxUs; // until wakes have been seen: as late as allowed
};
