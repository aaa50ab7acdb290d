// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The poll cycle: one call of MainTimerTimer polls at most one register of the
// table, in turn, and ends a pass when the read of the last one concludes
// (answered or timed out).
//
// Bus timing. A request never goes out sooner than the inter-frame gap
// (bus_timing.h) after the end of the last reply, time-out or stray byte;
// what is queued is drained without waiting first. After a cancelled read the
// line is also given as long again as that read's time-out for its reply to
// arrive and be drained (it ends as soon as such a reply is over).
//
// Late replies. A read reply does not name its register, so a reply that
// comes after its time-out would pass for the answer to the next request to
// the same slave. Time and order keep them apart (late_replies.h):
// - A read takes only the awaited reply: that slave, function and length. A
//   whole frame with a good CRC that is not (another slave, function or
//   length) is a late reply: it is set aside and the read goes on for the
//   answer. So is a reply complete sooner than the request and it could have
//   crossed the wire (8 + its bytes at 10 bits a byte after the request was
//   written): it was on its way before the request.
// - Whole frames among the bytes drained before a request, or waiting between
//   passes or while every slave is held (taken as soon as the status query
//   reports them), are late replies too.
// - A read that ends without its reply (nothing, too little, or a bad reply:
//   bytes that do not check out, which may be noise spoiling the answer)
//   holds its slave: no request goes to it until that reply has come and gone
//   or can no longer come, while the other slaves' registers are asked. A
//   register skipped this way is charged nothing and concludes like a read
//   for the end of a pass; afterwards the slave's registers are asked in
//   turn. While every slave in the table is held, calls send nothing and
//   sleep until the first hold ends.
// - A late reply is never decoded. It shows in the frame monitor (RxLate) and
//   sets LateReplyMs / LateTimeoutMs of the register whose request it answers.
// An exception reply of the slave asked ends the read as a time-out, without
// a hold: the slave did answer.
//
// Stale values (registers/stale_values.h): a good reply makes its value fresh;
// any other outcome makes it stale, and one that holds the slave makes every
// register of that slave stale; a link found gone makes every value stale.
//
// Merged reads (MergeReads on): the registers of a group (merged_reads.h)
// are read by one request, sent when the pass reaches the group's first
// member; its other members conclude with that read and are passed over like
// a held slave's. Each member takes its own words of the reply, decoded as
// if read alone, and is charged the read's outcome. The group's time-out is
// its members' longest plus the wire time of its reply. Holds, turns and late
// replies work on the group's request as on a single one: a late merged reply
// is known by its slave, function and byte count and is never decoded. A
// merged request refused with exception 2 or 3 is asked again at once,
// singly; the frame monitor notes (Note) each group that is read singly from
// then on.
//
// One-off requests (one_off_requests.h) queued from the GUI thread go out
// between two reads, before the next read and whether a pass is due or not,
// one a call, under the same gap and holds; their outcome goes to the
// request's own callback, never to a register.
//
// Slots marked NotPolled (a register whose list line did not convert) are
// passed over like a held slave's: nothing sent, nothing charged, and the
// pass still ends at the last slot. With no slot polled, calls send nothing,
// count no pass and sleep IdleCheckInterval, until a rebuild mends the list.
//
// Threads: MainTimer's worker calls MainTimerTimer; what it shares with the
// GUI thread, and how, is written down in docs/threads.md.

#include "link/bus_statistics.h"
#include "link/late_replies.h"
#include "link/merged_reads.h"
#include "link/one_off_requests.h"
#include "link/poll_clock.h"
#include "link/preview_lines.h"
#include "link/reply_frames.h"
#include "link/serial_driver.h"
#include "link/wake_margin.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class CFtdi;
class CModbus;
struct RegisterDefinition;
struct RegisterTable;

class PollCycle {
public:
    // HandleReply's result for a reply with a good CRC whose slave, function
    // or byte count does not answer the request: a bad reply, like a CRC error.
    static constexpr int MismatchedReply = -2;

    // Poll state.
    uint32_t Position = 0;
    bool TimedOut = false;
    bool Answered = false;
    bool PassDue = false;
    uint32_t LastPassEnd = 0;
    uint32_t ExpectedLength = 7;
    std::atomic<uint32_t> PassCount{0};
    PollClock Clock; // taken at the start of every call; the recording and chart time base

    // Settings, set from the GUI thread.
    std::atomic<int> MaxReadFreq{0}; // item index of the poll-rate box
    std::atomic<bool> RecordingActive{false};
    std::atomic<bool> ChartRunning{false};
    std::atomic<uint32_t> ChartLastTick{0};
    char DecimalSeparator = 0;             // for ValueText; 0 = the user's locale
    std::atomic<bool> MergeReads{false};   // read neighbouring registers together
    std::atomic<bool> EnglishNotes{false}; // the frame monitor's notes in English

    using PassStep = std::function<void(const PollClock&)>;

    PollCycle(RegisterTable& table, CModbus& codec, CFtdi& link, PollTimeSource& time);

    // RecordStep runs at the end of a pass while RecordingActive; ChartStep while
    // ChartRunning (otherwise ChartLastTick follows ClockMs).
    void SetEndOfPassSteps(PassStep recordStep, PassStep chartStep);
    void SetPreviewSink(PreviewSink* sink) { preview_ = sink; }

    // One tick of MainTimer.
    void MainTimerTimer();
    // How long MainTimer may sleep after the last call: after a read, the
    // inter-frame gap that the next request has to keep anyway (the timer
    // sleeps at least its 1 ms); while the call stopped at the gate, until the
    // next pass is due but at most IdleCheckInterval, so the link is still
    // checked often and a new pass starts on time. Wire as
    //   MainTimer timer([&] { poll.MainTimerTimer(); return poll.NextCallDelay(); });
    std::chrono::microseconds NextCallDelay() const { return nextCallDelay_; }
    static constexpr std::chrono::microseconds IdleCheckInterval{10'000};
    // Checks the reply in the link's RxBuffer (BytesRead bytes) against the
    // request sent, keeps its data for the store, adds the Rx preview line.
    // Returns 0 for a good reply, ParseReply's other results, or MismatchedReply.
    int HandleReply();
    // The one-off requests waiting for the bus. The link going down (or
    // StopPolling) ends those waiting as LinkGone.
    OneOffQueue& OneOffs() { return oneOffs_; }
    // What is known of slaves answering after their time-out.
    const LateReplyGuard& LateReplies() const { return late_; }
    // Counts of each request's outcome, per slave and for the bus.
    BusStatistics& Statistics() { return stats_; }
    // "data/sec: " + passes started per second over the timer interval; restarts the count.
    std::string FreqMesTimerTimer(uint32_t intervalMs = 1000);

private:
    struct Request {
        uint32_t slot = 0;
        int32_t slave = 0;
        uint8_t function = 0;
        int32_t address = 0;
        uint16_t wordCount = 1;
        uint32_t readTimeoutUs = 0;
        std::string name;
        int group = -1; // the merged group read, -1: one register
    };

    // How a wait for a reply ended: Short is a time-out (fewer bytes than
    // awaited), Broken a driver error (the link is gone or being closed).
    enum class ReadEnd { Reply, Short, Exception, Broken };
    struct Received {
        ReadEnd end = ReadEnd::Short;
        uint32_t length = 0;            // bytes of the reply at the buffer's start
        DriverStatus status = StatusOk; // the driver's error when Broken
    };

    bool SendNext();
    bool MaySend(uint32_t slot, uint32_t count, int64_t nowUs) const;
    int64_t FirstReleaseUs(uint32_t count) const;
    uint32_t WaitForQuietLine(uint32_t readTimeoutUs);
    bool RunOneOff();
    void ExchangeOneOff(OneOffQueue::Entry& entry);
    void TakeWaitingBytes();
    void ScanDrained(bool lineQuiet, int64_t atUs);
    void ReadReply();
    Received ReceiveReply(uint8_t slave, uint8_t function, uint32_t expected, int64_t sentUs,
                          int64_t deadlineUs);
    void SetAside(uint32_t& have, size_t length);
    void OnLateFrame(const uint8_t* frame, size_t length, int64_t atUs, bool duringOwnRead);
    LateReplyGuard::Request SentRequest() const;
    // `slaveSilent`: the read ended without a usable reply, so the slave is held.
    void StoreOutcome(bool complete, int result, bool slaveSilent);
    void EndPassIfLast(int count);
    void Preview(PreviewLineKind kind);
    // Merged reads (under the table's lock where they touch it).
    void FollowMergeSetting();
    void AskGroup(int group);
    void GroupName(int group, std::string& out) const;
    int LateGroupReply(const LateReplyGuard::LateReply& late, uint8_t slave);
    // Whether `reg` is still the register a request was built for.
    static bool AsksSame(const RegisterDefinition& reg, int32_t slave, uint8_t function,
                         int32_t address, uint16_t wordCount);
    int HandleMergedReply();
    void StoreGroupOutcome(bool complete, int result, bool slaveSilent);
    void ShowNotes();
    void CountRead(ReadOutcomeKind kind);

    RegisterTable& table_;
    CModbus& codec_;
    CFtdi& link_;
    PollTimeSource& time_;
    PassStep recordStep_;
    PassStep chartStep_;
    PreviewSink* preview_ = nullptr;

    Request request_;    // the request last sent, copied under the table lock
    bool resend_ = true; // ask request_'s slot again without advancing (start of a run)
    int64_t sentUs_ = 0; // when request_ was written
    int64_t lineActiveUs_ = INT64_MIN / 2; // last time bytes were seen or a read ended
    int64_t settleUntilUs_ = 0;            // after a cancelled read: wait for its reply
    LateReplyGuard late_;
    ReplyFrameScanner drained_; // bytes taken off the line outside a read
    std::string lateName_;      // name for a late reply's preview line, reused
    MergedReads merged_;
    uint8_t replyData_[2 * MaxGroupWords + 4] = {};
    std::string line_; // preview line being built, reused
    std::chrono::microseconds nextCallDelay_{0};
    WakeMargin wakeMargin_;    // how early to wake before a gap's end
    int64_t gapWakeAtUs_ = 0;  // when the timer's sleep through a gap should end, 0: none
    bool linkUpSeen_ = false; // the link's state at the last call
    OneOffQueue oneOffs_;
    BusStatistics stats_;
};
