// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts of the traffic on the bus since the last reset, per slave and for the
// whole bus, for the statistics window. The poll cycle counts once per
// request's outcome, once per late reply it attributes, at every pass end and
// when a throttled pass falls due; the window reads a snapshot.
//
// Threads: only the poll thread counts. Each count takes the statistics' own
// lock for a few stores; the GUI thread takes it to copy a snapshot (the
// slaves seen only) or to reset, never across anything that waits, so the
// poll thread never waits for more than that copy (docs/threads.md).

#include "link/poll_clock.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

enum class ReadOutcomeKind : uint8_t { Answer, Timeout, Exception, BadReply };

// One request and how its read ended.
struct ReadOutcome {
    ReadOutcomeKind kind = ReadOutcomeKind::Answer;
    uint8_t slave = 0;
    uint8_t exceptionCode = 0; // of an exception reply
    uint32_t requestBytes = 0;
    uint32_t replyBytes = 0; // what came of the reply (a time-out's few bytes count as none)
    uint32_t baudRate = 0;
    int64_t sentUs = 0; // when the request was written
    int64_t endUs = 0;  // when the read ended
};

enum class BusFault : uint8_t { None, Timeout, Exception, BadReply, LateReply };

struct SlaveStatistics {
    uint8_t slave = 0;
    uint64_t requests = 0; // whose read concluded: the four outcomes below
    uint64_t answers = 0;
    uint64_t timeouts = 0;
    uint64_t exceptions = 0;
    uint64_t badReplies = 0;
    uint64_t lateReplies = 0;
    // Reply times of the answers, from the end of the request on the wire to
    // the end of the reply.
    uint64_t timedReplies = 0;
    int64_t shortestReplyUs = 0;
    int64_t longestReplyUs = 0;
    int64_t totalReplyUs = 0;
    // The shortest reply time less the reply's own wire time: the slave's
    // turnaround, with the least delivery delay the converter added.
    int64_t shortestTurnaroundUs = 0;
    BusFault lastFault = BusFault::None;
    uint8_t lastExceptionCode = 0;
    uint32_t lastLateMs = 0;  // of a late reply: how long after its request
    PollClock lastFaultAt;    // time of day of the last fault
    uint64_t passReplies = 0; // timed replies within the bus totals' passes
    uint64_t openReplies = 0; // the same, counted on in the pass under way

    int64_t MeanReplyUs() const {
        return timedReplies == 0 ? 0 : totalReplyUs / static_cast<int64_t>(timedReplies);
    }
};

// Sums over the whole passes since the first pass end after the reset; times
// in microseconds.
struct BusTotals {
    uint64_t passes = 0;
    uint64_t requests = 0;
    int64_t requestWireUs = 0; // requests on the wire at the baud rate
    int64_t replyWireUs = 0;   // replies (answers, exceptions, bad replies) on the wire
    int64_t gapUs = 0;         // the inter-frame gap kept before each request
    int64_t timeoutWaitUs = 0; // reads waited out to their time-out (none or an exception)
    int64_t rateWaitUs = 0;    // beyond the gap, until the poll rate let a pass start
    int64_t startUs = 0;       // the first pass end
    int64_t endUs = 0;         // the last pass end
    uint32_t baudRate = 0;     // of the last request
};

struct BusStatisticsSnapshot {
    std::vector<SlaveStatistics> slaves; // the slaves asked, by id
    BusTotals bus;
};

class BusStatistics {
public:
    BusStatistics() { seenIds_.reserve(256); } // the poll thread never allocates

    // ---- The poll thread.
    void CountRead(const ReadOutcome& outcome, const PollClock& at);
    void CountLateReply(uint8_t slave, uint32_t afterMs, const PollClock& at);
    void CountPassEnd(int64_t atUs);
    // A pass held back by the poll rate fell due at `atUs`.
    void CountPassDue(int64_t atUs);

    // ---- Any thread (the GUI's).
    // Copies into `into`, keeping its buffers.
    void TakeSnapshot(BusStatisticsSnapshot& into) const;
    void Reset();

private:
    SlaveStatistics& Slave(uint8_t id);

    mutable std::mutex mutex_;
    std::array<SlaveStatistics, 256> slaves_{};
    std::array<bool, 256> seen_{};
    BusTotals bus_;
    std::vector<uint8_t> seenIds_;
    // The bus totals start at the first pass end after a reset and are handed
    // out as they stood at the last pass end, so they hold whole passes only;
    // the slaves' counts start at once.
    bool passStarted_ = false;
    BusTotals open_;           // counted on in the pass under way
    BusTotals passes_;         // as at the last pass end
    bool passWaiting_ = false; // a pass ended and the next did not fall due yet
    uint32_t baudRate_ = 0;    // of the last read counted, kept across resets
};

// The timing of an average pass, worked out from a snapshot: where the time
// of a pass goes. Known once a pass has ended.
struct PassBudget {
    bool known = false;
    double passesPerSecond = 0;
    double busyShare = 0; // of the time, requests and replies on the wire
    double passUs = 0;    // all of the following, per pass
    double requestWireUs = 0;
    double replyWireUs = 0;
    double gapUs = 0;
    double turnaroundUs = 0; // each reply's slave's shortest turnaround
    double timeoutWaitUs = 0;
    double rateWaitUs = 0;
    // The rest: the converter's delivery delay above the shortest, and the program.
    double restUs = 0;
};

PassBudget ComputePassBudget(const BusStatisticsSnapshot& snapshot);
