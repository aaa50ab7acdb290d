// What the live values page shows per slot, and reading the table while the
// poll thread writes it.
#include "app/live_values.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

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

TEST(LivePage, EmptyTableGreysEverySlotAndBlanksTheStatusColumn) {
    RegisterTable table;
    for (bool connected : {false, true})
        for (const LiveSlotView& v : ComputeLivePage(table, connected)) {
            EXPECT_EQ(v.State, LiveSlotView::Kind::Unused);
            EXPECT_EQ(v.Status, " ");
        }
}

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
    table.Registers[1].TimeoutCount = GetParam().timeouts;
    const auto views = ComputeLivePage(table, true);
    EXPECT_EQ(views[1].State, LiveSlotView::Kind::Online);
    EXPECT_EQ(views[1].Name, "RegB" + std::string(13, ' ')); // as stored, blanks and all
    EXPECT_EQ(views[1].Field, GetParam().field);
    EXPECT_EQ(views[1].Status, GetParam().status);
    EXPECT_EQ(views[0].Field, "12.5 kW"); // the neighbour is unaffected
}

INSTANTIATE_TEST_SUITE_P(Cases, LivePageMisses,
                         ::testing::Values(MissCase{0, "12.5 kW", "12.5"},
                                           MissCase{1, "12.5 kW", "Timeout"},
                                           MissCase{4, "12.5 kW", "Timeout"},
                                           MissCase{5, "-----------", "Timeout"},
                                           MissCase{900, "-----------", "Timeout"}));

TEST(LivePage, NoReplyYetShowsABlankAndTheUnit) {
    RegisterTable table;
    Fill(table, 1);
    table.Registers[0].ValueText.clear();
    EXPECT_EQ(ComputeLivePage(table, true)[0].Field, " kW");
}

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
    std::thread poll([&] {
        for (uint32_t n = 0; !stop.load(); ++n) {
            std::lock_guard guard(table.Lock);
            RegisterDefinition& r = table.Registers[n % 16];
            r.ValueText = (n % 2) ? "1111.111" : "2.2";
            r.TimeoutCount = n % 7;
        }
    });
    int torn = 0;
    for (int tick = 0; tick < 2000; ++tick)
        for (const LiveSlotView& v : ComputeLivePage(table, true))
            if (v.Status != "Timeout" && v.Status != "1111.111" && v.Status != "2.2" &&
                v.Status != "12.5")
                ++torn;
    stop = true;
    poll.join();
    EXPECT_EQ(torn, 0);
}

} // namespace
