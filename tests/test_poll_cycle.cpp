// SPDX-License-Identifier: GPL-3.0-or-later
// The poll cycle on the scripted line with a hand-driven clock.
#include "link/bus_timing.h"
#include "support/scripted_poll_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <set>

namespace {

// Every time given to the fake clock is in microseconds; n * Ms turns milliseconds into them, so
// 20 * Ms is 20000.
constexpr int64_t Ms = 1000; // the fake clock counts microseconds

// The fixture inherits the scripted line: a fake serial driver that records its writes, the
// register table, a hand-driven clock, the link, the simulated slaves, preview and link-state
// sinks, and the poll cycle.
class PollCycleTest : public ::testing::Test, protected ScriptedPollLine {
protected:
    // Slot of each request written so far (polled slots sit at address 10 * slot).
    std::vector<int> RequestedSlots() const {
        std::vector<int> polled;
        // Bytes 2 and 3 of a request are its big-endian start address. SetRegisters places slot n
        // at address 10 * n, so dividing by 10 gives the slot: 0x00 0x14 is address 20, slot 2.
        for (const auto& w : driver.Writes())
            polled.push_back((w.bytes[2] << 8 | w.bytes[3]) / 10);
        return polled;
    }
    // Marks slots as the rebuild marks a register whose line does not convert.
    void MarkNotPolled(std::initializer_list<int> which, bool marked = true) {
        // The flags are changed under table.Lock, as a rebuild of the table would change them.
        std::lock_guard guard(table.Lock);
        for (int slot : which)
            table.Registers[size_t(slot)].NotPolled = marked;
    }
    // ClockMs counts milliseconds within the hour and starts again at 0 at each full hour.
    uint32_t ClockMs() {
        PollClock c;
        clock.ReadLocalTime(c);
        return c.ClockMs;
    }
    // Moves the clock on until ClockMs reads `target`.
    void AdvanceClockMsTo(uint32_t target) {
        // Adding 3,600,000 before the modulo lets a target behind the current reading be reached
        // by going on through the hour: a reading of 3,599,900 with target 100 gives (100 +
        // 3,600,000 - 3,599,900) % 3,600,000 = 200 ms.
        clock.Advance(int64_t((target + 3'600'000 - ClockMs()) % 3'600'000) * Ms);
    }
};

TEST_F(PollCycleTest, FirstCallOfARunSendsTheRequestOfSlotZero) {
    // Three registers of slaves 1, 2 and 3, at addresses 0, 10 and 20.
    SetRegisters({1, 2, 3});
    Connect();
    Tick();
    EXPECT_EQ(RequestedSlots(), std::vector<int>{0});
    EXPECT_TRUE(poll.Answered);
    // Answered, with no time-out charged: the first call of a run both sends its request and reads
    // the reply.
    EXPECT_EQ(Slot(0).TimeoutCount, 0u);
    // ValueOf(slave, address) is the value the simulated slave holds at that address.
    EXPECT_FLOAT_EQ(Slot(0).Value, ModbusSlaveModel::ValueOf(1, 0));
}

TEST_F(PollCycleTest, PollsOneRegisterPerCallInTableOrder) {
    SetRegisters({1, 2, 3});
    Connect();
    Ticks(7);
    // Seven calls over three slots wrap back to slot 0 twice.
    EXPECT_EQ(RequestedSlots(), (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_FLOAT_EQ(Slot(slot).Value, ModbusSlaveModel::ValueOf(slot + 1, 10 * slot));
        EXPECT_EQ(Slot(slot).ValueText,
                  std::to_string(ModbusSlaveModel::ValueOf(slot + 1, 10 * slot)));
    }
    // Passes begin with the calls that send slot 0. The one at call 1 is not counted; those at
    // calls 4 and 7 are, giving 2.
    EXPECT_EQ(poll.PassCount, 2u) << "passes started after the first";
}

TEST_F(PollCycleTest, OneRegisterEndsAPassWithEveryReply) {
    // With one register each reply both starts and ends a pass, so Position stays 0 and the
    // recording step runs once per reply.
    SetRegisters({1});
    Connect();
    int recorded = 0;
    poll.RecordingActive = true;
    // Only the recording step is given; nullptr leaves the chart step out.
    poll.SetEndOfPassSteps([&](const PollClock&) { ++recorded; }, nullptr);
    Ticks(4);
    EXPECT_EQ(RequestedSlots(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(poll.Position, 0u);
    EXPECT_EQ(recorded, 4);
}

TEST_F(PollCycleTest, EmptyTableSendsNothingButChecksTheLinkEveryCall) {
    SetRegisters({});
    Connect();
    Ticks(3);
    // With no registers nothing is written, yet each call still checks the link.
    EXPECT_EQ(driver.WriteCount(), 0u);
    driver.Unplug();
    Ticks(2);
    // After Unplug each of the two calls reports Disconnected once.
    EXPECT_EQ(observer.Take(),
              (std::vector<LinkState>{LinkState::Disconnected, LinkState::Disconnected}));
}

TEST_F(PollCycleTest, NothingIsPolledWhileTheLinkIsDown) {
    SetRegisters({1});
    // Opening a port that is not attached leaves the link down.
    link.Open("not attached");
    Ticks(3);
    EXPECT_EQ(driver.WriteCount(), 0u);
    EXPECT_EQ(observer.Take().size(), 4u) << "Open and every call show Disconnected";
}

// One rate: the MaxReadFreq index, how long after the end of a pass the next pass becomes due, and
// how long a read waits for its reply at that index.
struct RateCase {
    int index;
    uint32_t thresholdMs;
    uint32_t readTimeoutMs; // 15 + Timeout 5 + index x 5
};

class PollRateTest : public PollCycleTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(PollRateTest, PassesWaitForTheThresholdAfterTheLastPass) {
    SetRegisters({1, 2, 3});
    poll.MaxReadFreq = GetParam().index;
    Connect();
    Ticks(3);
    // After three calls the pass over three registers has ended, and under a rate limit the next
    // pass is not yet due.
    ASSERT_FALSE(poll.PassDue);
    const uint32_t passEnd = poll.LastPassEnd;
    const size_t sent = driver.WriteCount();

    // Due only once the time since the pass end exceeds the threshold: at index 2, 85 ms after the
    // pass end sends nothing and 86 ms sends.
    AdvanceClockMsTo(passEnd + GetParam().thresholdMs);
    poll.MainTimerTimer();
    EXPECT_EQ(driver.WriteCount(), sent) << "not due at exactly the threshold";
    Tick(1 * Ms);
    EXPECT_EQ(driver.WriteCount(), sent + 1) << "due one millisecond later";
}

TEST_P(PollRateTest, ReadTimeOutGrowsWithTheRate) {
    // Slave 9 never answers, so the one call waits out the whole read time-out on the fake clock,
    // and the clock's advance equals it: index 3 gives 35 ms.
    SetRegisters({9});
    slaves.silent = {9};
    poll.MaxReadFreq = GetParam().index;
    Connect();
    const int64_t before = clock.MonotonicUs();
    poll.MainTimerTimer();
    EXPECT_EQ(clock.MonotonicUs() - before, int64_t(GetParam().readTimeoutMs) * Ms);
}

// Thresholds of 25 ms, 85 ms, 985 ms and 60 s, and read time-outs growing by 5 ms per index from
// 25 ms.
INSTANTIATE_TEST_SUITE_P(Rates, PollRateTest,
                         ::testing::Values(RateCase{1, 25, 25}, RateCase{2, 85, 30},
                                           RateCase{3, 985, 35}, RateCase{4, 60000, 40}),
                         [](const auto& info) {
                             return "Index" + std::to_string(info.param.index);
                         });

TEST_F(PollCycleTest, SleepsLongerOnlyWhileThereIsNothingToDo) {
    using std::chrono::microseconds;
    SetRegisters({});
    Connect();
    Tick();
    // With nothing to poll the call sleeps the idle interval.
    EXPECT_EQ(poll.NextCallDelay(), PollCycle::IdleCheckInterval) << "empty table";
    SetRegisters({1, 2});
    poll.MaxReadFreq = 2; // 10 / sek: due 86 ms after the end of a pass
    Tick();
    // Within a pass the next call comes after the inter-frame gap at 115200 baud, 1750 µs, less
    // 100 µs kept for the spin: 1650 µs.
    EXPECT_EQ(poll.NextCallDelay(), microseconds(1650))
        << "within a pass: the gap at 115200 baud less the spin";
    Tick();
    const uint32_t passEnd = poll.LastPassEnd;
    // At index 2 a pass is due 86 ms after the pass end, so 80 ms after it the call sleeps the 6
    // ms left: 6000 µs.
    AdvanceClockMsTo(passEnd + 80);
    poll.MainTimerTimer();
    EXPECT_EQ(poll.NextCallDelay(), microseconds(6000)) << "until the pass is due";
    driver.Unplug();
    Tick();
    // With the link down there is again nothing to do, so the idle interval.
    EXPECT_EQ(poll.NextCallDelay(), PollCycle::IdleCheckInterval) << "link down";
}

TEST_F(PollCycleTest, MaxStartsTheNextPassAtTheNextCall) {
    // With MaxReadFreq left as it is, the third call sends slot 0 again and starts the next pass
    // without a pause.
    SetRegisters({1, 2});
    Connect();
    Ticks(2);
    EXPECT_EQ(driver.WriteCount(), 2u);
    Tick();
    EXPECT_EQ(driver.WriteCount(), 3u);
}

TEST_F(PollCycleTest, APassIsDueAtOnceAcrossTheFullHour) {
    SetRegisters({1});
    // Index 4 allows one pass a minute; the clock is set 100 ms before a full hour.
    poll.MaxReadFreq = 4; // 1 / min
    clock.SetTimeOfDay(10, 59, 59, 900);
    Connect();
    Tick();
    ASSERT_EQ(driver.WriteCount(), 1u);
    // The pass ended within the last second of the hour.
    ASSERT_GT(poll.LastPassEnd, 3'599'000u);
    Tick(200 * Ms); // ClockMs starts again at 0: the unsigned difference is huge
    EXPECT_LT(ClockMs(), 1000u);
    // Now minus LastPassEnd in unsigned arithmetic, such as 100 - 3,599,950, wraps to about 4.29
    // billion, far beyond 60000, so the pass is due at once rather than after an hour's wait.
    EXPECT_EQ(driver.WriteCount(), 2u);
}

TEST_F(PollCycleTest, ASilentSlaveIsHeldWhileTheOthersArePolledAndCostsOneTimeOutPerRequest) {
    // Slave 7 sits between two answering slaves and never replies.
    SetRegisters({1, 7, 3});
    slaves.silent = {7};
    Connect();
    // One second of fake time; the loop ends because reads and pauses move the fake clock on.
    const int64_t start = clock.MonotonicUs();
    while (clock.MonotonicUs() - start < 1000 * Ms)
        Tick();
    const auto writes = driver.Writes();
    std::vector<int64_t> silentAt;
    for (size_t i = 0; i < writes.size(); ++i) {
        if (writes[i].bytes[0] != 7) continue;
        silentAt.push_back(writes[i].atUs);
        // The line is not kept waiting after the time-out: the next request
        // goes out after the gap and the timer's pause, not after a settle.
        if (i + 1 < writes.size()) {
            // After slave 7's 20 ms time-out the next request waits at most the gap plus the
            // timer's 1 ms pause.
            EXPECT_LE(writes[i + 1].atUs - writes[i].atUs,
                      20 * Ms + InterFrameGapUs(115200) + 1 * Ms);
        }
    }
    // At least three requests to slave 7, each at least the read time-out plus the first
    // late-reply window after the one before: the slave is held that long so a late answer cannot
    // meet a new request.
    ASSERT_GE(silentAt.size(), 3u);
    // Asked again only once a late reply could no longer come.
    for (size_t i = 1; i < silentAt.size(); ++i)
        EXPECT_GE(silentAt[i] - silentAt[i - 1], 20 * Ms + LateReplyGuard::FirstLateWindowUs);
    // Each request to slave 7 is charged one time-out, and the answering slaves none.
    EXPECT_EQ(Slot(1).TimeoutCount, silentAt.size());
    EXPECT_EQ(Slot(0).TimeoutCount, 0u);
    EXPECT_EQ(Slot(2).TimeoutCount, 0u);
    EXPECT_FLOAT_EQ(Slot(2).Value, ModbusSlaveModel::ValueOf(3, 20));
    // More than ten requests to the others for each request to the silent slave.
    EXPECT_GT(writes.size(), 10 * silentAt.size()) << "the others were polled meanwhile";
}

TEST_F(PollCycleTest, WhileEverySlaveIsHeldNothingIsSentAndTheCallsSleep) {
    // A single register on a silent slave: while it is held there is nothing to send.
    SetRegisters({7});
    slaves.silent = {7};
    Connect();
    Tick();
    ASSERT_EQ(Slot(0).TimeoutCount, 1u);
    const int64_t sentAt = driver.Writes()[0].atUs;
    // Until the hold ends each call sleeps a positive delay no longer than the idle interval, so
    // the loop neither spins nor oversleeps the hold.
    while (driver.WriteCount() == 1) {
        Tick();
        EXPECT_LE(poll.NextCallDelay(), PollCycle::IdleCheckInterval);
        EXPECT_GT(poll.NextCallDelay(), std::chrono::microseconds(0));
    }
    // The second request comes no sooner than the time-out plus the late-reply window after the
    // first.
    EXPECT_GE(driver.Writes()[1].atUs - sentAt, 20 * Ms + LateReplyGuard::FirstLateWindowUs);
    // The count of 1 is the pass begun by the second request; the calls that passed over the held
    // register began none.
    EXPECT_EQ(poll.PassCount, 1u) << "no pass is made of skipped registers alone";
}

TEST_F(PollCycleTest, FlagsTellTheOutcomeOfTheLastRead) {
    SetRegisters({1, 7});
    slaves.silent = {7};
    Connect();
    Tick();
    EXPECT_TRUE(poll.Answered);
    EXPECT_FALSE(poll.TimedOut);
    // Function 3 for one register gives a 7-byte reply: slave, function, byte count, two data
    // bytes, two CRC bytes.
    EXPECT_EQ(poll.ExpectedLength, 7u);
    Tick();
    // The second call reads silent slave 7, which flips both flags.
    EXPECT_FALSE(poll.Answered);
    EXPECT_TRUE(poll.TimedOut);
}

TEST_F(PollCycleTest, ATimedOutLastRegisterStillEndsThePass) {
    SetRegisters({1, 7});
    slaves.silent = {7};
    // Index 3 allows one pass a second, due 985 ms after a pass ends.
    poll.MaxReadFreq = 3; // 1 / sek
    int recorded = 0;
    int charted = 0;
    poll.RecordingActive = true;
    poll.ChartRunning = true;
    poll.SetEndOfPassSteps([&](const PollClock&) { ++recorded; },
                           [&](const PollClock&) { ++charted; });
    Connect();
    // The pass ends with slot 1's time-out, and both end-of-pass steps still run once.
    Ticks(2);
    EXPECT_FALSE(poll.PassDue);
    EXPECT_EQ(recorded, 1);
    EXPECT_EQ(charted, 1);
    Ticks(5);
    EXPECT_EQ(driver.WriteCount(), 2u) << "the pause applies after a pass ending in a time-out";
}

TEST_F(PollCycleTest, EndOfPassRunsOnlyTheStepsSwitchedOn) {
    SetRegisters({1});
    int recorded = 0;
    int charted = 0;
    // The steps are given, but RecordingActive and ChartRunning are both left off.
    poll.SetEndOfPassSteps([&](const PollClock&) { ++recorded; },
                           [&](const PollClock&) { ++charted; });
    Connect();
    Tick();
    EXPECT_EQ(recorded, 0);
    EXPECT_EQ(charted, 0);
    // While the chart is stopped ChartLastTick follows the clock of each pass end, so a chart
    // started later begins from a recent reference.
    EXPECT_EQ(poll.ChartLastTick, poll.Clock.ClockMs)
        << "the chart's reference follows while it is stopped";
    poll.ChartRunning = true;
    poll.ChartLastTick = 0;
    Tick();
    EXPECT_EQ(charted, 1);
    // Once the chart runs ChartLastTick is left to its step; this step leaves it at 0.
    EXPECT_EQ(poll.ChartLastTick, 0u);
}

// Which of four slots is marked, and how many passes end within twelve calls.
struct NotPolledCase {
    const char* name;
    int marked;      // of four registers, slaves 1 to 4
    int passesEnded; // after 12 calls: four passes of three requests each
};

class NotPolledTest : public PollCycleTest, public ::testing::WithParamInterface<NotPolledCase> {};

TEST_P(NotPolledTest, AMarkedSlotIsNeverAskedAndTheOthersArePolledInFullPasses) {
    const int marked = GetParam().marked;
    SetRegisters({1, 2, 3, 4});
    MarkNotPolled({marked});
    int recorded = 0;
    poll.RecordingActive = true;
    poll.SetEndOfPassSteps([&](const PollClock&) { ++recorded; }, nullptr);
    Connect();
    Ticks(12);

    // Four passes over the three unmarked slots, in table order.
    std::vector<int> expected;
    for (int pass = 0; pass < 4; ++pass)
        for (int slot = 0; slot < 4; ++slot)
            if (slot != marked) expected.push_back(slot);
    EXPECT_EQ(RequestedSlots(), expected) << "one request per call, the marked slot passed over";
    // A marked last slot ends its pass when it is passed over, at the next call.
    EXPECT_EQ(recorded, GetParam().passesEnded);
    // Three passes after the first, whichever slot is marked.
    EXPECT_EQ(poll.PassCount, 3u) << "passes started after the first";
    for (int slot = 0; slot < 4; ++slot) {
        if (slot == marked) {
            // A marked slot keeps an empty value text and no time-out.
            EXPECT_TRUE(Slot(slot).ValueText.empty());
            EXPECT_EQ(Slot(slot).TimeoutCount, 0u) << "a slot never asked is charged nothing";
        } else {
            EXPECT_FLOAT_EQ(Slot(slot).Value, ModbusSlaveModel::ValueOf(slot + 1, 10 * slot))
                << slot;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Slots, NotPolledTest,
                         ::testing::Values(NotPolledCase{"First", 0, 4},
                                           NotPolledCase{"Middle", 1, 4},
                                           NotPolledCase{"Last", 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PollCycleTest, WithEverySlotMarkedNothingIsSentNoPassIsCountedAndTheCallsSleep) {
    SetRegisters({1, 2, 3});
    MarkNotPolled({0, 1, 2});
    int recorded = 0;
    poll.RecordingActive = true;
    poll.SetEndOfPassSteps([&](const PollClock&) { ++recorded; }, nullptr);
    Connect();
    for (int i = 0; i < 50; ++i) {
        Tick();
        // Each call finds nothing to send and sleeps the idle interval.
        EXPECT_EQ(poll.NextCallDelay(), PollCycle::IdleCheckInterval);
    }
    EXPECT_EQ(driver.WriteCount(), 0u);
    EXPECT_EQ(poll.PassCount, 0u);
    EXPECT_EQ(recorded, 0);

    MarkNotPolled({1}, false); // the list mended
    Tick();
    // The cleared mark on slot 1 is taken up by the very next call.
    EXPECT_EQ(RequestedSlots(), std::vector<int>{1});
    EXPECT_FLOAT_EQ(Slot(1).Value, ModbusSlaveModel::ValueOf(2, 10));
}

TEST_F(PollCycleTest, AHeldSlaveIsAskedAgainThroughItsPolledSlotOnly) {
    // Slave 7 owns slots 1 and 2; slot 2 is marked, so slot 1 is the slave's only polled slot.
    SetRegisters({1, 7, 7});
    MarkNotPolled({2}); // the slave's next slot after the one that timed out
    slaves.silent = {7};
    Connect();
    Ticks(2);
    // Slot 1 times out, and slave 7 is held.
    ASSERT_EQ(Slot(1).TimeoutCount, 1u);
    slaves.silent.clear();
    // Within 500 ms of fake time the hold ends and slot 1 is read again; the good reply clears its
    // TimeoutCount.
    const int64_t start = clock.MonotonicUs();
    while (Slot(1).TimeoutCount != 0 && clock.MonotonicUs() - start < 500 * Ms)
        Tick();
    EXPECT_EQ(Slot(1).TimeoutCount, 0u) << "the slave is polled again once its hold ends";
    EXPECT_FLOAT_EQ(Slot(1).Value, ModbusSlaveModel::ValueOf(7, 10));
    // Slot 2 is never asked, not even for the slave whose hold ended.
    for (int slot : RequestedSlots())
        EXPECT_NE(slot, 2);
}

TEST_F(PollCycleTest, AReplyToASlotMarkedMeanwhileIsNotStoredInIt) {
    SetRegisters({1, 2});
    Connect();
    // The responder runs after the request is written and before the reply is read, so marking
    // slot 0 here falls between the two.
    driver.SetResponder([this](const ByteVector& request) {
        MarkNotPolled({0});
        return slaves(request);
    });
    Tick();
    // The reply to a slot marked meanwhile is dropped: no value is stored and no time-out is
    // charged.
    EXPECT_TRUE(Slot(0).ValueText.empty());
    EXPECT_EQ(Slot(0).TimeoutCount, 0u);
}

TEST_F(PollCycleTest, PositionWrapsWhenTheTableShrinks) {
    SetRegisters({1, 2, 3});
    Connect();
    Ticks(3);
    ASSERT_EQ(poll.Position, 2u);
    SetRegisters({1});
    Tick();
    EXPECT_EQ(poll.Position, 0u);
    EXPECT_EQ(RequestedSlots().back(), 0);
}

TEST_F(PollCycleTest, AReplyToARegisterRebuiltMeanwhileIsNotStoredInIt) {
    SetRegisters({1, 2});
    Connect();
    // Rebuild between the request going out and the reply being read.
    driver.SetResponder([this](const ByteVector& request) {
        std::lock_guard guard(table.Lock);
        // Moving register 0 to address 99 between request and reply means the reply no longer
        // matches it, so nothing is stored or charged.
        table.Registers[0].Address = 99;
        return slaves(request);
    });
    Tick();
    EXPECT_TRUE(Slot(0).ValueText.empty());
    EXPECT_EQ(Slot(0).TimeoutCount, 0u);
}

TEST_F(PollCycleTest, ADecodingChangeMeanwhileStillTakesTheReply) {
    SetRegisters({1});
    Connect();
    driver.SetResponder([this](const ByteVector& request) {
        std::lock_guard guard(table.Lock);
        // Only the decimal places change; the reply still belongs to the register, and its 100 is
        // shown as "10.0".
        table.Registers[0].Decp = 1;
        return slaves(request);
    });
    Tick();
    EXPECT_EQ(Slot(0).ValueText, "10.0");
}

struct BadReply {
    const char* name;
    ByteVector frame; // answer to slave 1, function 3, one register
};

class BadReplyTest : public PollCycleTest, public ::testing::WithParamInterface<BadReply> {};

TEST_P(BadReplyTest, KeepsTheValueResetsTheCountAndShowsErr) {
    SetRegisters({1});
    poll.SetPreviewSink(&preview);
    Connect();
    Tick();
    // The first good read shows the slave's 100.
    ASSERT_EQ(Slot(0).ValueText, "100");
    {
        std::lock_guard guard(table.Lock);
        // Three time-outs are set so that the reset to 0 shows.
        table.Registers[0].TimeoutCount = 3;
    }
    const ByteVector frame = GetParam().frame;
    driver.SetResponder([frame](const ByteVector&) {
        return FakeSerialDriver::Reply{frame, 2000};
    });
    preview.Take();
    Tick();
    // A malformed reply keeps the old value but resets the time-out count, because the slave did
    // answer; Answered is set as well.
    EXPECT_EQ(Slot(0).ValueText, "100");
    EXPECT_EQ(Slot(0).TimeoutCount, 0u);
    EXPECT_TRUE(poll.Answered);
    const auto lines = preview.Take();
    // Two preview lines: the request's Tx line and the bad reply's RxBad line ending in " (ERR)".
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].first, PreviewLineKind::RxBad);
    EXPECT_TRUE(lines[1].second.ends_with(" (ERR)")) << lines[1].second;
}

// Flips the low bit of the last CRC byte, so that only the CRC check fails.
ByteVector SpoiledCrc() {
    ByteVector f = ModbusReply(1, 3, {0x00, 0x07});
    f.back() ^= 0x01;
    return f;
}

// WrongByteCount claims 4 data bytes but carries 2, with a CRC computed over those bytes, so only
// the count is wrong.
INSTANTIATE_TEST_SUITE_P(Replies, BadReplyTest,
                         ::testing::Values(BadReply{"WrongCrc", SpoiledCrc()},
                                           BadReply{"WrongByteCount",
                                                    WithModbusCrc({0x01, 0x03, 0x04, 0x00, 0x07})}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PollCycleTest, AnExceptionReplyEndsTheReadAsATimeOutWithoutHoldingTheSlave) {
    SetRegisters({1});
    Connect();
    driver.SetResponder([](const ByteVector&) {
        // Slave 1 answers each request with exception 2.
        return FakeSerialDriver::Reply{WithModbusCrc({0x01, 0x83, 0x02}), 2000};
    });
    Tick();
    // An exception reply counts as a time-out and is charged to the slot.
    EXPECT_TRUE(poll.TimedOut);
    EXPECT_EQ(Slot(0).TimeoutCount, 1u);
    Tick();
    // Yet the slave did answer, so it is not held and the next call sends at once.
    EXPECT_EQ(driver.WriteCount(), 2u) << "the slave answered: it is asked again at once";
}

struct ForeignFrame {
    const char* name;
    ByteVector frame; // comes before the answer to slave 1, function 3, one register at 0
};

class ForeignFrameTest : public PollCycleTest,
                         public ::testing::WithParamInterface<ForeignFrame> {};

// A whole frame that answers another request is a late reply: it is shown as
// such and the read goes on for the real answer.
TEST_P(ForeignFrameTest, IsSetAsideAndTheReadGoesOnForTheAnswer) {
    // Each foreign frame is placed before the awaited reply within the same read.
    SetRegisters({1});
    poll.SetPreviewSink(&preview);
    Connect();
    const ByteVector foreign = GetParam().frame;
    driver.SetResponder([this, foreign](const ByteVector& request) {
        FakeSerialDriver::Reply reply = slaves(request);
        reply.bytes.insert(reply.bytes.begin(), foreign.begin(), foreign.end());
        return reply;
    });
    Tick();
    // The real answer is still found after the foreign frame and stored; the preview shows Tx,
    // RxLate, then RxValid.
    EXPECT_TRUE(poll.Answered);
    EXPECT_EQ(Slot(0).ValueText, "100");
    const auto lines = preview.Take();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].first, PreviewLineKind::RxLate);
    EXPECT_EQ(lines[2].first, PreviewLineKind::RxValid);

    // Alone, it leaves the read without its answer.
    driver.SetResponder([foreign](const ByteVector&) {
        return FakeSerialDriver::Reply{foreign, 2000};
    });
    Tick(200 * Ms);
    EXPECT_TRUE(poll.TimedOut);
    EXPECT_EQ(Slot(0).TimeoutCount, 1u);
    EXPECT_EQ(Slot(0).ValueText, "100");
}

// Each foreign frame differs from the awaited answer in one point: the slave, the function, the
// length, or being another slave's exception.
INSTANTIATE_TEST_SUITE_P(
    Frames, ForeignFrameTest,
    ::testing::Values(ForeignFrame{"OtherSlave", ModbusReply(2, 3, {0x00, 0x07})},
                      ForeignFrame{"OtherFunction", ModbusReply(1, 4, {0x00, 0x07})},
                      ForeignFrame{"TwoRegisters", ModbusReply(1, 3, {0x00, 0x07, 0x00, 0x08})},
                      ForeignFrame{"ExceptionOfAnotherSlave", WithModbusCrc({0x05, 0x83, 0x02})}),
    [](const auto& info) { return info.param.name; });

// A reply whole before the request could have crossed the wire was on its way
// before it: the late answer to an earlier request of the same register.
TEST_F(PollCycleTest, AReplyCompleteSoonerThanTheWireAllowsIsNotTheAnswer) {
    SetRegisters({1});
    poll.SetPreviewSink(&preview);
    Connect();
    driver.SetResponder([this](const ByteVector& request) {
        // Another reply of the register, 0x0F0F, is queued to be whole 100 µs after the request
        // starts, far sooner than the request's own 8 bytes take on the wire.
        driver.QueueIncoming(ModbusReply(1, 3, {0x0F, 0x0F}), clock.MonotonicUs() + 100);
        return slaves(request);
    });
    Tick();
    // The queued frame is shown as late, and the real answer's 100 is stored.
    EXPECT_EQ(Slot(0).ValueText, "100");
    const auto lines = preview.Take();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].first, PreviewLineKind::RxLate);
    EXPECT_EQ(lines[2].first, PreviewLineKind::RxValid);
}

// The same rule at its edges, on the line's clock at 115200 baud: a reply of
// 7 bytes is the answer only once the request's 8 bytes and its own 7 could
// have crossed the wire since the request went out. One whole sooner, even
// after its own bytes' time, was on its way before the request.
struct WireCase {
    const char* name;
    int64_t lastByteUs; // after the request's start: when the earlier reply is whole
    bool answer;        // taken as the answer (it could have crossed the wire)
};

class WireTimeTest : public PollCycleTest, public ::testing::WithParamInterface<WireCase> {};

TEST_P(WireTimeTest, AReplyIsTheAnswerOnlyOnceRequestAndReplyCouldHaveCrossedTheWire) {
    const WireCase& c = GetParam();
    SetRegisters({1});
    poll.SetPreviewSink(&preview);
    Connect();
    // byteUs is one byte's wire time at 115200 baud.
    const int64_t byteUs = WireTimeUs(1, 115200);
    // The earlier reply's first byte is queued at lastByteUs - 6 * byteUs, with one byte every
    // byteUs, so its seventh and last byte arrives lastByteUs after the request starts.
    driver.SetResponder([&](const ByteVector& request) {
        // An earlier reply of the register, 0x0F0F, whole at `lastByteUs`.
        driver.QueueIncoming(ModbusReply(1, 3, {0x0F, 0x0F}),
                             clock.MonotonicUs() + c.lastByteUs - 6 * byteUs, byteUs);
        return slaves(request);
    });
    Tick();
    // 0x0F0F is 3855, shown only when the earlier frame is taken as the answer; otherwise the
    // slave's own 100 is shown.
    EXPECT_EQ(Slot(0).ValueText, c.answer ? "3855" : "100");
    const auto lines = preview.Take();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1].first, c.answer ? PreviewLineKind::RxValid : PreviewLineKind::RxLate);
}

// The three edges are 50 µs before the reply's own 7 bytes' time, halfway between 7 and 15 bytes'
// time, and 50 µs past the 15 bytes of request and reply.
INSTANTIATE_TEST_SUITE_P(
    Edges, WireTimeTest,
    ::testing::Values(WireCase{"BeforeItsOwnBytesTime", WireTimeUs(7, 115200) - 50, false},
                      WireCase{"AfterItsOwnBytesTimeBeforeTheRequests",
                               (WireTimeUs(7, 115200) + WireTimeUs(15, 115200)) / 2, false},
                      WireCase{"AfterRequestAndReply", WireTimeUs(15, 115200) + 50, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct LateCase {
    const char* name;
    int every;      // every n-th reply of slave 1 is late
    int64_t lateMs; // by this much after its request has left the wire
};

// Slave 1 answers late (its registers hold 100, 110, 120), slave 2 in time
// (230, 240), slave 9 not at all; register time-out 5 (a 20 ms read).
class LateSlaveTest : public PollCycleTest, public ::testing::WithParamInterface<LateCase> {
protected:
    struct LateReply {
        // sentUs is when the request went out; arrivesUs adds the delay and 2 ms of wire time.
        int64_t sentUs;
        int64_t arrivesUs;
    };
    std::vector<LateReply> lateReplies;
    // Counts slave 1's replies so that every n-th one can be delayed.
    int slaveOneReplies = 0;

    void SetUp() override {
        PollCycleTest::SetUp();
        driver.SetResponder([this](const ByteVector& request) {
            FakeSerialDriver::Reply reply = slaves(request);
            // Every `every`-th reply of slave 1 is delayed by lateMs, and its send and arrival
            // times are kept.
            if (request[0] == 1 && ++slaveOneReplies % GetParam().every == 0) {
                reply.delayUs = GetParam().lateMs * Ms;
                lateReplies.push_back(
                    {clock.MonotonicUs(), clock.MonotonicUs() + reply.delayUs + 2 * Ms});
            }
            return reply;
        });
        // Slots 0 to 2 belong to slave 1, slots 3 and 4 to slave 2, and slot 5 to the silent slave
        // 9.
        SetRegisters({1, 1, 1, 2, 2, 9});
        slaves.silent = {9};
        poll.SetPreviewSink(&preview);
    }
};

TEST_P(LateSlaveTest, NoValueIsCreditedToAnotherRegisterAndTheOthersGoOn) {
    Connect();
    int wrong = 0;
    std::vector<std::string> lateLines;
    const int64_t start = clock.MonotonicUs();
    while (clock.MonotonicUs() - start < 3000 * Ms) {
        Tick();
        for (int slot = 0; slot < 6; ++slot) {
            // After each call, each slot with a value must hold its own slave's value at its own
            // address; a late reply credited to another register would show as a mismatch.
            const RegisterDefinition reg = Slot(slot);
            if (!reg.ValueText.empty() &&
                reg.Value != ModbusSlaveModel::ValueOf(reg.Slave, reg.Address))
                ++wrong;
        }
        for (const auto& [kind, text] : preview.Take())
            if (kind == PreviewLineKind::RxLate) lateLines.push_back(text);
    }
    EXPECT_EQ(wrong, 0);
    ASSERT_GE(lateReplies.size(), 5u);
    // Those that do not collide with another reply on the line are seen, and
    // told from the request they answer: 2 ms of wire time more, and up to
    // one idle interval before a reply waiting between reads is taken.
    ASSERT_FALSE(lateLines.empty());
    for (const std::string& line : lateLines) {
        // Only slave 1's slots, named R0 to R2, get late lines.
        EXPECT_TRUE(line.starts_with("R0 ") || line.starts_with("R1 ") || line.starts_with("R2 "))
            << line;
        const size_t at = line.find("(LATE ");
        ASSERT_NE(at, std::string::npos) << line;
        // The number after "(LATE " is the lateness in milliseconds.
        const int64_t ms = std::stoll(line.substr(at + 6));
        // At least lateMs plus the 2 ms of wire time, and at most one idle interval more, plus 1.
        EXPECT_GE(ms, GetParam().lateMs + 2) << line;
        EXPECT_LE(ms, GetParam().lateMs + 2 + PollCycle::IdleCheckInterval.count() / 1000 + 1)
            << line;
    }

    const auto writes = driver.Writes();
    std::set<int> lateSlotsAsked;
    // Each late reply is checked against the writes made while it was on its way. Skipped are
    // replies later than the first late window that were sent before any late reply had arrived,
    // since the lateness was not yet known then.
    for (const LateReply& late : lateReplies) {
        // Later than a first late reply is waited for: known only once one came.
        if (late.arrivesUs - late.sentUs > 20 * Ms + LateReplyGuard::FirstLateWindowUs &&
            late.sentUs < lateReplies.front().arrivesUs)
            continue;
        int othersAsked = 0;
        for (const auto& w : writes) {
            // Only writes strictly between the late reply's sending and its arrival count.
            if (w.atUs <= late.sentUs || w.atUs >= late.arrivesUs) continue;
            EXPECT_NE(w.bytes[0], 1) << "slave 1 asked while its late reply was on its way";
            othersAsked += w.bytes[0] == 2;
        }
        // Replies arriving within the last 100 ms of the run are left out of the slave 2 check, as
        // there may have been no time to ask it.
        if (late.arrivesUs < clock.MonotonicUs() - 100 * Ms) {
            EXPECT_GT(othersAsked, 0) << "slave 2 waits for nobody";
        }
    }
    // Byte 3, the low address byte, gives slave 1's slot: addresses 0, 10 and 20 are slots 0, 1
    // and 2.
    for (const auto& w : writes)
        if (w.bytes[0] == 1) lateSlotsAsked.insert(w.bytes[3] / 10);
    EXPECT_EQ(lateSlotsAsked, (std::set<int>{0, 1, 2}))
        << "held again and again, all registers get their turn";
    // Slave 2 is never charged a time-out, however late slave 1 runs.
    EXPECT_EQ(Slot(3).TimeoutCount, 0u);
    EXPECT_EQ(Slot(4).TimeoutCount, 0u);
}

// With every at 1 each reply of slave 1 is late; with 10 every tenth is.
INSTANTIATE_TEST_SUITE_P(Lateness, LateSlaveTest,
                         ::testing::Values(LateCase{"Every40", 1, 40}, LateCase{"Every60", 1, 60},
                                           LateCase{"Every100", 1, 100},
                                           LateCase{"Tenth45", 10, 45},
                                           LateCase{"Tenth100", 10, 100},
                                           LateCase{"Every400", 1, 400}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PollCycleTest, ARegisterTellsHowLateItsLastLateReplyCameUntilOneComesInTime) {
    SetRegisters({1});
    Connect();
    bool late = true;
    driver.SetResponder([&](const ByteVector& request) {
        FakeSerialDriver::Reply reply = slaves(request);
        // Each reply comes 50 ms late while late is true.
        if (late) reply.delayUs = 50 * Ms;
        return reply;
    });
    Tick();
    while (Slot(0).LateReplyMs == 0 && clock.MonotonicUs() < 1'001'000 * Ms)
        Tick();
    // 50 ms of delay plus 2 ms of wire time gives 52; 20 is the read time-out the reply missed.
    EXPECT_EQ(Slot(0).LateReplyMs, 52u);
    EXPECT_EQ(Slot(0).LateTimeoutMs, 20u);
    const auto writes = driver.Writes();
    ASSERT_EQ(writes.size(), 2u) << "asked again once the late reply had come";
    // The second request waits for the late reply's arrival plus the gap, not just for the
    // time-out.
    EXPECT_GE(writes[1].atUs - writes[0].atUs, 52 * Ms + InterFrameGapUs(115200));
    EXPECT_TRUE(Slot(0).ValueText.empty()) << "a late reply is never a value";
    late = false;
    while (Slot(0).ValueText.empty())
        Tick();
    // The first reply in time clears LateReplyMs.
    EXPECT_EQ(Slot(0).LateReplyMs, 0u);
    EXPECT_EQ(Slot(0).ValueText, "100");
}

TEST_F(PollCycleTest, ExtraBytesOfALongReplyAreDrainedBeforeTheNextRequest) {
    SetRegisters({1, 2});
    Connect();
    driver.SetResponder([this](const ByteVector& request) {
        FakeSerialDriver::Reply reply = slaves(request);
        // Five extra bytes after slave 1's reply that begin like a reply of slave 2.
        if (request[0] == 1) reply.bytes.insert(reply.bytes.end(), {0x02, 0x03, 0x02, 0xEE, 0xEE});
        return reply;
    });
    Ticks(2);
    // Slot 1's read gets slave 2's own value, so the extra bytes did not reach it.
    EXPECT_FLOAT_EQ(Slot(1).Value, ModbusSlaveModel::ValueOf(2, 10));
}

struct GapCase {
    uint32_t baud;
    int index;
    int64_t pauseUs; // the timer's pause before the next call
};

class InterFrameGapTest : public PollCycleTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(InterFrameGapTest, NextRequestWaitsForTheGapAndNoLonger) {
    SetRegisters({1, 2});
    link.SelectBaudRate(GetParam().index);
    Connect();
    Tick();
    // replyEnd is the fake clock once the first reply has been read.
    const int64_t replyEnd = clock.MonotonicUs();
    Tick(GetParam().pauseUs);
    const auto writes = driver.Writes();
    ASSERT_EQ(writes.size(), 2u);
    const int64_t gap = InterFrameGapUs(GetParam().baud);
    // The second request goes out at the later of the gap and the pause after the reply. At 9600
    // baud a 1000 µs pause gives 4011 µs and a 6000 µs pause gives 6000 µs; at 57600 baud a 3000
    // µs pause gives 3000 µs.
    EXPECT_EQ(writes[1].atUs - replyEnd, std::max(gap, GetParam().pauseUs));
}

INSTANTIATE_TEST_SUITE_P(Bauds, InterFrameGapTest,
                         ::testing::Values(GapCase{9600, 0, 1000}, GapCase{19200, 1, 1000},
                                           GapCase{38400, 2, 1000}, GapCase{115200, 4, 1000},
                                           GapCase{9600, 0, 6000}, GapCase{57600, 3, 3000}),
                         [](const auto& info) {
                             return std::to_string(info.param.baud) + "BaudAfter" +
                                    std::to_string(info.param.pauseUs) + "us";
                         });

// Up to 19200 baud the gap is 3.5 characters of 11 bits, rounded up to whole microseconds: 38.5 /
// 9600 s is 4010.4 µs, so 4011; 38.5 / 19200 s is 2005.2 µs, so 2006. Above 19200 it is 1750 µs.
TEST(InterFrameGap, ElevenBitCharactersUpTo19200AndFixedAbove) {
    EXPECT_EQ(InterFrameGapUs(9600), 4011u);
    EXPECT_EQ(InterFrameGapUs(19200), 2006u);
    EXPECT_EQ(InterFrameGapUs(38400), 1750u);
    EXPECT_EQ(InterFrameGapUs(115200), 1750u);
}

TEST_F(PollCycleTest, AFailedReadIsReadAgainWithoutSending) {
    SetRegisters({1, 2});
    Connect();
    Tick();
    // The next read fails once.
    driver.FailReads(1);
    Tick(5 * Ms); // sends slot 1 (gap long over); its read fails
    // A failed read concludes nothing: neither answered nor timed out.
    EXPECT_FALSE(poll.Answered);
    EXPECT_FALSE(poll.TimedOut);
    Tick();
    // The following call reads again for the same request and writes nothing.
    EXPECT_EQ(driver.WriteCount(), 2u);
    EXPECT_TRUE(poll.Answered);
    EXPECT_FLOAT_EQ(Slot(1).Value, ModbusSlaveModel::ValueOf(2, 10));
}

TEST_F(PollCycleTest, ACancelledReadChargesNothingAndIsAskedAgain) {
    SetRegisters({1, 2});
    Connect();
    Tick();
    driver.SetResponder([this](const ByteVector&) {
        driver.CancelReads(true); // the timer is being stopped while the reply is awaited
        return FakeSerialDriver::Reply{};
    });
    Tick();
    // A cancelled read is not charged.
    EXPECT_EQ(Slot(1).TimeoutCount, 0u);
    driver.CancelReads(false);
    driver.SetResponder([this](const ByteVector& request) { return slaves(request); });
    Tick();
    // Slot 1 is asked again rather than passed over.
    EXPECT_EQ(RequestedSlots(), (std::vector<int>{0, 1, 1}));
    EXPECT_FLOAT_EQ(Slot(1).Value, ModbusSlaveModel::ValueOf(2, 10));
}

TEST_F(PollCycleTest, AfterTheLinkBrokeTheFirstCallOfTheNewRunSends) {
    SetRegisters({1, 2});
    Connect();
    Tick();
    driver.FailReads(1);
    Tick(5 * Ms); // slot 1 sent, its read fails: nothing concluded
    driver.Unplug();
    Tick();
    driver.Replug();
    link.Open("FT232R USB UART");
    Tick();
    // The open question goes with the link; the new run's first call sends slot 1 afresh without
    // charging it.
    EXPECT_EQ(RequestedSlots(), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(Slot(1).TimeoutCount, 0u);
}

TEST_F(PollCycleTest, AQuestionLeftOpenWhenTheListEmptiesIsAskedAgain) {
    SetRegisters({1, 2});
    Connect();
    Tick();
    driver.FailReads(1);
    Tick(5 * Ms); // slot 1 sent, its read fails
    SetRegisters({});
    Tick();
    SetRegisters({1, 2});
    Tick();
    // Slot 1, left open while the list was empty, is asked again once the list is back and is
    // answered.
    EXPECT_EQ(RequestedSlots(), (std::vector<int>{0, 1, 1}));
    EXPECT_TRUE(poll.Answered);
}

TEST_F(PollCycleTest, PreviewLinesOnlyWhileActive) {
    SetRegisters({1, 7});
    poll.SetPreviewSink(&preview);
    // Lines are built only while the sink is active.
    preview.active = false;
    Connect();
    Ticks(2);
    EXPECT_TRUE(preview.Take().empty());
    preview.active = true;
    slaves.silent = {7};
    Ticks(2);
    const auto lines = preview.Take();
    ASSERT_EQ(lines.size(), 4u);
    // Request and reply of slot 0 in hexadecimal, each byte followed by a space; 0x64 is the 100
    // the slave holds.
    EXPECT_EQ(lines[0],
              std::pair(PreviewLineKind::Tx, std::string("R0 Tx:01 03 00 00 00 01 84 0A ")));
    EXPECT_EQ(lines[1],
              std::pair(PreviewLineKind::RxValid, std::string("R0 Rx:01 03 02 00 64 B9 AF ")));
    EXPECT_EQ(lines[2].first, PreviewLineKind::Tx);
    // The silent slave gives a Timeout line for slot 1.
    EXPECT_EQ(lines[3], std::pair(PreviewLineKind::Timeout, std::string("R1 Rx: Timeout")));
}

TEST(PreviewLines, FormatsOfTheThreeLines) {
    std::string line;
    const uint8_t request[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A};
    // The name is kept as given, trailing spaces included, and followed by " Tx:" and the bytes.
    BuildTxLine(line, "Register A       ", request, sizeof request);
    EXPECT_EQ(line, "Register A        Tx:01 03 00 00 00 01 84 0A ");
    const uint8_t reply[] = {0x01, 0x03, 0x02, 0x01, 0x2C, 0xB8, 0x09};
    BuildRxLine(line, "A", reply, sizeof reply, false);
    EXPECT_EQ(line, "A Rx:01 03 02 01 2C B8 09 ");
    BuildRxLine(line, "A", reply, sizeof reply, true);
    // A bad reply adds "  (ERR)" after the last byte's trailing space.
    EXPECT_EQ(line, "A Rx:01 03 02 01 2C B8 09   (ERR)");
    BuildTimeoutLine(line, "A");
    EXPECT_EQ(line, "A Rx: Timeout");
}

TEST_F(PollCycleTest, RateDisplayCountsPassesPerSecondAndRestarts) {
    poll.PassCount = 7;
    // The display shows the passes counted since its last call and resets the count.
    EXPECT_EQ(poll.FreqMesTimerTimer(), "data/sec: 7");
    EXPECT_EQ(poll.PassCount, 0u);
    EXPECT_EQ(poll.FreqMesTimerTimer(), "data/sec: 0");
    poll.PassCount = 7;
    // With a 2000 ms interval, 7 passes give 7 × 1000 / 2000 = 3.5, shown as 3.
    EXPECT_EQ(poll.FreqMesTimerTimer(2000), "data/sec: 3");
}

// ---- Stale values --------------------------------------------------------------------------

TEST_F(PollCycleTest, AValueIsStaleFromItsFirstFailedReadUntilItsNextGoodOne) {
    SetRegisters({1});
    Connect();
    Tick();
    ASSERT_FALSE(Slot(0).Stale);
    const int64_t readAt = clock.MonotonicUs();
    // LastGoodUs is the fake clock at the good read.
    EXPECT_EQ(Slot(0).LastGoodUs, readAt);

    slaves.silent = {1};
    Tick();
    EXPECT_TRUE(Slot(0).Stale) << "at the first time-out, not the fifth";
    EXPECT_EQ(Slot(0).TimeoutCount, 1u);
    EXPECT_EQ(Slot(0).LastGoodUs, readAt) << "kept: its age is told from it";

    slaves.silent.clear();
    const size_t asked = driver.WriteCount();
    while (driver.WriteCount() == asked) {
        // It stays stale while its slave is held.
        EXPECT_TRUE(Slot(0).Stale) << "while its slave is held";
        Tick();
    }
    EXPECT_FALSE(Slot(0).Stale);
    // A good read clears Stale and stamps LastGoodUs anew.
    EXPECT_EQ(Slot(0).LastGoodUs, clock.MonotonicUs());
}

struct StaleCase {
    const char* name;
    std::function<FakeSerialDriver::Reply(const ByteVector&)> slave7; // its reply to a request
    bool askedStale;  // the register whose read it was
    bool othersStale; // the slave's other registers
};

class StaleAfterRead : public PollCycleTest, public ::testing::WithParamInterface<StaleCase> {};

// Five registers of slave 7, then one of slave 1; slave 7 answers its next read so.
TEST_P(StaleAfterRead, TheSlaveOfARequestWithoutAUsableReplyGoesStaleAtOnce) {
    const StaleCase& c = GetParam();
    SetRegisters({7, 7, 7, 7, 7, 1});
    Connect();
    // Six calls read each register once, so all start fresh.
    Ticks(6);
    for (int slot = 0; slot < 6; ++slot)
        ASSERT_FALSE(Slot(slot).Stale) << slot;
    driver.SetResponder([this, &c](const ByteVector& request) {
        // Only slave 7 answers in the chosen way.
        return request[0] == 7 ? c.slave7(request) : slaves(request);
    });
    Tick(); // slot 0
    // A time-out or a bad CRC makes the asked slot and all of slave 7's other slots stale. An
    // exception reply makes only the asked slot stale. A good reply makes none stale.
    EXPECT_EQ(Slot(0).Stale, c.askedStale);
    for (int slot = 1; slot < 5; ++slot) {
        EXPECT_EQ(Slot(slot).Stale, c.othersStale) << slot;
        EXPECT_EQ(Slot(slot).TimeoutCount, 0u) << "the misses stay counted per read";
    }
    EXPECT_FALSE(Slot(5).Stale) << "another slave";
}

// An empty reply: nothing arrives.
FakeSerialDriver::Reply Silent(const ByteVector&) {
    return {};
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, StaleAfterRead,
    ::testing::Values(
        StaleCase{"TimeOut", Silent, true, true},
        StaleCase{"BadCrc",
                  [](const ByteVector&) {
                      ByteVector f = ModbusReply(7, 3, {0x00, 0x07});
                      f.back() ^= 0x01;
                      return FakeSerialDriver::Reply{f, 2000};
                  },
                  true, true},
        StaleCase{"ExceptionReply",
                  [](const ByteVector&) {
                      return FakeSerialDriver::Reply{WithModbusCrc({0x07, 0x83, 0x02}), 2000};
                  },
                  true, false},
        StaleCase{"GoodReply", [](const ByteVector& r) { return ModbusSlaveModel{}(r); }, false,
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PollCycleTest, EveryValueIsStaleOnceTheLinkIsGoneAndFreshAgainWhenRead) {
    SetRegisters({1, 2, 3});
    Connect();
    Ticks(3);
    const int64_t firstReadAt = Slot(0).LastGoodUs;
    driver.Unplug();
    // With the link gone every slot turns stale, its LastGoodUs is kept, and nothing is charged.
    Tick();
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_TRUE(Slot(slot).Stale) << slot;
    EXPECT_EQ(Slot(0).LastGoodUs, firstReadAt);
    EXPECT_EQ(Slot(0).TimeoutCount, 0u) << "nothing charged";

    driver.Replug();
    link.Open("FT232R USB UART");
    Tick();
    // Only the slot read since reopening is fresh again.
    EXPECT_FALSE(Slot(0).Stale) << "read again";
    EXPECT_TRUE(Slot(1).Stale) << "not yet read again";
}

} // namespace
