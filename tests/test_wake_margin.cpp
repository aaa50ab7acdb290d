// SPDX-License-Identifier: GPL-3.0-or-later
// The margin before a bus gap's end follows how late the poll thread wakes.
#include "link/wake_margin.h"

#include <gtest/gtest.h>

namespace {

TEST(WakeMargin, StartsAtItsLargestAndRisesAtOnceToALateWake) {
    WakeMargin margin;
    EXPECT_EQ(margin.Us(), WakeMargin::MaxUs) << "nothing seen yet: the safe side";
    for (int i = 0; i < 500; ++i)
        margin.Woke(0);
    EXPECT_EQ(margin.Us(), WakeMargin::MinUs) << "wakes on time: hardly any spinning";
    margin.Woke(40);
    EXPECT_GE(margin.Us(), 40) << "the very next gap is met despite a wake 40 us late";
    margin.Woke(5000);
    EXPECT_EQ(margin.Us(), WakeMargin::MaxUs) << "a stalled thread does not make it spin for ms";
}

TEST(WakeMargin, FallsSlowlySoOneQuickWakeDoesNotUndoTheLateOnes) {
    WakeMargin margin;
    for (int i = 0; i < 50; ++i)
        margin.Woke(60);
    const int64_t steady = margin.Us();
    EXPECT_GE(steady, 60);
    EXPECT_LE(steady, 70);
    margin.Woke(0);
    EXPECT_GT(margin.Us(), steady - 10);
    margin.Woke(60);
    EXPECT_EQ(margin.Us(), steady);
    // A sleep that ended early (the timer was woken on purpose) lowers it as
    // an on-time wake does, never below its least.
    for (int i = 0; i < 500; ++i)
        margin.Woke(-3000);
    EXPECT_EQ(margin.Us(), WakeMargin::MinUs);
}

} // namespace
