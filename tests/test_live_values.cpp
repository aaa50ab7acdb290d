// SPDX-License-Identifier: GPL-3.0-or-later
// What the live values page shows per slot, and reading the table while the
// poll thread writes it.
#include "registers/live_values.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// Fills the first `count` slots under the table's lock, as the poll thread would, so each test
// starts from known contents. Names are a letter plus thirteen blanks: slot 1 becomes "RegB"
// followed by 13 spaces. Units are kW, values 12.5, and no slot has a miss.
void Fill(RegisterTable& table, int count) {
    std::lock_guard guard(table.Lock);
    table.Count = count;
    for (int i = 0; i < count; ++i) {
        RegisterDefinition& r = table.Registers[static_cast<size_t>(i)];
        r.Name = "Reg" + std::string(1, char('A' + i)) + std::string(13, ' ');
        r.Unit = "kW";
        r.ValueText = "12.5";
        r.TimeoutCount = 0;
    }
}

// With no registers, every slot is Unused and its status is a single blank, whether the link is up
// or not.
TEST(LivePage, EmptyTableGreysEverySlotAndBlanksTheStatusColumn) {
    RegisterTable table;
    for (bool connected : {false, true})
        for (const LiveSlotView& v : ComputeLivePage(table, connected)) {
            EXPECT_EQ(v.State, LiveSlotView::Kind::Unused);
            EXPECT_EQ(v.Status, " ");
        }
}

// Three registers and no link: the three slots are Offline with eleven dashes in the field and
// "---" as status. Every later slot up to LiveSlotCount stays Unused.
TEST(LivePage, RegistersWhileNotConnectedShowDashes) {
    RegisterTable table;
    Fill(table, 3);
    const auto views = ComputeLivePage(table, false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(views[i].State, LiveSlotView::Kind::Offline);
        EXPECT_EQ(views[i].Field, "-----------");
        EXPECT_EQ(views[i].Status, "---");
    }
    for (int i = 3; i < LiveSlotCount; ++i)
        EXPECT_EQ(views[i].State, LiveSlotView::Kind::Unused);
}

// A slot flagged NotPolled shows LiveFieldDashes and a list-error status in both languages, with
// or without a link. It gives no late-reply hint even though late fields are set. The next slot
// behaves as usual.
TEST(LivePage, ASlotMarkedNotPolledShowsNoValueConnectedOrNot) {
    RegisterTable table;
    Fill(table, 3);
    RegisterDefinition& marked = table.Registers[1];
    marked.NotPolled = true;
    marked.LateReplyMs = 40; // left from its former register: no hint either
    marked.LateTimeoutMs = 20;
    for (bool connected : {false, true}) {
        const auto views = ComputeLivePage(table, connected);
        EXPECT_EQ(views[1].Field, LiveFieldDashes) << connected;
        EXPECT_EQ(views[1].Status, "Błąd w liście") << connected;
        EXPECT_EQ(ComputeLivePage(table, connected, Language::English)[1].Status, "Error in list")
            << connected;
        // A zero ReplyMs in the view means no hint is offered for this slot.
        EXPECT_EQ(views[1].Late.ReplyMs, 0u) << connected;
        EXPECT_EQ(views[2].Status, connected ? "12.5" : "---") << "the register after it";
    }
    // While connected the flagged slot still counts as Online and keeps its name, unlike an Unused
    // one.
    const LiveSlotView v = ComputeLivePage(table, true)[1];
    EXPECT_EQ(v.State, LiveSlotView::Kind::Online);
    EXPECT_EQ(v.Name, "RegB" + std::string(13, ' ')) << "named, so the user sees which one";
}

// One row of the miss-count table: the TimeoutCount to store and the field and status text
// expected for it.
struct MissCase {
    uint32_t timeouts;
    const char* field;
    const char* status;
};

class LivePageMisses : public ::testing::TestWithParam<MissCase> {};

// The field keeps the last value for four misses in a row; the status column
// says "Timeout" from the first.
TEST_P(LivePageMisses, FieldAndStatusFollowTheMissCount) {
    RegisterTable table;
    Fill(table, 2);
    // Only slot 1 gets the misses, so slot 0 can be checked as untouched.
    table.Registers[1].TimeoutCount = GetParam().timeouts;
    const auto views = ComputeLivePage(table, true);
    EXPECT_EQ(views[1].State, LiveSlotView::Kind::Online);
    EXPECT_EQ(views[1].Name, "RegB" + std::string(13, ' ')); // as stored, blanks and all
    EXPECT_EQ(views[1].Field, GetParam().field);
    EXPECT_EQ(views[1].Status, GetParam().status);
    EXPECT_EQ(views[0].Field, "12.5 kW"); // the neighbour is unaffected
}

// The boundary lies between four and five misses. Up to 4 the field still shows "12.5 kW", and
// from 5 it shows dashes. The status reads "Timeout" from the first miss on.
INSTANTIATE_TEST_SUITE_P(Cases, LivePageMisses,
                         ::testing::Values(MissCase{0, "12.5 kW", "12.5"},
                                           MissCase{1, "12.5 kW", "Timeout"},
                                           MissCase{4, "12.5 kW", "Timeout"},
                                           MissCase{5, "-----------", "Timeout"},
                                           MissCase{900, "-----------", "Timeout"}));

// One row of the late-reply table: the misses, the recorded late reply in ms, the expected status,
// and the Timeout expected to be suggested.
struct LateCase {
    uint32_t timeouts;
    uint32_t lateReplyMs;
    const char* status;
    uint32_t suggested; // Timeout 5, a 20 ms read
};

class LivePageLate : public ::testing::TestWithParam<LateCase> {};

// A late reply is named while the register is in time-out; the hint stays
// until a reply comes in time (which clears LateReplyMs).
TEST_P(LivePageLate, StatusAndHintFollowTheLastLateReply) {
    // Slave 3, Timeout 5 and a 20 ms wait are fixed for every row, so only the misses and the late
    // reply vary.
    RegisterTable table;
    Fill(table, 1);
    RegisterDefinition& r = table.Registers[0];
    r.Slave = 3;
    r.Timeout = 5;
    r.TimeoutCount = GetParam().timeouts;
    r.LateReplyMs = GetParam().lateReplyMs;
    r.LateTimeoutMs = 20;
    const LiveSlotView v = ComputeLivePage(table, true)[0];
    EXPECT_EQ(v.Status, GetParam().status);
    EXPECT_EQ(v.Late.ReplyMs, GetParam().lateReplyMs);
    EXPECT_EQ(v.Late.SuggestedTimeout, GetParam().suggested);
    // Slave and wait are checked only when a late reply is recorded; with none, the hint holds
    // nothing to check.
    if (GetParam().lateReplyMs > 0) {
        EXPECT_EQ(v.Late.Slave, 3);
        EXPECT_EQ(v.Late.WaitMs, 20u);
    }
}

// The last row has no misses but a 45 ms late reply. The status shows the value again, while the
// hint and its suggested 40 stay, because only a timely reply clears LateReplyMs.
INSTANTIATE_TEST_SUITE_P(Cases, LivePageLate,
                         ::testing::Values(LateCase{1, 0, "Timeout", 0},
                                           LateCase{1, 45, "Late 45 ms", 40},
                                           LateCase{7, 100, "Late 100 ms", 90},
                                           LateCase{0, 45, "12.5", 40}));

// One stale-value case: link state, the Stale flag, the age of the last good read, misses, and the
// expected field, Polish status and Polish age.
struct StaleCase {
    const char* name;
    bool connected;
    bool stale;
    int64_t readSecondsAgo; // -1: never read
    uint32_t timeouts;
    const char* field;
    const char* status; // Polish; the English age is "N s old"
    const char* age;
};

class LivePageStale : public ::testing::TestWithParam<StaleCase> {};

TEST_P(LivePageStale, AStaleValueIsMarkedWithItsAgeInTheStatus) {
    const StaleCase& c = GetParam();
    // The clock is in microseconds: 5'000'000'000 is 5000 s, far enough from zero that a read
    // seconds ago stays positive.
    constexpr int64_t Now = 5'000'000'000;
    RegisterTable table;
    Fill(table, 2);
    RegisterDefinition& r = table.Registers[1];
    r.Stale = c.stale;
    // Zero stands for never read. Otherwise the extra 400'000 µs makes the age fractional: 12 s
    // becomes 12.4 s, which must show as 12 s, so the age is cut to whole seconds.
    r.LastGoodUs = c.readSecondsAgo < 0 ? 0 : Now - c.readSecondsAgo * 1'000'000 - 400'000;
    r.TimeoutCount = c.timeouts;
    const LiveSlotView v = ComputeLivePage(table, c.connected, Language::Polish, Now)[1];
    // A slot counts as stale when its flag says so, or when the link is closed and it was read at
    // least once.
    EXPECT_EQ(v.Stale, c.stale || (!c.connected && c.readSecondsAgo >= 0));
    EXPECT_EQ(v.Field, c.field);
    EXPECT_EQ(v.Status, c.status);
    EXPECT_EQ(v.Age, c.age);
    const std::string english = ComputeLivePage(table, c.connected, Language::English, Now)[1].Age;
    // The English age is built from the same whole seconds, "N s old", and is empty exactly when
    // the Polish one is.
    EXPECT_EQ(english, *c.age ? std::to_string(c.readSecondsAgo) + " s old" : "");
    EXPECT_FALSE(ComputeLivePage(table, c.connected, Language::Polish, Now)[0].Stale)
        << "its neighbour, fresh" << (c.connected ? "" : " and never read");
    // Without the time argument no age can be worked out, so the age stays empty.
    EXPECT_EQ(ComputeLivePage(table, c.connected)[1].Age, "") << "no clock, no age";
}

// FirstMiss: one miss 12 s after the last read gives "Timeout, sprzed 12 s". The slave-held case
// is stale with no miss of its own, so the value stays and gets its age appended. LinkClosed keeps
// the age but the status is "---". NeverRead has no age at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, LivePageStale,
    ::testing::Values(
        StaleCase{"Fresh", true, false, 3, 0, "12.5 kW", "12.5", ""},
        StaleCase{"FirstMiss", true, true, 12, 1, "12.5 kW", "Timeout, sprzed 12 s", "sprzed 12 s"},
        StaleCase{"SlaveHeldWithoutAMissOfItsOwn", true, true, 0, 0, "12.5 kW", "12.5, sprzed 0 s",
                  "sprzed 0 s"},
        StaleCase{"FifthMissKeepsTheDashes", true, true, 75, 5, "-----------",
                  "Timeout, sprzed 75 s", "sprzed 75 s"},
        StaleCase{"NeverRead", true, true, -1, 1, "12.5 kW", "Timeout", ""},
        StaleCase{"LinkClosed", false, true, 30, 0, "-----------", "---", "sprzed 30 s"},
        StaleCase{"LinkClosedNeverRead", false, false, -1, 0, "-----------", "---", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Tested examples: a 45 ms reply with Timeout 5 and a 20 ms wait suggests 40. A 1500 ms reply
// gives 1000, the largest value the editor allows. A Timeout of -3 is treated as 0, giving the
// same 30 as Timeout 0 would.
TEST(LivePage, SuggestedTimeoutCoversTheReplyWithAMarginUpToTheEditorsLimit) {
    EXPECT_EQ(SuggestedTimeout(5, 45, 20), 40u);
    EXPECT_EQ(SuggestedTimeout(0, 16, 15), 10u);
    EXPECT_EQ(SuggestedTimeout(200, 1500, 215), 1000u);
    EXPECT_EQ(SuggestedTimeout(-3, 40, 20), 30u) << "a negative Timeout counts as 0";
}

// An empty value leaves just the separating blank before the unit.
TEST(LivePage, NoReplyYetShowsABlankAndTheUnit) {
    RegisterTable table;
    Fill(table, 1);
    table.Registers[0].ValueText.clear();
    EXPECT_EQ(ComputeLivePage(table, true)[0].Field, " kW");
}

// Twenty registers still yield only the page's views, each of them Online, so registers past the
// shown slots add nothing.
TEST(LivePage, OnlyTheFirstSixteenSlotsAreShown) {
    RegisterTable table;
    Fill(table, 20);
    for (const LiveSlotView& v : ComputeLivePage(table, true))
        EXPECT_EQ(v.State, LiveSlotView::Kind::Online);
}

// Run under ThreadSanitizer: the copy must never read a string being written.
TEST(LivePage, ReadsWhileThePollThreadWrites) {
    RegisterTable table;
    Fill(table, 16);
    std::atomic<bool> stop{false};
    // Writes under the same lock that ComputeLivePage must take for its copy. The two strings
    // differ in length so that a copy taken mid-write would show up.
    std::thread poll([&] {
        for (uint32_t n = 0; !stop.load(); ++n) {
            std::lock_guard guard(table.Lock);
            RegisterDefinition& r = table.Registers[n % 16];
            r.ValueText = (n % 2) ? "1111.111" : "2.2";
            // n % 7 makes TimeoutCount zero now and then, so the status alternates between a value
            // and "Timeout".
            r.TimeoutCount = n % 7;
        }
    });
    // Counts every status that none of the possible writes could produce; "12.5" covers slots the
    // thread has not reached yet.
    int torn = 0;
    for (int tick = 0; tick < 2000; ++tick)
        for (const LiveSlotView& v : ComputeLivePage(table, true))
            if (v.Status != "Timeout" && v.Status != "1111.111" && v.Status != "2.2" &&
                v.Status != "12.5")
                ++torn;
    // Stops and joins the writer before the check, so the count is read once no thread writes any
    // more.
    stop = true;
    poll.join();
    EXPECT_EQ(torn, 0);
}

} // namespace
