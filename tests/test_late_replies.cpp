// SPDX-License-Identifier: GPL-3.0-or-later
// Telling replies apart on the byte stream, and the per-slave memory of late
// replies that decides when a slave may be asked again.
#include "link/late_replies.h"
#include "link/reply_frames.h"
#include "support/fake_serial_driver.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Ms turns milliseconds into microseconds, the unit the guard works in: a 20 ms time-out is 20 *
// Ms = 20000.
constexpr int64_t Ms = 1000;

// Each row holds the bytes read and what ExamineReply must report for them. The read expects slave
// 1, function 3 and a 7-byte reply.
struct ShapeCase {
    const char* name;
    ByteVector bytes; // what was read for slave 1, function 3, one register (7 bytes)
    ReplyShape::Kind kind;
    size_t length;
};

// Flips bits in the last byte, where the CRC ends, so the header still reads as before but the
// frame no longer checks. The frame must not be empty.
ByteVector Spoiled(ByteVector frame) {
    frame.back() ^= 0x55;
    return frame;
}

// Keeps the first n bytes, as a read cut short; n must not exceed v.size().
ByteVector Take(const ByteVector& v, size_t n) {
    return ByteVector(v.begin(), v.begin() + long(n));
}

class ReplyShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ReplyShapeTest, TellsWhatStartsTheRead) {
    const ShapeCase& c = GetParam();
    // The arguments are the expected slave 1, function 3 and expected reply length 7.
    const ReplyShape shape = ExamineReply(c.bytes.data(), c.bytes.size(), 1, 3, 7);
    EXPECT_EQ(shape.kind, c.kind);
    EXPECT_EQ(shape.length, c.length);
}

// Answer is 7 bytes (slave, function, byte count 2, two data bytes, two CRC bytes). TwoWords is 9,
// as the rows' lengths show.
const ByteVector Answer = ModbusReply(1, 3, {0x00, 0x64});
const ByteVector TwoWords = ModbusReply(1, 3, {0x00, 0x64, 0x00, 0x65});

// A bad CRC on a frame of exactly the awaited shape still counts as Answer, but a spoiled
// exception or other frame is Garbage with length 0. A valid exception is 5 bytes (slave, 0x83,
// code, CRC). For AClaimBeyondTheBytes, the reported length comes from the header: 3 + 250 + 2 =
// 255, so it stays Incomplete.
INSTANTIATE_TEST_SUITE_P(
    Reads, ReplyShapeTest,
    ::testing::Values(
        ShapeCase{"Nothing", {}, ReplyShape::Incomplete, 7},
        ShapeCase{"TheAnswer", Answer, ReplyShape::Answer, 7},
        ShapeCase{"TheAnswerWithABadCrc", Spoiled(Answer), ReplyShape::Answer, 7},
        ShapeCase{"PartOfTheAnswer", Take(Answer, 4), ReplyShape::Incomplete, 7},
        ShapeCase{"AnExceptionOfTheSlave", WithModbusCrc({1, 0x83, 2}), ReplyShape::Exception, 5},
        ShapeCase{"ASpoiledException", Spoiled(WithModbusCrc({1, 0x83, 2})), ReplyShape::Garbage,
                  0},
        ShapeCase{"AnotherSlave", ModbusReply(2, 3, {0x00, 0x07}), ReplyShape::Foreign, 7},
        ShapeCase{"AnotherFunction", ModbusReply(1, 4, {0x00, 0x07}), ReplyShape::Foreign, 7},
        ShapeCase{"AnotherLength", TwoWords, ReplyShape::Foreign, 9},
        ShapeCase{"StartOfALongerFrame", Take(TwoWords, 7), ReplyShape::Incomplete, 9},
        ShapeCase{"AnotherSlavesException", WithModbusCrc({5, 0x84, 2}), ReplyShape::Foreign, 5},
        ShapeCase{"ALongerFrameSpoiled", Spoiled(TwoWords), ReplyShape::Garbage, 0},
        ShapeCase{"NoReadFunction", {1, 0x10, 0, 0, 0, 1, 0}, ReplyShape::Garbage, 0},
        ShapeCase{"AClaimBeyondTheBytes", {7, 3, 250, 1, 2, 3, 4}, ReplyShape::Incomplete, 255}),
    [](const auto& info) { return info.param.name; });

// Copies out every frame TakeFrames hands over. lineQuiet tells the scanner that no more bytes are
// coming for now, which lets it give up on bytes that start no whole frame.
std::vector<ByteVector> ScanAll(ReplyFrameScanner& scanner, bool lineQuiet) {
    std::vector<ByteVector> frames;
    scanner.TakeFrames(lineQuiet, [&](const uint8_t* frame, size_t length) {
        frames.emplace_back(frame, frame + length);
    });
    return frames;
}

TEST(ReplyFrameScanner, FindsWholeFramesAmongStrayBytesAcrossReads) {
    const ByteVector first = ModbusReply(1, 3, {0x01, 0x2C});
    const ByteVector second = ModbusReply(2, 4, {0x00, 0x01, 0x00, 0x02});
    // Two stray bytes lead, one more (0x42) sits between the 7-byte and the 9-byte frame.
    ByteVector stream = {0xFF, 0x00};
    stream.insert(stream.end(), first.begin(), first.end());
    stream.insert(stream.end(), {0x42});
    stream.insert(stream.end(), second.begin(), second.end());

    ReplyFrameScanner scanner;
    scanner.Add(stream.data(), 6); // a frame cut by the end of a read stays until the rest comes
    EXPECT_TRUE(ScanAll(scanner, false).empty());
    scanner.Add(stream.data() + 6, stream.size() - 6);
    // Both frames come out in stream order; the three stray bytes are never reported.
    EXPECT_EQ(ScanAll(scanner, false), (std::vector<ByteVector>{first, second}));
    EXPECT_TRUE(scanner.Empty());
}

TEST(ReplyFrameScanner, AQuietLineDropsWhatMakesNoFrameAndFindsWhatFollowsIt) {
    const ByteVector frame = ModbusReply(3, 3, {0x00, 0x05});
    // A header claiming 250 data bytes keeps the scanner waiting until the line is quiet.
    ByteVector stream = {0x07, 0x03, 250, 0x10};
    stream.insert(stream.end(), frame.begin(), frame.end());
    ReplyFrameScanner scanner;
    scanner.Add(stream.data(), stream.size());
    // While the line is busy, the 250-byte claim could still be filled, so nothing is handed out.
    EXPECT_TRUE(ScanAll(scanner, false).empty());
    // Once quiet, the bytes that make no frame are dropped and the scan goes on to the frame
    // behind them.
    EXPECT_EQ(ScanAll(scanner, true), std::vector<ByteVector>{frame});
    EXPECT_TRUE(scanner.Empty());
}

TEST(ReplyFrameScanner, KeepsTheNewestBytesWhenFlooded) {
    ReplyFrameScanner scanner;
    // Capacity + 100 bytes, so the buffer overflows before the frame arrives.
    const ByteVector noise(ReplyFrameScanner::Capacity + 100, 0xEE);
    scanner.Add(noise.data(), noise.size());
    const ByteVector frame = ModbusReply(1, 3, {0x00, 0x01});
    scanner.Add(frame.data(), frame.size());
    // The frame added last survives, so the overflow dropped the oldest bytes.
    EXPECT_EQ(ScanAll(scanner, true), std::vector<ByteVector>{frame});
}

LateReplyGuard::Request Sent(uint32_t slot, int64_t atMs, uint32_t timeoutMs = 20,
                             uint16_t words = 1) {
    // Slot, function 3, the slot again as the third field, word count, then send time and time-out
    // in microseconds. For example, Sent(5, 0, 400) is sent at 0 with a 400000 µs time-out.
    return {slot, 3, int32_t(slot), words, atMs * Ms, timeoutMs * uint32_t(Ms)};
}

// A read reply of one register, or `words` registers, of `slave`.
LateReplyGuard::Frame Reply(uint8_t slave, uint8_t words = 1) {
    // Slave, function and byte count, two bytes per register.
    return {slave, 3, uint8_t(2 * words)};
}

TEST(LateReplyGuard, AReadWithoutItsReplyHoldsOnlyItsSlave) {
    LateReplyGuard guard;
    guard.Sent(1, Sent(0, 0));
    guard.Unanswered(1, Sent(0, 0));
    // Sent at 0, the hold runs through the 20 ms time-out plus the first late window.
    EXPECT_EQ(guard.HeldUntilUs(1), 20 * Ms + LateReplyGuard::FirstLateWindowUs);
    EXPECT_EQ(guard.HeldUntilUs(2), 0);
    EXPECT_EQ(guard.TurnAfter(1), 0);
    // A long time-out is given as long again, as a first late reply may be as late.
    guard.Sent(2, Sent(5, 0, 400));
    guard.Unanswered(2, Sent(5, 0, 400));
    // 0 + 400 ms time-out + 400 ms more = 800 ms.
    EXPECT_EQ(guard.HeldUntilUs(2), 800 * Ms);
}

TEST(LateReplyGuard, ALateReplyEndsTheHoldAndTellsWhatItAnswersAndHowLate) {
    LateReplyGuard guard;
    guard.Sent(1, Sent(4, 0));
    guard.Unanswered(1, Sent(4, 0));
    // The reply comes 47 ms after the request sent at 0, so afterUs is 47000.
    const auto late = guard.LateFrame(Reply(1), 47 * Ms, false);
    ASSERT_TRUE(late.has_value());
    EXPECT_EQ(late->answers.slot, 4u);
    EXPECT_EQ(late->afterUs, 47 * Ms);
    EXPECT_EQ(guard.HeldUntilUs(1), 0);
    EXPECT_EQ(guard.LatenessUs(1), 47 * Ms);
    EXPECT_EQ(guard.TurnAfter(1), 4) << "the slave's next turn still follows slot 4";
    guard.Sent(1, Sent(5, 50));
    // A new request to the slave replaces slot 4, so TurnAfter no longer names a slot.
    EXPECT_EQ(guard.TurnAfter(1), -1);
}

TEST(LateReplyGuard, AShownLatenessLongerThanTheFirstWindowLengthensTheHold) {
    LateReplyGuard guard;
    guard.Sent(1, Sent(0, 0));
    guard.Unanswered(1, Sent(0, 0));
    ASSERT_TRUE(guard.LateFrame(Reply(1), 400 * Ms, false).has_value());
    guard.Sent(1, Sent(1, 500));
    guard.Unanswered(1, Sent(1, 500));
    // Sent at 500 ms: 500 + 1.5 × 400 = 1100 ms, far past the 20 ms time-out plus the first
    // window.
    EXPECT_EQ(guard.HeldUntilUs(1), (500 + 600) * Ms) << "one and a half times the 400 ms seen";
}

TEST(LateReplyGuard, RepliesOfSeveralUnansweredRequestsAreTakenOldestFirst) {
    LateReplyGuard guard;
    for (uint32_t slot = 0; slot < 3; ++slot) {
        // Requests at 0, 200 and 400 ms, none answered.
        guard.Sent(1, Sent(slot, 200 * slot));
        guard.Unanswered(1, Sent(slot, 200 * slot));
    }
    // At 450 ms all three are outstanding; the oldest, slot 0, takes the frame.
    const auto first = guard.LateFrame(Reply(1), 450 * Ms, false);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->answers.slot, 0u);
    EXPECT_GT(guard.HeldUntilUs(1), 450 * Ms) << "two replies still awaited";
    EXPECT_EQ(guard.LateFrame(Reply(1), 460 * Ms, false)->answers.slot, 1u);
    EXPECT_EQ(guard.LateFrame(Reply(1), 470 * Ms, false)->answers.slot, 2u);
    // With all three replies matched, no hold is left.
    EXPECT_EQ(guard.HeldUntilUs(1), 0);
}

// A frame answers only a request of its function and length: a late reply to
// another, unnoticed request of the slave ends no hold it does not belong to.
TEST(LateReplyGuard, AFrameAnswersOnlyARequestOfItsFunctionAndLength) {
    LateReplyGuard guard;
    // A two-register request, so its reply carries 4 data bytes.
    guard.Sent(2, Sent(4, 0, 20, 2));
    guard.Unanswered(2, Sent(4, 0, 20, 2));
    const int64_t held = guard.HeldUntilUs(2);
    // A 2-byte reply does not fit a 4-byte request.
    EXPECT_FALSE(guard.LateFrame(Reply(2, 1), 30 * Ms, false).has_value());
    EXPECT_FALSE(guard.LateFrame({2, 4, 4}, 31 * Ms, false).has_value()) << "function 4";
    EXPECT_EQ(guard.HeldUntilUs(2), held);
    // 0x83 is function 3 with the high bit set, the Modbus exception form; it matches despite its
    // 2-byte length.
    const auto exception = guard.LateFrame({2, 0x83, 2}, 32 * Ms, false);
    ASSERT_TRUE(exception.has_value()) << "an exception of its function answers it";
    EXPECT_EQ(exception->answers.slot, 4u);
    EXPECT_EQ(guard.HeldUntilUs(2), 0);
}

TEST(LateReplyGuard, AFrameOfASlaveAskedLongAgoOrNeverAnswersNothing) {
    LateReplyGuard guard;
    // Slave 9 was never asked, so the frame has nothing to answer.
    EXPECT_FALSE(guard.LateFrame(Reply(9), 10 * Ms, false).has_value());
    guard.Sent(9, Sent(0, 0));
    // Sent at 0 but heard after MaxLatenessUs, so it is too late to answer anything and records no
    // lateness.
    EXPECT_FALSE(guard.LateFrame(Reply(9), LateReplyGuard::MaxLatenessUs + 1, false).has_value());
    EXPECT_EQ(guard.LatenessUs(9), 0);
}

TEST(LateReplyGuard, DuringTheReadOfItsNextRequestAFrameAnswersTheOneBefore) {
    LateReplyGuard guard;
    guard.Sent(1, Sent(0, 0));
    guard.Answered(1);
    guard.Sent(1, Sent(1, 30));
    // The request at 30 ms is being read, as the last argument true shows, so the frame goes to
    // slot 0, which was already answered. afterUs is measured from slot 0's send at 0.
    const auto late = guard.LateFrame(Reply(1), 31 * Ms, true);
    ASSERT_TRUE(late.has_value());
    EXPECT_EQ(late->answers.slot, 0u);
    EXPECT_EQ(late->afterUs, 31 * Ms);
}

TEST(LateReplyGuard, AnAnswerInTimeForgetsWhatWasAwaited) {
    LateReplyGuard guard;
    guard.Sent(1, Sent(0, 0));
    guard.Unanswered(1, Sent(0, 0));
    // Answering in time clears the hold set by Unanswered.
    guard.Answered(1);
    EXPECT_EQ(guard.HeldUntilUs(1), 0);
    EXPECT_EQ(guard.LateFrame(Reply(1), 40 * Ms, false)->answers.slot, 0u)
        << "then taken as the last one sent";
}

} // namespace
