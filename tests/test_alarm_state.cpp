// SPDX-License-Identifier: GPL-3.0-or-later
// Alarm states: the state machine as a table, its judging of decoded values
// in the table, the rebuild that ends an alarm whose register left its slot,
// and the operator's list with its acknowledgements.
#include "registers/alarm_list.h"
#include "registers/alarm_table.h"
#include "registers/register_table_rebuild.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

namespace {

using S = AlarmState;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

AlarmLimits All(double ll, double l, double h, double hh, std::optional<double> hyst = {}) {
    return {ll, l, h, hh, hyst};
}

// ---- The state machine ----------------------------------------------------------

struct StepCase {
    const char* Name;
    AlarmLimits Limits;
    S From;
    double Value;
    S Expected;
};

class Steps : public ::testing::TestWithParam<StepCase> {};

TEST_P(Steps, GiveTheStateOfTheTable) {
    const StepCase& c = GetParam();
    EXPECT_EQ(NextAlarmState(c.From, c.Value, c.Limits), c.Expected);
}

// Limits 0 / 10 / 90 / 100 with a hysteresis of 2 unless said.
const AlarmLimits Four = All(0, 10, 90, 100, 2.0);

INSTANTIATE_TEST_SUITE_P(
    AlarmStates, Steps,
    ::testing::Values(
        // Crossings from normal, each limit reached counts.
        StepCase{"MidIsNormal", Four, S::Normal, 50, S::Normal},
        StepCase{"HighReached", Four, S::Normal, 90, S::High},
        StepCase{"HighHighReached", Four, S::Normal, 100, S::HighHigh},
        StepCase{"FarAboveIsHighHigh", Four, S::Normal, 1e6, S::HighHigh},
        StepCase{"LowReached", Four, S::Normal, 10, S::Low},
        StepCase{"LowLowReached", Four, S::Normal, 0, S::LowLow},
        StepCase{"JustBelowHighStaysNormal", Four, S::Normal, 89.99, S::Normal},
        // Hysteresis: left only when back past the limit by it.
        StepCase{"HighHeldInsideHysteresis", Four, S::High, 88.5, S::High},
        StepCase{"HighHeldAtHysteresisEdge", Four, S::High, 88.0 + 1e-9, S::High},
        StepCase{"HighLeftPastHysteresis", Four, S::High, 88.0, S::Normal},
        StepCase{"HighHighFallsToHigh", Four, S::HighHigh, 97.9, S::High},
        StepCase{"HighHighHeldInsideHysteresis", Four, S::HighHigh, 98.5, S::HighHigh},
        StepCase{"HighHighStraightToNormal", Four, S::HighHigh, 50, S::Normal},
        StepCase{"LowHeldInsideHysteresis", Four, S::Low, 11.5, S::Low},
        StepCase{"LowLeftPastHysteresis", Four, S::Low, 12.0, S::Normal},
        StepCase{"LowLowRisesToLow", Four, S::LowLow, 2.5, S::Low},
        StepCase{"LowLowHeldInsideHysteresis", Four, S::LowLow, 1.5, S::LowLow},
        StepCase{"HighJumpsToLowLow", Four, S::High, -5, S::LowLow},
        // Each limit alone.
        StepCase{"OnlyHighHigh", AlarmLimits{{}, {}, {}, 100.0, {}}, S::Normal, 150, S::HighHigh},
        StepCase{"OnlyHighHighNoWarning", AlarmLimits{{}, {}, {}, 100.0, {}}, S::Normal, 99,
                 S::Normal},
        StepCase{"OnlyHigh", AlarmLimits{{}, {}, 90.0, {}, {}}, S::Normal, 1000, S::High},
        StepCase{"OnlyLow", AlarmLimits{{}, 10.0, {}, {}, {}}, S::Normal, -1000, S::Low},
        StepCase{"OnlyLowLow", AlarmLimits{0.0, {}, {}, {}, {}}, S::Normal, -1, S::LowLow},
        StepCase{"OnlyLowLowNothingAbove", AlarmLimits{0.0, {}, {}, {}, {}}, S::Normal, 1e9,
                 S::Normal},
        // No limits: always normal, also out of a state the limits left behind.
        StepCase{"NoLimits", AlarmLimits{}, S::Normal, 1e30, S::Normal},
        StepCase{"NoLimitsEndsAState", AlarmLimits{}, S::HighHigh, 1e30, S::Normal},
        // Equal limits: the alarm wins, and a state held on the shared limit
        // keeps its side instead of flipping.
        StepCase{"EqualHighAndHighHigh", All(0, 10, 90, 90, 1.0), S::Normal, 90, S::HighHigh},
        StepCase{"EqualLowAndHighFromLow", AlarmLimits{{}, 50.0, 50.0, {}, 1.0}, S::Low, 50,
                 S::Low},
        StepCase{"EqualLowAndHighFromHigh", AlarmLimits{{}, 50.0, 50.0, {}, 1.0}, S::High, 50,
                 S::High},
        StepCase{"EqualLowAndHighAbove", AlarmLimits{{}, 50.0, 50.0, {}, 1.0}, S::Low, 52,
                 S::High},
        // NaN is no reading: it keeps whatever state there is.
        StepCase{"NaNKeepsNormal", Four, S::Normal, NaN, S::Normal},
        StepCase{"NaNKeepsHighHigh", Four, S::HighHigh, NaN, S::HighHigh},
        StepCase{"NaNKeepsLow", Four, S::Low, NaN, S::Low},
        // Infinities are readings beyond every limit.
        StepCase{"PlusInfinity", Four, S::Normal, std::numeric_limits<double>::infinity(),
                 S::HighHigh},
        StepCase{"MinusInfinity", Four, S::Normal, -std::numeric_limits<double>::infinity(),
                 S::LowLow}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(AlarmHysteresis, DefaultsToOnePercentOfTheOuterLimitsSpan) {
    EXPECT_DOUBLE_EQ(EffectiveHysteresis(All(0, 10, 90, 100)), 1.0);
    EXPECT_DOUBLE_EQ(EffectiveHysteresis(AlarmLimits{{}, 20.0, 70.0, {}, {}}), 0.5);
    // One limit alone has no span: 1 % of its size.
    EXPECT_DOUBLE_EQ(EffectiveHysteresis(AlarmLimits{{}, {}, -300.0, {}, {}}), 3.0);
    EXPECT_DOUBLE_EQ(EffectiveHysteresis(AlarmLimits{}), 0.0);
    EXPECT_DOUBLE_EQ(EffectiveHysteresis(All(0, 10, 90, 100, 7.5)), 7.5);
}

TEST(AlarmHysteresis, ValueSittingOnTheLimitDoesNotFlicker) {
    const AlarmLimits limits = All(0, 10, 90, 100); // hysteresis 1
    S state = S::Normal;
    std::vector<S> seen;
    for (double v : {89.9, 90.0, 89.8, 90.1, 89.5, 89.2, 88.9, 89.9})
        seen.push_back(state = NextAlarmState(state, v, limits));
    EXPECT_EQ(seen, (std::vector<S>{S::Normal, S::High, S::High, S::High, S::High, S::High,
                                     S::Normal, S::Normal}));
}

TEST(AlarmAcknowledgement, NewsIsEnteringOrWorseningOrTheOtherSide) {
    EXPECT_TRUE(NeedsAcknowledgement(S::Normal, S::High));
    EXPECT_TRUE(NeedsAcknowledgement(S::High, S::HighHigh));
    EXPECT_TRUE(NeedsAcknowledgement(S::High, S::Low));
    EXPECT_FALSE(NeedsAcknowledgement(S::HighHigh, S::High));
    EXPECT_FALSE(NeedsAcknowledgement(S::High, S::Normal));
}

// ---- Judging in the table --------------------------------------------------------

class AlarmTable : public ::testing::Test {
protected:
    RegisterTable table;
    const std::chrono::system_clock::time_point t0{std::chrono::seconds(1'700'000'000)};

    void Define(int slot, const char* name, AlarmLimits limits) {
        RegisterDefinition& r = table.Registers[size_t(slot)];
        r.Name = name;
        r.Limits = limits;
        table.Count = std::max(table.Count, slot + 1);
    }
    void Read(int slot, float raw, int atSecond = 0) {
        std::lock_guard guard(table.Lock);
        table.Registers[size_t(slot)].Value = raw;
        JudgeAlarm(table, slot, t0 + std::chrono::seconds(atSecond));
    }
    std::vector<AlarmEvent> Take() {
        std::vector<AlarmEvent> events;
        TakeAlarmEvents(table, events);
        return events;
    }
};

TEST_F(AlarmTable, EveryChangeIsQueuedInOrderAndNoneForTheSameState) {
    Define(0, "Pressure", All(0, 10, 90, 100));
    Read(0, 50);
    Read(0, 95, 1);
    Read(0, 96, 2); // still high: nothing
    Read(0, 120, 3);
    Read(0, 50, 4); // a spike between two display ticks is still seen
    const auto events = Take();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].To, S::High);
    EXPECT_DOUBLE_EQ(events[0].Value, 95);
    EXPECT_DOUBLE_EQ(events[0].Limit, 90);
    EXPECT_EQ(events[1].From, S::High);
    EXPECT_EQ(events[1].To, S::HighHigh);
    EXPECT_DOUBLE_EQ(events[1].Limit, 100);
    EXPECT_EQ(events[2].To, S::Normal);
    EXPECT_DOUBLE_EQ(events[2].Limit, 100); // the limit of the state left
    EXPECT_EQ(events[2].Time, t0 + std::chrono::seconds(4));
    EXPECT_TRUE(Take().empty());
}

TEST_F(AlarmTable, JudgesTheValueAsShownWithScaling) {
    Define(0, "Temp", AlarmLimits{{}, {}, 50.0, {}, {}});
    RegisterDefinition& r = table.Registers[0];
    r.ScalingEnable = 1;
    r.OffsetA = 0;
    r.Coef = 10;
    r.OffsetB = 0;
    Read(0, 6); // shown as 60
    ASSERT_EQ(table.Registers[0].Alarm, S::High);
    r.ScalingEnable = 0;
    Read(0, 6); // shown as 6
    EXPECT_EQ(table.Registers[0].Alarm, S::Normal);
}

TEST_F(AlarmTable, QueueKeepsTheNewestWhenNobodyTakesIt) {
    Define(0, "Flip", AlarmLimits{{}, {}, 1.0, {}, 0.0});
    for (size_t i = 0; i < MaxQueuedAlarmEvents + 10; ++i) Read(0, i % 2 ? 0.0f : 2.0f);
    const auto events = Take();
    EXPECT_EQ(events.size(), MaxQueuedAlarmEvents);
    EXPECT_EQ(events.back().To, S::Normal); // the last read was 0
}

TEST_F(AlarmTable, RebuildEndsTheAlarmOfARegisterThatLeftItsSlot) {
    RegisterList list;
    RegisterDefinition a, b;
    a.Name = "A";
    a.Address = 1;
    b.Name = "B";
    b.Address = 2;
    ASSERT_TRUE(list.Append(BuildRegisterLines(a, '.'), All(0, 10, 90, 100)));
    ASSERT_TRUE(list.Append(BuildRegisterLines(b, '.'), All(0, 10, 90, 100)));
    RebuildRegisterTable(list, table, '.');
    ASSERT_EQ(table.Registers[0].Limits, All(0, 10, 90, 100));
    Read(0, 500);
    Read(1, 500);
    Take();

    // Same registers again, limits changed: the states stay until the next value.
    list.Replace(0, list.Group(0), All(0, 10, 900, 1000));
    RebuildRegisterTable(list, table, '.');
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(table.Registers[0].Alarm, S::HighHigh);
    Read(0, 500);
    EXPECT_EQ(table.Registers[0].Alarm, S::Normal);
    Take();

    // A deleted: B moves into slot 0, slot 1 is empty. B's alarm and A's are
    // ended for their names; B is judged afresh at its next value.
    list.RemoveRegisterAt(0);
    RebuildRegisterTable(list, table, '.');
    const auto events = Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Name.substr(0, 2), "B "); // as the root line gives it, padded
    EXPECT_EQ(events[0].Slot, 1);
    EXPECT_EQ(events[0].To, S::Normal);
    EXPECT_TRUE(std::isnan(events[0].Value));
    EXPECT_EQ(table.Registers[0].Alarm, S::Normal);
    EXPECT_EQ(table.Registers[1].Alarm, S::Normal);
}

// ---- The operator's list --------------------------------------------------------

class AlarmListTest : public ::testing::Test {
protected:
    AlarmList list;
    int second = 0;

    void Change(int slot, S from, S to, double value = 1, double limit = 2) {
        AlarmEvent e;
        e.Slot = slot;
        e.Name = "R" + std::to_string(slot);
        e.From = from;
        e.To = to;
        e.Value = value;
        e.Limit = limit;
        e.Time = std::chrono::system_clock::time_point(std::chrono::seconds(++second));
        list.Apply(e);
    }
    std::vector<int> Slots() const {
        std::vector<int> order;
        for (const AlarmEntry& e : list.Entries()) order.push_back(e.Slot);
        return order;
    }
};

TEST_F(AlarmListTest, NewestFirstAndOneLinePerRegister) {
    Change(0, S::Normal, S::High);
    Change(1, S::Normal, S::LowLow);
    Change(2, S::Normal, S::Low);
    EXPECT_EQ(Slots(), (std::vector<int>{2, 1, 0}));
    Change(0, S::High, S::HighHigh, 120, 100); // worse: news again, to the top
    EXPECT_EQ(Slots(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(list.Entries()[0].State, S::HighHigh);
    EXPECT_DOUBLE_EQ(list.Entries()[0].Limit, 100);
    Change(0, S::HighHigh, S::High); // milder: keeps its place
    EXPECT_EQ(Slots(), (std::vector<int>{0, 2, 1}));
}

TEST_F(AlarmListTest, GoneButNotAcknowledgedStaysListedAsGone) {
    Change(3, S::Normal, S::HighHigh, 150, 100);
    EXPECT_TRUE(list.Unacknowledged(3));
    Change(3, S::HighHigh, S::Normal, 20, 100);
    ASSERT_EQ(list.Entries().size(), 1u);
    EXPECT_FALSE(list.Entries()[0].Active);
    EXPECT_EQ(list.Entries()[0].State, S::HighHigh);  // what it was
    EXPECT_DOUBLE_EQ(list.Entries()[0].Value, 150);   // and the value that made it
    EXPECT_FALSE(list.Unacknowledged(3));              // nothing abnormal to blink
    const auto acknowledged = list.Acknowledge(0);
    ASSERT_TRUE(acknowledged);
    EXPECT_EQ(acknowledged->State, S::HighHigh);
    EXPECT_TRUE(list.Empty());
}

TEST_F(AlarmListTest, AcknowledgedActiveStaysUntilItGoes) {
    Change(5, S::Normal, S::Low);
    ASSERT_TRUE(list.Acknowledge(0));
    EXPECT_FALSE(list.Acknowledge(0)); // once only
    EXPECT_FALSE(list.Unacknowledged(5));
    ASSERT_EQ(list.Entries().size(), 1u);
    Change(5, S::Low, S::LowLow); // worse: to be acknowledged again
    EXPECT_TRUE(list.Unacknowledged(5));
    list.Acknowledge(0);
    Change(5, S::LowLow, S::Normal);
    EXPECT_TRUE(list.Empty());
}

TEST_F(AlarmListTest, AcknowledgeAllTakesEveryWaitingEntry) {
    Change(0, S::Normal, S::High);
    Change(1, S::Normal, S::High);
    Change(1, S::High, S::Normal); // gone
    Change(2, S::Normal, S::Low);
    list.Acknowledge(list.IndexOf(2, "R2"));
    const auto acknowledged = list.AcknowledgeAll();
    std::vector<int> order;
    for (const AlarmEntry& e : acknowledged) order.push_back(e.Slot);
    EXPECT_EQ(order, (std::vector<int>{1, 0}));
    EXPECT_EQ(Slots(), (std::vector<int>{2, 0})); // the gone one left
    EXPECT_TRUE(list.AcknowledgeAll().empty());
    EXPECT_FALSE(list.Acknowledge(7));
    EXPECT_FALSE(list.Acknowledge(-1));
}

} // namespace
