// SPDX-License-Identifier: GPL-3.0-or-later
// The bus statistics: the poll cycle's counts on the scripted line with a
// hand-driven clock, the timing of a pass worked out from them, the
// converter's latency as the kernel tells it, and the counts read while the
// poll thread counts.
#include "link/bus_statistics.h"
#include "link/bus_statistics_texts.h"
#include "link/bus_timing.h"
#include "link/converter_latency.h"
#include "link/serial_low_latency.h"
#include "support/scripted_poll_line.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <linux/serial.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// Multiplying by Ms turns milliseconds into the fake clock's microseconds, so 3 * Ms is 3000 µs of
// simulated time.
constexpr int64_t Ms = 1000; // the fake clock counts microseconds
// Every wire-time expectation below is worked out at this speed, and the thread test hands it to
// each ReadOutcome as well.
constexpr uint32_t Baud = 115200;
// The fake line rounds each byte's wire time up on its own.
constexpr int64_t RoundingUs = 3;

// Connect, Ticks, SetRegisters, driver, slaves, clock and poll come from ScriptedPollLine; the two
// helpers here only read the poll's counts back.
class BusStatisticsTest : public ::testing::Test, protected ScriptedPollLine {
protected:
    // Copies the poll's counts through TakeSnapshot into a fresh value, so every assertion after
    // it looks at one fixed picture.
    BusStatisticsSnapshot Snapshot() {
        BusStatisticsSnapshot s;
        poll.Statistics().TakeSnapshot(s);
        return s;
    }
    // Looks a slave up by its number rather than its position in the list; returns null when the
    // slave has no row, so callers that dereference the result rely on that slave having been
    // asked.
    static const SlaveStatistics* Of(const BusStatisticsSnapshot& s, int slave) {
        for (const SlaveStatistics& each : s.slaves)
            if (each.slave == slave) return &each;
        return nullptr;
    }
};

// ---- Each outcome of a read ----------------------------------------------

struct OutcomeCase {
    // The instantiation's name lambda returns this as the test name, so it must be a valid gtest
    // identifier.
    const char* name;
    ByteVector reply; // from slave 1 to a read of one register; empty: silence
    // Expected counters for slave 1 after its one read; in each listed case exactly one of the
    // four is 1.
    uint64_t answers, timeouts, exceptions, badReplies;
    // Expected lastFault; the fault's time of day is checked only when this is not None.
    BusFault fault;
    bool timed; // its reply time is counted
};

// Each parameter runs in a fresh fixture, so every counter starts at zero.
class OutcomeTest : public BusStatisticsTest, public ::testing::WithParamInterface<OutcomeCase> {};

// Only slave 1 gets the case's reply; slave 2 keeps the scripted answer, which shows that one
// slave's outcome never lands in the other's counters.
TEST_P(OutcomeTest, IsCountedOnceForItsSlaveWithItsTime) {
    const OutcomeCase& c = GetParam();
    // One register on each of slaves 1 and 2, so two ticks make exactly one request to each.
    SetRegisters({1, 2});
    // Copied out of the parameter so the responder lambda holds its own reply.
    const ByteVector reply = c.reply;
    constexpr int64_t delayUs = 3 * Ms;
    // request[0] is the slave address of the frame; requests to any other slave fall through to
    // the default slaves responder.
    driver.SetResponder([this, reply](const ByteVector& request) {
        if (request[0] == 1) return FakeSerialDriver::Reply{reply, delayUs};
        return slaves(request);
    });
    // The wall-clock time a fault is stamped with, checked below as 14:25.
    clock.SetTimeOfDay(14, 25, 36, 0);
    Connect();
    Ticks(2); // slave 1 once, slave 2 once

    const BusStatisticsSnapshot s = Snapshot();
    ASSERT_EQ(s.slaves.size(), 2u);
    const SlaveStatistics& one = *Of(s, 1);
    EXPECT_EQ(one.requests, 1u);
    EXPECT_EQ(one.answers, c.answers);
    EXPECT_EQ(one.timeouts, c.timeouts);
    EXPECT_EQ(one.exceptions, c.exceptions);
    EXPECT_EQ(one.badReplies, c.badReplies);
    EXPECT_EQ(one.lateReplies, 0u);
    EXPECT_EQ(one.lastFault, c.fault);
    if (c.fault != BusFault::None) {
        EXPECT_EQ(one.lastFaultAt.Hour, 14);
        EXPECT_EQ(one.lastFaultAt.Min, 25);
    }
    if (c.fault == BusFault::Exception) {
        EXPECT_EQ(one.lastExceptionCode, 2);
    }
    EXPECT_EQ(one.timedReplies, c.timed ? 1u : 0u);
    if (c.timed) {
        // From the end of the request to the end of the reply.
        const int64_t expected = delayUs + WireTimeUs(uint32_t(c.reply.size()), Baud);
        // With a single timed reply, shortest, longest and mean must all agree; RoundingUs allows
        // for the fake line rounding each byte's wire time up separately.
        EXPECT_NEAR(one.shortestReplyUs, expected, RoundingUs);
        EXPECT_EQ(one.longestReplyUs, one.shortestReplyUs);
        EXPECT_EQ(one.MeanReplyUs(), one.shortestReplyUs);
        // Turnaround leaves out the reply's wire time, so only the 3 ms delay remains.
        EXPECT_NEAR(one.shortestTurnaroundUs, delayUs, RoundingUs);
    }
    // The other slave's answer is its own.
    const SlaveStatistics& two = *Of(s, 2);
    EXPECT_EQ(two.requests, 1u);
    EXPECT_EQ(two.answers, 1u);
    EXPECT_EQ(two.lastFault, BusFault::None);
}

// Flips one bit of the reply's final byte: the length still matches a one-register read, but the
// frame no longer passes the check that the BadCrc case expects to fail.
ByteVector SpoiledCrc() {
    ByteVector f = ModbusReply(1, 3, {0x00, 0x07});
    f.back() ^= 0x01;
    return f;
}

// WrongByteCount announces 4 data bytes, carries 2 and has a valid CRC, so it counts as a bad
// reply even though its checksum is right.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, OutcomeTest,
    ::testing::Values(OutcomeCase{"Answer", ModbusReply(1, 3, {0x00, 0x07}), 1, 0, 0, 0,
                                  BusFault::None, true},
                      OutcomeCase{"Silence", {}, 0, 1, 0, 0, BusFault::Timeout, false},
                      // Taken at the read's time-out: shorter than the answer awaited.
                      OutcomeCase{"Exception", WithModbusCrc({0x01, 0x83, 0x02}), 0, 0, 1, 0,
                                  BusFault::Exception, false},
                      OutcomeCase{"BadCrc", SpoiledCrc(), 0, 0, 0, 1, BusFault::BadReply, false},
                      OutcomeCase{"WrongByteCount", WithModbusCrc({0x01, 0x03, 0x04, 0x00, 0x07}),
                                  0, 0, 0, 1, BusFault::BadReply, false}),
    [](const auto& info) { return info.param.name; });

// Slave 1 answers 40 ms after each request while the read gives up sooner, so each of its reads
// times out first and its reply then arrives late; slave 2 stays normal.
TEST_F(BusStatisticsTest, ALateReplyIsCountedForItsSlaveBesideItsTimeOut) {
    SetRegisters({1, 2});
    driver.SetResponder([this](const ByteVector& request) {
        FakeSerialDriver::Reply reply = slaves(request);
        if (request[0] == 1) reply.delayUs = 40 * Ms; // the read waits 15 ms
        return reply;
    });
    Connect();
    // Enough ticks for several timed-out requests to have their late replies come in.
    Ticks(200);
    const BusStatisticsSnapshot s = Snapshot();
    const SlaveStatistics& one = *Of(s, 1);
    EXPECT_GT(one.timeouts, 0u);
    EXPECT_EQ(one.answers, 0u) << "a late reply is never an answer";
    EXPECT_GT(one.lateReplies, 0u);
    // A late reply always belongs to a request that has already timed out, so late replies can
    // never outnumber time-outs.
    EXPECT_LE(one.lateReplies, one.timeouts);
    // Each late reply follows its request's time-out; the next request times out again.
    EXPECT_TRUE(one.lastFault == BusFault::LateReply || one.lastFault == BusFault::Timeout);
    // The lateness is measured from the request, so it is at least the 40 ms the reply was held
    // back.
    EXPECT_GE(one.lastLateMs, 40u);
    EXPECT_EQ(Of(s, 2)->lateReplies, 0u);
}

// A read the driver reports as interrupted adds nothing: no request, and no row for the slave.
TEST_F(BusStatisticsTest, ARequestCancelledByAStopIsNotCounted) {
    SetRegisters({1});
    slaves.silent = {1};
    Connect();
    // Only the next read fails, and it fails with StatusInterrupted rather than silence.
    driver.FailReads(1, StatusInterrupted);
    Ticks(1);
    const BusStatisticsSnapshot s = Snapshot();
    EXPECT_TRUE(s.slaves.empty());
}

// ---- The time of a pass ---------------------------------------------------

// The parts of a pass add up to the pass: on the scripted line nothing is
// left for a converter's delay.
TEST_F(BusStatisticsTest, APassIsRequestsRepliesGapsTurnaroundAndTimeOuts) {
    // Slave 9 never answers, so a pass also holds time-out waits besides the two answers.
    SetRegisters({1, 2, 9});
    slaves.silent = {9};
    // Every answering slave replies 2 ms after the end of the request.
    slaves.delayUs = 2 * Ms;
    Connect();
    Ticks(400);
    const BusStatisticsSnapshot s = Snapshot();
    // Splits the average pass into its parts, using only the snapshot's counts.
    const PassBudget b = ComputePassBudget(s);
    ASSERT_TRUE(b.known);
    const double passes = double(s.bus.passes);
    ASSERT_GT(passes, 10);
    const uint64_t requests = s.bus.requests;
    // The test takes every request as 8 bytes on the wire, so the per-pass figure is the total
    // wire time divided by the number of passes. Each request, answered or not, adds one
    // inter-frame gap.
    EXPECT_NEAR(b.requestWireUs, double(requests) * WireTimeUs(8, Baud) / passes, 1);
    EXPECT_NEAR(b.gapUs, double(requests) * InterFrameGapUs(Baud) / passes, 1);
    // Slaves 1 and 2 answer once a pass, each reply 7 bytes after 2 ms.
    EXPECT_NEAR(b.replyWireUs, 2.0 * WireTimeUs(7, Baud), 1);
    // Two answering slaves, each turning round in 2 ms, give 4000 µs per pass, with rounding
    // allowed for each of them.
    EXPECT_NEAR(b.turnaroundUs, 2.0 * 2 * Ms, 2 * RoundingUs);
    // The dead slave is held, so it is asked only now and then.
    const SlaveStatistics& dead = *Of(s, 9);
    EXPECT_GT(dead.timeouts, 0u);
    // Averaged over all passes, the time-out wait is above zero but below one whole 15 ms
    // time-out, because the held slave is skipped in most passes.
    EXPECT_GT(b.timeoutWaitUs, 0);
    EXPECT_LT(b.timeoutWaitUs, 15.0 * Ms);
    EXPECT_EQ(b.rateWaitUs, 0) << "Max.: no pass is held back";
    // On the scripted line the measured parts account for the whole pass, so the unexplained rest
    // stays within rounding of zero.
    EXPECT_NEAR(b.restUs, 0, 4 * RoundingUs);
    EXPECT_NEAR(b.passUs,
                b.requestWireUs + b.replyWireUs + b.gapUs + b.turnaroundUs + b.timeoutWaitUs, 12);
    // For example, a pass of 10000 µs gives 100 passes per second.
    EXPECT_NEAR(b.passesPerSecond, 1e6 / b.passUs, 1e-6);
    // The bus counts as busy only while bytes are on the wire, whether request or reply.
    EXPECT_NEAR(b.busyShare, (b.requestWireUs + b.replyWireUs) / b.passUs, 1e-9);
}

// A slower converter shows as the rest; a throttled pass rate as its own wait.
struct BudgetCase {
    const char* name;
    // Written straight into poll.MaxReadFreq; 0 is the Max case.
    int pollRate;         // item of the poll-rate box
    int64_t extraDelayUs; // on every reply beyond the slave's own 2 ms, now and then
    // When true, the rest must come to 2 × extraDelayUs, one extra delay for each of the two
    // answering slaves.
    bool restExpected;
    // When true, throttling must hold each pass back by more than 50 ms.
    bool rateWaitExpected;
};

class BudgetTest : public BusStatisticsTest, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(BudgetTest, TheRestAndTheWaitGoWhereTheyBelong) {
    const BudgetCase& c = GetParam();
    SetRegisters({1, 2});
    // Counts replies across the whole run, so the first two replies (slaves 1 and 2 in the first
    // pass) get no extra delay.
    int replies = 0;
    driver.SetResponder([this, &replies, &c](const ByteVector& request) {
        // The extra delay lands in neither turnaround nor wire time, because turnaround is taken
        // from the shortest reply, which is 2 ms. For SlowConverter, 5 ms on each of two replies
        // therefore shows up as 10000 µs of rest per pass.
        FakeSerialDriver::Reply reply = slaves(request);
        // The first pass, before the count starts, is quick: the shortest
        // turnaround is the slaves' own.
        reply.delayUs = 2 * Ms + (++replies > 2 ? c.extraDelayUs : 0);
        return reply;
    });
    poll.MaxReadFreq = c.pollRate;
    Connect();
    // Many ticks, so that even throttled at TenPerSecond more than three passes get counted.
    Ticks(3000);
    const BusStatisticsSnapshot s = Snapshot();
    const PassBudget b = ComputePassBudget(s);
    ASSERT_TRUE(b.known);
    ASSERT_GT(s.bus.passes, 3u);
    EXPECT_NEAR(b.turnaroundUs, 2.0 * 2 * Ms, 2 * RoundingUs);
    EXPECT_NEAR(b.restUs, c.restExpected ? 2.0 * c.extraDelayUs : 0, 4 * RoundingUs);
    if (c.rateWaitExpected) {
        EXPECT_GT(b.rateWaitUs, 50.0 * Ms);
    } else {
        EXPECT_EQ(b.rateWaitUs, 0);
    }
    const double sum = b.requestWireUs + b.replyWireUs + b.gapUs + b.turnaroundUs +
                       b.timeoutWaitUs + b.rateWaitUs + b.restUs;
    // Once the rate wait and the rest are included, the seven parts add up to the pass with no
    // rounding allowance.
    EXPECT_NEAR(b.passUs, sum, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Passes, BudgetTest,
                         ::testing::Values(BudgetCase{"Max", 0, 0, false, false},
                                           BudgetCase{"SlowConverter", 0, 5 * Ms, true, false},
                                           BudgetCase{"TenPerSecond", 2, 0, false, true}),
                         [](const auto& info) { return info.param.name; });

// Bus-level counts start at the first pass end, so a pass already running when the run began is
// never counted.
TEST_F(BusStatisticsTest, TheBudgetIsUnknownUntilAWholePassIsCounted) {
    SetRegisters({1, 2});
    Connect();
    Ticks(1);
    EXPECT_FALSE(ComputePassBudget(Snapshot()).known) << "the run began inside no pass";
    Ticks(1);
    EXPECT_FALSE(ComputePassBudget(Snapshot()).known) << "the first pass end starts the count";
    // Slaves 1 and 2 are asked once more; the pass these ticks close is the first one counted,
    // hence one pass with two requests.
    Ticks(2);
    const BusStatisticsSnapshot s = Snapshot();
    EXPECT_EQ(s.bus.passes, 1u);
    EXPECT_EQ(s.bus.requests, 2u);
    EXPECT_TRUE(ComputePassBudget(s).known);
}

TEST_F(BusStatisticsTest, ResetStartsEveryCountAgain) {
    SetRegisters({1, 9});
    slaves.silent = {9};
    Connect();
    Ticks(50);
    // Slave 1 answers and the silent slave 9 times out, so there are rows to clear.
    ASSERT_FALSE(Snapshot().slaves.empty());
    // Reset clears the slave rows and the pass count together, so the budget becomes unknown
    // again.
    poll.Statistics().Reset();
    BusStatisticsSnapshot s = Snapshot();
    EXPECT_TRUE(s.slaves.empty());
    EXPECT_EQ(s.bus.passes, 0u);
    EXPECT_FALSE(ComputePassBudget(s).known);
    // A single tick after the reset makes one fresh row holding exactly one request.
    Ticks(1);
    s = Snapshot();
    ASSERT_EQ(s.slaves.size(), 1u);
    EXPECT_EQ(s.slaves[0].requests, 1u);
}

// ---- Read while counted ---------------------------------------------------

TEST(BusStatisticsThreads, ASnapshotNeverShowsAHalfCountedRead) {
    // One thread counts 20000 reads while this thread takes snapshots in a loop; a snapshot taken
    // in the middle of counting one read would break requests = answers + timeouts + exceptions +
    // badReplies.
    BusStatistics stats;
    std::atomic<bool> done{false};
    std::thread poller([&] {
        PollClock at;
        int64_t now = 1'000'000;
        for (int i = 0; i < 20000; ++i) {
            ReadOutcome o;
            // Slave (i % 3) and kind (i % 4) repeat together every 12 reads, so each of slaves 1
            // to 3 sees each of the four kinds.
            o.slave = uint8_t(1 + i % 3);
            o.kind = ReadOutcomeKind(i % 4);
            o.requestBytes = 8;
            o.replyBytes = 7;
            o.baudRate = Baud;
            o.sentUs = now;
            // Each read lasts 3000 µs on the thread's own clock.
            now += 3000;
            o.endUs = now;
            stats.CountRead(o, at);
            // A pass ends after every third read, that is after slaves 1, 2 and 3 have each been
            // asked once.
            if (i % 3 == 2) stats.CountPassEnd(now);
            // Late replies are counted as well but touch none of the four counters in the checked
            // sum.
            if (i % 1000 == 0) stats.CountLateReply(2, 50, at);
        }
        done = true;
    });
    BusStatisticsSnapshot s;
    int inconsistent = 0;
    while (!done) {
        stats.TakeSnapshot(s);
        for (const SlaveStatistics& each : s.slaves)
            inconsistent +=
                each.requests != each.answers + each.timeouts + each.exceptions + each.badReplies;
    }
    // Joined before the final check, so the last snapshot sees every read.
    poller.join();
    EXPECT_EQ(inconsistent, 0);
    stats.TakeSnapshot(s);
    uint64_t requests = 0;
    for (const SlaveStatistics& each : s.slaves)
        requests += each.requests;
    // Each read is counted exactly once across all slaves.
    EXPECT_EQ(requests, 20000u);
}

// ---- The converter --------------------------------------------------------

TEST(ConverterLatency, TheLatencyTimerIsReadFromSysfsThroughLinks) {
    // A temporary root with its own dev and sys trees, whose sys path is passed in, so the reader
    // never touches the machine's real devices.
    QTemporaryDir dir;
    namespace fs = std::filesystem;
    const fs::path root = dir.path().toStdString();
    fs::create_directories(root / "dev/serial/by-id");
    // The device nodes are plain files; only their paths and links matter here.
    std::ofstream(root / "dev/ttyUSB0").put('\n');
    std::ofstream(root / "dev/ttyUSB1").put('\n');
    std::ofstream(root / "dev/ttyS0").put('\n');
    // A by-id name links to ttyUSB0, as the stable names under dev/serial do.
    fs::create_symlink(root / "dev/ttyUSB0", root / "dev/serial/by-id/usb-FTDI_A1-if00-port0");
    // ttyUSB0 and ttyUSB1 get usb-serial entries; ttyS0 gets none.
    const fs::path devices = root / "sys/bus/usb-serial/devices";
    fs::create_directories(devices / "ttyUSB0");
    fs::create_directories(devices / "ttyUSB1");
    std::ofstream(devices / "ttyUSB0/latency_timer") << "16\n";
    std::ofstream(devices / "ttyUSB1/latency_timer") << "fast\n";
    const std::string sys = (root / "sys").string();

    // Through the by-id link the reader must reach ttyUSB0's entry and return its 16.
    EXPECT_EQ(ReadLatencyTimerMs((root / "dev/ttyUSB0").string(), sys), 16);
    EXPECT_EQ(ReadLatencyTimerMs((root / "dev/serial/by-id/usb-FTDI_A1-if00-port0").string(), sys),
              16);
    // Every failure comes back as -1: text that is not a number, a device without a usb-serial
    // entry, or a missing node.
    EXPECT_EQ(ReadLatencyTimerMs((root / "dev/ttyUSB1").string(), sys), -1) << "not a number";
    EXPECT_EQ(ReadLatencyTimerMs((root / "dev/ttyS0").string(), sys), -1) << "not USB";
    EXPECT_EQ(ReadLatencyTimerMs((root / "dev/ttyUSB7").string(), sys), -1) << "no device";
}

TEST(ConverterLatency, LowLatencyModeAsTheDriverHasIt) {
    int flags = 0;
    bool refuse = false;
    // The first call fills in flags, or fails with -1 while refuse is set; the second call always
    // succeeds.
    const SerialInfoCalls calls{[&](int, serial_struct& info) {
                                    if (refuse) return -1;
                                    info.flags = flags;
                                    return 0;
                                },
                                [](int, const serial_struct&) { return 0; }};
    EXPECT_EQ(ReadLowLatency(3, calls), LowLatencyMode::Off);
    // Another flag set beside the low-latency bit does not change the answer.
    flags = ASYNC_LOW_LATENCY | ASYNC_SKIP_TEST;
    EXPECT_EQ(ReadLowLatency(3, calls), LowLatencyMode::On);
    refuse = true;
    // When the driver refuses to report, the mode is Unknown rather than Off.
    EXPECT_EQ(ReadLowLatency(3, calls), LowLatencyMode::Unknown);
}

// ---- What the window says -------------------------------------------------

TEST(BusStatisticsTexts, NothingCountedYetSaysSoInBothLanguages) {
    // One slave that has timed out twice and never answered, with no bus passes counted.
    BusStatisticsSnapshot empty;
    empty.slaves.push_back({});
    empty.slaves[0].slave = 4;
    empty.slaves[0].requests = 2;
    empty.slaves[0].timeouts = 2;
    empty.slaves[0].lastFault = BusFault::Timeout;
    empty.slaves[0].lastFaultAt.Hour = 9;
    empty.slaves[0].lastFaultAt.Min = 5;
    empty.slaves[0].lastFaultAt.Sec = 7;
    for (Language l : {Language::Polish, Language::English}) {
        // With an empty second argument, the converter section shows a single line saying the
        // converter is not connected.
        const BusStatisticsView v = DescribeBusStatistics(empty, {}, l, '.');
        ASSERT_EQ(v.slaveRows.size(), 1u);
        // Each row has exactly one cell per heading, whatever the language.
        ASSERT_EQ(v.slaveRows[0].size(), v.slaveHeadings.size());
        EXPECT_EQ(v.slaveRows[0][7], "-") << "no reply: no shortest time";
        // The last column shows the last fault with its time zero-padded: hour 9, minute 5, second
        // 7 become 09:05:07.
        EXPECT_TRUE(v.slaveRows[0].back().endsWith("09:05:07"));
        const QString unknown = l == Language::English ? "not known yet" : "jeszcze nieznane";
        // With no pass counted, every budget line shows the unknown text instead of a number.
        for (const BusStatisticsLine& line : v.budget)
            EXPECT_EQ(line.value, unknown) << line.label.toStdString();
        ASSERT_EQ(v.converter.size(), 1u);
        EXPECT_EQ(v.converter[0].value, l == Language::English ? "not connected" : "nie połączono");
    }
}

} // namespace
