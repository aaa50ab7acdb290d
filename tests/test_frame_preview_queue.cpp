// SPDX-License-Identifier: GPL-3.0-or-later
// Handing frame monitor lines from the poll thread to the box: order, the
// 500-line rule and the count of valid replies.
#include "link/frame_preview_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

using K = PreviewLineKind;

void AddPairs(FramePreviewQueue& q, int pairs, K reply = K::RxValid) {
    for (int i = 0; i < pairs; ++i) {
        q.AddLine(K::Tx, "Tx" + std::string(1, char('0' + i % 10)));
        q.AddLine(reply, "Rx");
    }
}

struct RuleCase {
    const char* name;
    int linesInBox; // before the batch
    int pairs;      // Tx + RxValid pairs waiting
    bool clears;
    size_t appended;
};

class PreviewLimit : public ::testing::TestWithParam<RuleCase> {};

TEST_P(PreviewLimit, OnlyATxLineOverTheLimitEmptiesTheBox) {
    const RuleCase& c = GetParam();
    FramePreviewQueue q;
    AddPairs(q, c.pairs);
    const FramePreviewQueue::Batch b = q.Take(c.linesInBox);
    EXPECT_EQ(b.ClearBox, c.clears);
    EXPECT_EQ(b.Lines.size(), c.appended);
    EXPECT_EQ(b.ValidReplies, uint32_t(c.pairs)); // counted even when cleared away
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewLimit,
    ::testing::Values(
        // 250 pairs after a clear make exactly 500 lines: kept.
        RuleCase{"FiveHundredKept", 0, 250, false, 500},
        // The 251st Tx line makes 501 and goes with the box; its reply follows alone.
        RuleCase{"NextTxClears", 500, 1, true, 1},
        // A box of 499: the Tx makes 500 (kept), the reply 501 (kept: replies never check).
        RuleCase{"ReplyMayMake501", 499, 1, false, 2},
        // 490 + 5 pairs = 500; the 6th Tx clears: its reply and 4 pairs remain.
        RuleCase{"OverflowMidBatch", 490, 10, true, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreviewQueue, TimeoutLinesNeverClear) {
    FramePreviewQueue q;
    for (int i = 0; i < 5; ++i)
        q.AddLine(K::Timeout, "Rx: Timeout");
    const auto b = q.Take(500);
    EXPECT_FALSE(b.ClearBox);
    EXPECT_EQ(b.Lines.size(), 5u);
    EXPECT_EQ(b.ValidReplies, 0u);
}

TEST(PreviewQueue, WaitingLinesStayBoundedWhenTheGuiStalls) {
    FramePreviewQueue q;
    AddPairs(q, 5000, K::RxBad);
    q.AddLine(K::RxValid, "last");
    const auto b = q.Take(0);
    EXPECT_TRUE(b.ClearBox);
    EXPECT_LE(b.Lines.size(), size_t(PreviewMaxLines) + 1);
    EXPECT_EQ(b.Lines.back().Text, "last");
    EXPECT_EQ(b.ValidReplies, 1u);
}

TEST(PreviewQueue, DiscardDropsWaitingLinesAndTheirCount) {
    FramePreviewQueue q;
    AddPairs(q, 600);
    q.Discard();
    const auto b = q.Take(0);
    EXPECT_FALSE(b.ClearBox);
    EXPECT_TRUE(b.Lines.empty());
    EXPECT_EQ(b.ValidReplies, 0u);
}

TEST(PreviewQueue, ActiveFlagFollowsTheWindow) {
    FramePreviewQueue q;
    EXPECT_FALSE(q.IsActive());
    q.SetActive(true);
    EXPECT_TRUE(q.IsActive());
}

// Run under ThreadSanitizer: one producer, one consumer, order kept.
TEST(PreviewQueue, LinesFromThePollThreadArriveInOrder) {
    FramePreviewQueue q;
    constexpr int total = 20000;
    std::thread poll([&] {
        for (int i = 0; i < total; ++i)
            q.AddLine(K::Timeout, std::to_string(i));
    });
    int expected = 0;
    while (expected < total) {
        for (const PreviewLine& line : q.Take(0).Lines)
            ASSERT_EQ(line.Text, std::to_string(expected++));
        std::this_thread::yield();
    }
    poll.join();
}

} // namespace
