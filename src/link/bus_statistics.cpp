// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/bus_statistics.h"

#include "link/bus_timing.h"

#include <algorithm>

// Gives the slot for `id`, registering it on first use: seen_ marks it for TakeSnapshot and
// seenIds_ keeps first-seen order for CountPassEnd, without allocating, since the constructor
// reserved room for all 256 ids. Callers hold mutex_.
SlaveStatistics& BusStatistics::Slave(uint8_t id) {
    SlaveStatistics& s = slaves_[id];
    if (!seen_[id]) {
        seen_[id] = true;
        seenIds_.push_back(id);
        s.slave = id;
    }
    return s;
}

// The wire times are worked out before the lock is taken. Example at 9600 baud: an 8-byte request
// sent at 0 takes 8334 µs on the wire. A read ending at 20000 gives afterRequest 11666, and a
// 7-byte answer (7292 µs) leaves a turnaround of 4374.
void BusStatistics::CountRead(const ReadOutcome& o, const PollClock& at) {
    const int64_t requestWire = WireTimeUs(o.requestBytes, o.baudRate);
    const int64_t afterRequest = std::max<int64_t>(o.endUs - (o.sentUs + requestWire), 0);
    const bool replied = o.kind != ReadOutcomeKind::Timeout;
    const int64_t replyWire = replied ? WireTimeUs(o.replyBytes, o.baudRate) : 0;
    const bool timed = o.kind == ReadOutcomeKind::Answer;
    // A read ends early only once its whole answer is in: a shorter
    // exception reply is taken at the read's time-out, like none.
    const bool waitedOut =
        o.kind == ReadOutcomeKind::Timeout || o.kind == ReadOutcomeKind::Exception;

    std::lock_guard guard(mutex_);
    SlaveStatistics& s = Slave(o.slave);
    ++s.requests;
    switch (o.kind) {
    case ReadOutcomeKind::Answer:
        ++s.answers;
        break;
    case ReadOutcomeKind::Timeout:
        ++s.timeouts;
        s.lastFault = BusFault::Timeout;
        break;
    case ReadOutcomeKind::Exception:
        ++s.exceptions;
        s.lastFault = BusFault::Exception;
        s.lastExceptionCode = o.exceptionCode;
        break;
    case ReadOutcomeKind::BadReply:
        ++s.badReplies;
        s.lastFault = BusFault::BadReply;
        break;
    }
    if (o.kind != ReadOutcomeKind::Answer) s.lastFaultAt = at;
    if (timed) {
        const int64_t turnaround = std::max<int64_t>(afterRequest - replyWire, 0);
        // The first timed reply seeds the shortest, longest and turnaround values; otherwise the
        // zero defaults would win every min.
        if (s.timedReplies == 0) {
            s.shortestReplyUs = s.longestReplyUs = afterRequest;
            s.shortestTurnaroundUs = turnaround;
        } else {
            s.shortestReplyUs = std::min(s.shortestReplyUs, afterRequest);
            s.longestReplyUs = std::max(s.longestReplyUs, afterRequest);
            s.shortestTurnaroundUs = std::min(s.shortestTurnaroundUs, turnaround);
        }
        ++s.timedReplies;
        s.totalReplyUs += afterRequest;
    }
    baudRate_ = o.baudRate;
    // Until CountPassEnd has started the totals, only the slave counts move, so the partial pass
    // under way at a reset adds nothing to open_.
    if (!passStarted_) return;
    if (timed) ++s.openReplies;
    BusTotals& b = open_;
    ++b.requests;
    b.requestWireUs += requestWire;
    b.replyWireUs += replyWire;
    b.gapUs += InterFrameGapUs(o.baudRate);
    // Whatever came after the reply's own wire time was spent waiting. An exception's short reply
    // is subtracted; a time-out has a replyWire of 0.
    if (waitedOut) b.timeoutWaitUs += std::max<int64_t>(afterRequest - replyWire, 0);
    b.baudRate = o.baudRate;
}

void BusStatistics::CountLateReply(uint8_t slave, uint32_t afterMs, const PollClock& at) {
    std::lock_guard guard(mutex_);
    SlaveStatistics& s = Slave(slave);
    ++s.lateReplies;
    s.lastFault = BusFault::LateReply;
    s.lastLateMs = afterMs;
    s.lastFaultAt = at;
}

// The first call after a reset only opens the window, at zero passes. Each later call closes a
// pass, publishes open_ as passes_ and copies each slave's openReplies into passReplies.
// ComputePassBudget therefore sees slave replies and bus totals from the same passes.
void BusStatistics::CountPassEnd(int64_t atUs) {
    std::lock_guard guard(mutex_);
    passWaiting_ = true;
    if (!passStarted_) {
        passStarted_ = true;
        open_.startUs = open_.endUs = atUs;
        passes_ = open_;
        return;
    }
    ++open_.passes;
    open_.endUs = atUs;
    passes_ = open_;
    for (const uint8_t id : seenIds_)
        slaves_[id].passReplies = slaves_[id].openReplies;
}

void BusStatistics::CountPassDue(int64_t atUs) {
    std::lock_guard guard(mutex_);
    if (!passWaiting_ || !passStarted_) return;
    passWaiting_ = false;
    // The next request keeps its gap after the last reply anyway: only the
    // wait beyond it is the poll rate's.
    const int64_t gap = InterFrameGapUs(baudRate_);
    // At 9600 baud the gap is 4011 µs, so a pass that ended at 100000 and fell due at 150000 adds
    // 45989. A baudRate_ of 0 counts as 9600.
    open_.rateWaitUs += std::max<int64_t>(atUs - open_.endUs - gap, 0);
}

void BusStatistics::TakeSnapshot(BusStatisticsSnapshot& into) const {
    // The vector is cleared outside the lock and refilled in its own capacity. Slaves come out in
    // id order, not first-seen order.
    into.slaves.clear();
    std::lock_guard guard(mutex_);
    for (size_t id = 0; id < slaves_.size(); ++id)
        if (seen_[id]) into.slaves.push_back(slaves_[id]);
    into.bus = passes_;
}

void BusStatistics::Reset() {
    std::lock_guard guard(mutex_);
    slaves_ = {};
    seen_ = {};
    seenIds_.clear();
    open_ = {};
    passes_ = {};
    passStarted_ = false;
    passWaiting_ = false;
}

// Averages over the window from the first to the last pass end, so it stays unknown until a second
// pass end. Example: 10 passes in 2000000 µs give 5 passes per second and a passUs of 200000.
PassBudget ComputePassBudget(const BusStatisticsSnapshot& snapshot) {
    PassBudget p;
    const BusTotals& b = snapshot.bus;
    const double window = double(b.endUs - b.startUs);
    if (b.passes == 0 || window <= 0) return p;
    const double passes = double(b.passes);
    p.known = true;
    p.passesPerSecond = passes * 1e6 / window;
    p.busyShare = double(b.requestWireUs + b.replyWireUs) / window;
    p.passUs = window / passes;
    p.requestWireUs = double(b.requestWireUs) / passes;
    p.replyWireUs = double(b.replyWireUs) / passes;
    p.gapUs = double(b.gapUs) / passes;
    double turnaround = 0;
    // Each timed reply is charged its slave's shortest turnaround. restUs, clamped at zero, takes
    // whatever the other parts leave.
    for (const SlaveStatistics& s : snapshot.slaves)
        turnaround += double(s.passReplies) * double(s.shortestTurnaroundUs);
    p.turnaroundUs = turnaround / passes;
    p.timeoutWaitUs = double(b.timeoutWaitUs) / passes;
    p.rateWaitUs = double(b.rateWaitUs) / passes;
    p.restUs = std::max(0.0, p.passUs - p.requestWireUs - p.replyWireUs - p.gapUs - p.turnaroundUs -
                                 p.timeoutWaitUs - p.rateWaitUs);
    return p;
}
