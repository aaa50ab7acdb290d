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
// Slots marked NotPolled (a register whose list line did not convert) are
// passed over like a held slave's: nothing sent, nothing charged, and the
// pass still ends at the last slot. With no slot polled, calls send nothing,
// count no pass and sleep IdleCheckInterval, until a rebuild mends the list.
//
// ---------------------------------------------------------------------------
// Sharing between the poll thread and the GUI thread (the one place this is
// written down; keep it true).
//
// Threads. MainTimer's worker thread runs MainTimerTimer, one call at a time:
// about every millisecond while there is bus work (after a read it sleeps the
// inter-frame gap instead), up to every 10 ms while calls stop at the gate
// (NextCallDelay). Everything else (windows, DisplayTimer, FreqMesTimer, list
// changes, Connect and Disconnect) runs on the GUI thread.
//
// The register table. RegisterTable::Lock is the one lock over all slots and
// Count. It is held only for short work that never waits: the poll thread
// takes it to read Count at the gate, to copy the request fields of the next
// register (Slave, RegType, Address, WordCount, Timeout, Name) before
// sending (and to read NotPolled while choosing it), and to store TimeoutCount / RawData / Value /
// ValueText / LateReplyMs / LateTimeoutMs after the read (DecodeValue runs under it). It is never
// held across a write to or a read from the port, so a reader waits microseconds, never for the
// bus. Readers (DisplayTimer, the visualisation, RecordStep, ChartStep) copy what they need under
// the lock (RegisterTable::Reading), so they never see a half-written ValueText. A rebuild parses
// the list first and takes the lock for the copy into the slots and Count, so the poll thread sees
// the old table or the new one, never a mix. NotPolled is a definition field, written only by the
// rebuild under the lock; in the same hold the rebuild empties the runtime fields of a slot it
// newly marks, and the poll thread never stores into a marked slot (below), so a reader copying a
// marked slot under the lock finds no value at all, never one left by the slot's former register.
//
// Rebuilds while a request is out. The GUI may rebuild the table between this
// cycle's send and its read. The outcome is then stored only if the slot
// still asks the same question: slot below Count, not NotPolled, same Slave, RegType,
// Address and WordCount as the request sent. Otherwise the reply (or
// time-out) is charged to nothing, as it answers a question no slot asks any
// more; the cycle goes on from the same position (Position wraps to 0 at its
// next advance if the table shrank). A changed decoding of the same register
// (byte or word order, decimals, scaling, a type of the same size) keeps the
// reply: the bytes are still that register's.
//
// The link. CFtdi's handle and fields are used by one thread at a time: by
// the poll thread inside MainTimerTimer, by the GUI thread for Open and Close
// only while no call runs. Hence:
//   Connect:    { MainTimer::Pause p(timer); link.SelectBaudRate(i); link.Open(name); }
//               timer.SetEnabled(true);
//   Disconnect: timer.SetEnabled(false); link.Close();   (also at exit)
// (The timer keeps running after a failed or broken connection, so Connect
// may come while it runs: hence the Pause.) Disabling waits for the running
// call, but first cancels its blocking read (SerialDriver::CancelReads, wired
// as the timer's interrupt hook), so it waits microseconds, not a slow
// register's time-out. A cancelled read charges nothing; its register is
// asked again in the next run once the line has fallen quiet. Online and
// BaudRate are atomics, safe to read anywhere. ListConverters touches no
// handle and may run at any time.
//
// Poll state. Position, the flags, LastPassEnd, ExpectedLength, Clock and the
// late-reply guard belong to the poll thread (and to the end-of-pass steps it runs). PassCount
// is atomic: the GUI takes and zeroes it in FreqMesTimerTimer. MaxReadFreq,
// RecordingActive, ChartRunning and ChartLastTick are atomics the GUI may set
// at any time; they are read at every call.
//
// Recording (recording/recorder.h, record_writer.h). RecordStep holds the
// Recorder's lock, which the GUI's start/stop, reset, rate, columns and
// TakeUpdates take for short work too (order: the Recorder's lock, then the
// table's lock or the writer's queue). It copies Count and the names and
// ValueTexts of the first 16 slots in one hold of the table lock, builds the
// line and queues it for the RecordWriter's own thread, the only one that
// touches the file. The queue is bounded: a full queue drops the line and
// counts it, so neither the poll thread nor the GUI ever waits for the disk.
// Stop, reset and close are commands in the same queue, carried out in order,
// so the file is never closed under a write and no line is queued after a stop
// (RecordStep checks the Recorder's own RecordingActive under its lock; the
// atomic RecordingActive here only spares the call). The countdown and the
// preview rows wait in the Recorder: a pending flag lets only one queued call
// at a time carry them to the GUI, and the GUI drops a countdown that arrives
// after a stop or a disconnection. Reset drops rows not yet taken under the
// same lock, so no row from before a reset reaches the emptied grid.
//
// The chart (ChartState, recording/chart_state.h). ChartStep reads which
// series boxes are checked from an atomic mask that the boxes set (never the
// widgets), copies the Value of those registers under the table lock, then
// under ChartState's own lock advances the chart time from ChartLastTick and
// appends one small record (x, the values) to a waiting list. Nothing is
// posted: the chart page's ChartTimer (50 ms, running while the chart runs
// and until it finds the list empty) swaps the list out under that lock, adds
// the points to the series and repaints once, whatever the pass rate. Clear
// takes the same lock, so a pass lands wholly before it (and goes with it) or
// wholly after it (its time counted from 0). Once polling runs, ChartLastTick
// is written by the poll thread only: by ChartStep, and at the end of passes
// while the chart is stopped.
//
// Calls out of the poll thread. The link reactions (LinkObserver), the
// preview lines (PreviewSink) and the end-of-pass steps (RecordStep,
// ChartStep) run on the poll thread, without the table lock held. They must
// not wait for the GUI thread (no blocking queued calls: Disconnect may be
// waiting for this very call); they copy what they need and post it. Set the
// steps and the sink while no call runs: before the timer is first enabled,
// or under MainTimer::Pause (TelmaroSession::SetFramePreview).
// ---------------------------------------------------------------------------

#include "link/late_replies.h"
#include "link/poll_clock.h"
#include "link/preview_lines.h"
#include "link/reply_frames.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class CFtdi;
class CModbus;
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
    char DecimalSeparator = 0; // for ValueText; 0 = the user's locale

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
    // What is known of slaves answering after their time-out.
    const LateReplyGuard& LateReplies() const { return late_; }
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
    };

    enum class ReadEnd { Reply, Short, Exception };

    bool SendNext();
    bool MaySend(uint32_t slot, uint32_t count, int64_t nowUs) const;
    int64_t FirstReleaseUs(uint32_t count) const;
    uint32_t WaitForQuietLine();
    void TakeWaitingBytes();
    void ScanDrained(bool lineQuiet, int64_t atUs);
    void ReadReply();
    void SetAside(uint32_t& have, size_t length);
    void OnLateFrame(const uint8_t* frame, size_t length, int64_t atUs, bool duringOwnRead);
    LateReplyGuard::Request SentRequest() const;
    void StoreOutcome(bool complete, int result);
    void EndPassIfLast(int count);
    void Preview(PreviewLineKind kind);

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
    uint8_t replyData_[64] = {};
    std::string line_; // preview line being built, reused
    std::chrono::microseconds nextCallDelay_{0};
};
