// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/poll_cycle.h"

#include "link/bus_timing.h"
#include "link/converter_link.h"
#include "link/merged_read_note.h"
#include "link/modbus_codec.h"
#include "link/poll_rate.h"
#include "registers/alarm_table.h"
#include "registers/register_definition.h"
#include "registers/stale_values.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <mutex>

namespace {

constexpr uint32_t BaseReadTimeoutMs = 15;

} // namespace

PollCycle::PollCycle(RegisterTable& table, CModbus& codec, CFtdi& link, PollTimeSource& time)
    : table_(table), codec_(codec), link_(link), time_(time) {
    request_.name.reserve(64);
    line_.reserve(256);
}

void PollCycle::SetEndOfPassSteps(PassStep recordStep, PassStep chartStep) {
    recordStep_ = std::move(recordStep);
    chartStep_ = std::move(chartStep);
}

void PollCycle::MainTimerTimer() {
    if (gapWakeAtUs_ != 0) {
        wakeMargin_.Woke(time_.MonotonicUs() - gapWakeAtUs_);
        gapWakeAtUs_ = 0;
    }
    time_.ReadLocalTime(Clock);

    const PollRate& rate = PollRateAt(MaxReadFreq.load(std::memory_order_relaxed));
    const bool wasDue = PassDue;
    if (rate.EveryCall || Clock.ClockMs - LastPassEnd > rate.ThresholdMs) PassDue = true;
    if (PassDue && !wasDue && !rate.EveryCall) stats_.CountPassDue(time_.MonotonicUs());

    nextCallDelay_ = IdleCheckInterval;
    int count = 0;
    {
        std::lock_guard guard(table_.Lock);
        count = table_.Count;
    }
    const bool linkUp = link_.CheckStatus();
    if (linkUp != linkUpSeen_) {
        // Values read before the link went are old from that moment on.
        if (!linkUp) MarkAllStale(table_);
        linkUpSeen_ = linkUp;
    }
    if (!linkUp || count <= 0) {
        // A question left open here is lost (with the link, or with the whole
        // list): when polling resumes, ask again rather than read.
        if (!Answered && !TimedOut) resend_ = true;
        if (!linkUp)
            oneOffs_.FailAll(OneOffResult::LinkGone);
        else
            RunOneOff(); // the bus is free: no register to ask
        return;
    }
    const bool questionOpen = !Answered && !TimedOut && !resend_;
    if (!questionOpen && RunOneOff()) return;
    if (!PassDue) {
        // Late replies arriving between passes are taken as they come, so
        // their lateness is known to within this interval.
        if (!questionOpen) TakeWaitingBytes();
        // Due once more than the threshold has passed: sleep until then.
        const uint32_t dueInMs = rate.ThresholdMs + 1 - (Clock.ClockMs - LastPassEnd);
        nextCallDelay_ =
            std::min(nextCallDelay_, std::chrono::microseconds(int64_t(dueInMs) * 1000));
        return;
    }
    nextCallDelay_ = std::chrono::microseconds(0);

    if (!questionOpen && !SendNext()) return;
    ReadReply();
}

bool PollCycle::MaySend(uint32_t slot, uint32_t count, int64_t nowUs) const {
    if (table_.Registers[slot].NotPolled) return false;
    const auto slave = static_cast<uint8_t>(table_.Registers[slot].Slave);
    if (late_.HeldUntilUs(slave) > nowUs) return false;
    const int32_t after = late_.TurnAfter(slave);
    if (after < 0) return true;
    // The slave's next polled slot after the one whose reply did not come.
    const uint32_t from = std::min(static_cast<uint32_t>(after), count - 1);
    for (uint32_t i = 1; i <= count; ++i) {
        const uint32_t next = (from + i) % count;
        const RegisterDefinition& reg = table_.Registers[next];
        if (!reg.NotPolled && static_cast<uint8_t>(reg.Slave) == slave && !merged_.IsFollower(next))
            return next == slot;
    }
    return true;
}

// When the first slave of the table's polled slots may be asked again; at most
// now if one may be now, INT64_MAX if no slot is polled.
int64_t PollCycle::FirstReleaseUs(uint32_t count) const {
    int64_t first = INT64_MAX;
    for (uint32_t slot = 0; slot < count; ++slot) {
        const RegisterDefinition& reg = table_.Registers[slot];
        if (!reg.NotPolled)
            first = std::min(first, late_.HeldUntilUs(static_cast<uint8_t>(reg.Slave)));
    }
    return first;
}

bool PollCycle::SendNext() {
    // What came while nothing was read may be a late reply that ends a hold.
    TakeWaitingBytes();
    const int64_t now = time_.MonotonicUs();
    for (;;) {
        int count = 0;
        bool skipped = false;
        {
            std::lock_guard guard(table_.Lock);
            count = std::max(table_.Count, 0);
            const auto slotCount = static_cast<uint32_t>(count);
            if (slotCount == 0) return false;
            const int64_t release = FirstReleaseUs(slotCount);
            if (release > now) {
                // Every slave is held: nothing to ask until the first hold ends
                // (or a late reply ends it sooner, seen at a later call). With
                // no slot polled at all, wait for a rebuild: no pass runs.
                nextCallDelay_ = release == INT64_MAX || release - now >= IdleCheckInterval.count()
                                     ? IdleCheckInterval
                                     : std::chrono::microseconds(release - now);
                return false;
            }
            if (!resend_) {
                if (++Position >= slotCount) {
                    Position = 0;
                    PassCount.fetch_add(1, std::memory_order_relaxed);
                    merged_.NewPass();
                }
            } else if (Position >= slotCount) {
                Position = 0;
            }
            const bool again = resend_;
            resend_ = false;
            FollowMergeSetting();
            const int group = merged_.MergedGroupOf(Position);
            if (group >= 0 && !again && merged_.ReadThisPass(group)) {
                skipped = true; // read with its group in this pass
            } else if (!MaySend(Position, slotCount, now)) {
                skipped = true;
                if (group >= 0) merged_.MarkRead(group);
            } else if (group >= 0) {
                merged_.MarkRead(group);
                AskGroup(group);
            } else {
                const RegisterDefinition& reg = table_.Registers[Position];
                request_.slot = Position;
                request_.slave = reg.Slave;
                request_.function = reg.RegType;
                request_.address = reg.Address;
                request_.wordCount = reg.WordCount;
                const uint32_t extraMs =
                    PollRateAt(MaxReadFreq.load(std::memory_order_relaxed)).ExtraTimeoutMs;
                request_.readTimeoutUs = (BaseReadTimeoutMs + extraMs +
                                          static_cast<uint32_t>(std::max(reg.Timeout, 0))) *
                                         1000;
                request_.name.assign(reg.Name);
                request_.group = -1;
            }
        }
        if (!skipped) break;
        // A held slave's register, one marked not polled, or one read with its
        // group, is passed over for this pass: nothing is sent and nothing charged.
        EndPassIfLast(count);
        if (!PassDue) {
            if (!PollRateAt(MaxReadFreq.load(std::memory_order_relaxed)).EveryCall) return false;
            PassDue = true;
        }
    }

    if (WaitForQuietLine(request_.readTimeoutUs) != StatusOk) {
        resend_ = true; // cancelled or failed: ask this slot again next time
        return false;
    }
    // 7 or 9 bytes for one or two registers; never more than the link's buffer holds.
    ExpectedLength = std::min<uint32_t>(2u * request_.wordCount + 5, CFtdi::RxBufferSize);
    sentUs_ = time_.MonotonicUs();
    codec_.SendRequest(static_cast<uint8_t>(request_.slave), request_.function,
                       static_cast<uint16_t>(request_.address),
                       static_cast<uint8_t>(request_.wordCount));
    late_.Sent(static_cast<uint8_t>(request_.slave), SentRequest());
    Preview(PreviewLineKind::Tx);
    Answered = false;
    TimedOut = false;
    return true;
}

LateReplyGuard::Request PollCycle::SentRequest() const {
    return {request_.slot,      request_.function, request_.address,
            request_.wordCount, sentUs_,           request_.readTimeoutUs};
}

void PollCycle::ReadReply() {
    const auto slave = static_cast<uint8_t>(request_.slave);
    const int64_t deadline = time_.MonotonicUs() + request_.readTimeoutUs;
    const uint32_t baud = link_.BaudRate;
    uint8_t* const bytes = link_.RxBuffer;
    const Received received =
        ReceiveReply(slave, request_.function, ExpectedLength, sentUs_, deadline);
    const ReadEnd end = received.end;
    link_.BytesRead = received.length;
    if (end == ReadEnd::Broken) {
        lineActiveUs_ = time_.MonotonicUs();
        if (received.status == StatusInterrupted) {
            // The timer is stopping: charge nothing, ask again next run, and
            // let a reply that may still be on its way pass first.
            resend_ = true;
            settleUntilUs_ = lineActiveUs_ + request_.readTimeoutUs;
        }
        return; // otherwise the flags stay clear: the next call reads again without sending
    }
    lineActiveUs_ = time_.MonotonicUs();
    settleUntilUs_ = 0;

    // The next request waits for the inter-frame gap anyway: sleep it in the
    // timer rather than wake up once for the timer and again for the gap.
    const int64_t sleepUs = InterFrameGapUs(baud) - wakeMargin_.Us();
    gapWakeAtUs_ = lineActiveUs_ + sleepUs;
    nextCallDelay_ = std::chrono::microseconds(sleepUs);

    if (end == ReadEnd::Reply) {
        const int result = request_.group >= 0 ? HandleMergedReply() : HandleReply();
        Answered = true;
        // Bytes that do not check out may be noise or another frame spoiling
        // the answer, which may then still come: held as after a time-out.
        if (result == 0)
            late_.Answered(slave);
        else
            late_.Unanswered(slave, SentRequest());
        CountRead(result == 0 ? ReadOutcomeKind::Answer : ReadOutcomeKind::BadReply);
        StoreOutcome(true, result, result != 0);
        ShowNotes();
        return;
    }
    TimedOut = true;
    CountRead(end == ReadEnd::Exception ? ReadOutcomeKind::Exception : ReadOutcomeKind::Timeout);
    if (end == ReadEnd::Exception) {
        late_.Answered(slave); // it did answer, only not with data
        const uint8_t code = bytes[2];
        if (request_.group >= 0 && (code == 2 || code == 3)) {
            // The slave cannot read this span as one: its registers are asked
            // singly from now on, starting with this one, at once.
            merged_.RefusedWithException(request_.group, code, request_.name);
            resend_ = true;
            if (preview_ && preview_->PreviewActive()) {
                BuildRxLine(line_, request_.name, bytes, 5, true);
                preview_->AddPreviewLine(PreviewLineKind::RxBad, line_);
            }
            ShowNotes();
            return;
        }
    } else {
        late_.Unanswered(slave, SentRequest());
        if (request_.group >= 0 && end == ReadEnd::Short) merged_.MergedUnanswered(request_.group);
    }
    StoreOutcome(false, -1, end != ReadEnd::Exception);
    Preview(PreviewLineKind::Timeout);
    ShowNotes();
}

int PollCycle::HandleReply() {
    codec_.StoreReply(link_.RxBuffer, link_.BytesRead);
    uint8_t slave = 0;
    uint8_t function = 0;
    uint8_t byteCount = 0;
    int result = codec_.ParseReply(slave, function, byteCount, replyData_, sizeof replyData_);
    if (result == 0 && (slave != static_cast<uint8_t>(request_.slave) ||
                        function != request_.function || byteCount != 2 * request_.wordCount))
        result = MismatchedReply;
    if (preview_ && preview_->PreviewActive()) {
        BuildRxLine(line_, request_.name, codec_.RxBuffer, link_.BytesRead, result != 0);
        preview_->AddPreviewLine(result == 0 ? PreviewLineKind::RxValid : PreviewLineKind::RxBad,
                                 line_);
    }
    return result;
}

// Charges the outcome of the read to its slot, unless the table was rebuilt
// under it so that the slot now asks something else.
void PollCycle::StoreOutcome(bool complete, int result, bool slaveSilent) {
    if (request_.group >= 0) {
        StoreGroupOutcome(complete, result, slaveSilent);
        return;
    }
    int count = 0;
    {
        std::lock_guard guard(table_.Lock);
        count = table_.Count;
        RegisterDefinition& reg = table_.Registers[request_.slot];
        if (request_.slot < static_cast<uint32_t>(std::max(count, 0)) && !reg.NotPolled &&
            AsksSame(reg, request_.slave, request_.function, request_.address,
                     request_.wordCount)) {
            if (!complete) {
                ++reg.TimeoutCount;
            } else {
                reg.TimeoutCount = 0;
                if (result == 0) {
                    std::copy_n(replyData_, reg.RawData.size(), reg.RawData.begin());
                    DecodeValue(reg, DecimalSeparator);
                    JudgeAlarm(table_, static_cast<int>(request_.slot));
                    reg.LateReplyMs = 0;
                    reg.LateTimeoutMs = 0;
                }
            }
            if (complete && result == 0)
                NoteGoodRead(reg, time_.MonotonicUs());
            else
                NoteFailedRead(table_, static_cast<int>(request_.slot), slaveSilent);
            // A single read of a group on trial tells whether the slave
            // answers singly what it would not answer merged.
            const bool answered = complete && result == 0;
            if (const int trial = merged_.TrialGroupOf(request_.slot); trial >= 0) {
                if (answered) GroupName(trial, lateName_);
                merged_.SingleRead(request_.slot, answered, lateName_);
            }
        }
    }
    EndPassIfLast(count);
}

// A pass ends when the read of the last register concludes, answered or timed out.
void PollCycle::EndPassIfLast(int count) {
    if (count <= 0 || Position + 1 != static_cast<uint32_t>(count)) return;
    PassDue = false;
    LastPassEnd = Clock.ClockMs;
    stats_.CountPassEnd(lineActiveUs_);
    if (RecordingActive.load(std::memory_order_relaxed) && recordStep_) recordStep_(Clock);
    if (ChartRunning.load(std::memory_order_relaxed)) {
        if (chartStep_) chartStep_(Clock);
    } else {
        ChartLastTick.store(Clock.ClockMs, std::memory_order_relaxed);
    }
}

void PollCycle::Preview(PreviewLineKind kind) {
    if (!preview_ || !preview_->PreviewActive()) return;
    if (kind == PreviewLineKind::Tx)
        BuildTxLine(line_, request_.name, codec_.TxBuffer, codec_.TxLength);
    else
        BuildTimeoutLine(line_, request_.name);
    preview_->AddPreviewLine(kind, line_);
}

// Counts the outcome of the request last sent; called before it is stored, so
// before the pass it ends.
void PollCycle::CountRead(ReadOutcomeKind kind) {
    ReadOutcome o;
    o.kind = kind;
    o.slave = static_cast<uint8_t>(request_.slave);
    o.exceptionCode = kind == ReadOutcomeKind::Exception ? link_.RxBuffer[2] : 0;
    o.requestBytes = codec_.TxLength;
    o.replyBytes = kind == ReadOutcomeKind::Timeout ? 0 : link_.BytesRead;
    o.baudRate = link_.BaudRate.load(std::memory_order_relaxed);
    o.sentUs = sentUs_;
    o.endUs = lineActiveUs_;
    stats_.CountRead(o, Clock);
}

std::string PollCycle::FreqMesTimerTimer(uint32_t intervalMs) {
    const uint32_t passes = PassCount.exchange(0, std::memory_order_relaxed);
    const uint32_t rate =
        intervalMs == 0 ? 0 : static_cast<uint32_t>(uint64_t(passes) * 1000 / intervalMs);
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, rate).ptr;
    return "data/sec: " + std::string(digits, end);
}

// ---- Merged reads ------------------------------------------------------------

void PollCycle::FollowMergeSetting() {
    if (MergeReads.load(std::memory_order_relaxed))
        merged_.Follow(table_);
    else if (merged_.Planned())
        merged_.Forget();
}

void PollCycle::AskGroup(int group) {
    const ReadGroup& g = merged_.Group(group);
    int32_t timeoutMs = 0;
    for (int slot = g.first; slot < ReadPlan::MaxSlots; ++slot)
        if (g.members >> slot & 1)
            timeoutMs = std::max(timeoutMs, table_.Registers[size_t(slot)].Timeout);
    request_.slot = Position;
    request_.slave = g.slave;
    request_.function = g.function;
    request_.address = g.address;
    request_.wordCount = g.wordCount;
    request_.group = group;
    const uint32_t extraMs = PollRateAt(MaxReadFreq.load(std::memory_order_relaxed)).ExtraTimeoutMs;
    // The longest of its registers' time-outs, and the time its longer reply takes on the wire.
    request_.readTimeoutUs =
        (BaseReadTimeoutMs + extraMs + static_cast<uint32_t>(timeoutMs)) * 1000 +
        WireTimeUs(5u + 2u * g.wordCount, link_.BaudRate);
    GroupName(group, request_.name);
}

// Checks a merged reply in the link's RxBuffer (longer than the codec keeps)
// and keeps its data for the members.
int PollCycle::HandleMergedReply() {
    const uint8_t* frame = link_.RxBuffer;
    const uint32_t length = link_.BytesRead;
    const size_t dataBytes = 2u * request_.wordCount;
    int result = -1;
    if (length >= 5 && HasValidCrc(frame, length)) {
        result = 0;
        if (frame[0] != static_cast<uint8_t>(request_.slave) || frame[1] != request_.function ||
            frame[2] != dataBytes || length != dataBytes + 5)
            result = MismatchedReply;
    }
    if (result == 0) std::memcpy(replyData_, frame + 3, dataBytes);
    if (preview_ && preview_->PreviewActive()) {
        BuildRxLine(line_, request_.name, frame, length, result != 0);
        preview_->AddPreviewLine(result == 0 ? PreviewLineKind::RxValid : PreviewLineKind::RxBad,
                                 line_);
    }
    return result;
}

// Charges the outcome of a merged read to each member that still asks what
// it asked when the group was planned; each takes its own words of the reply.
void PollCycle::StoreGroupOutcome(bool complete, int result, bool slaveSilent) {
    int count = 0;
    {
        std::lock_guard guard(table_.Lock);
        count = table_.Count;
        const ReadGroup& g = merged_.Group(request_.group);
        const int limit = std::min(std::max(count, 0), ReadPlan::MaxSlots);
        const int64_t nowUs = time_.MonotonicUs();
        for (int slot = 0; slot < limit; ++slot) {
            if (!(g.members >> slot & 1)) continue;
            RegisterDefinition& reg = table_.Registers[size_t(slot)];
            const ReadSlot& asked = merged_.PlannedSlot(uint32_t(slot));
            if (reg.NotPolled ||
                !AsksSame(reg, asked.slave, asked.function, asked.address, asked.wordCount))
                continue;
            if (!complete || result != 0) {
                if (!complete)
                    ++reg.TimeoutCount;
                else
                    reg.TimeoutCount = 0;
                NoteFailedRead(table_, slot, slaveSilent);
                continue;
            }
            reg.TimeoutCount = 0;
            // As a read of this register alone leaves them.
            const size_t offset = 2u * size_t(asked.address - g.address);
            std::copy_n(replyData_ + offset, reg.RawData.size(), reg.RawData.begin());
            DecodeValue(reg, DecimalSeparator);
            JudgeAlarm(table_, slot);
            reg.LateReplyMs = 0;
            reg.LateTimeoutMs = 0;
            NoteGoodRead(reg, nowUs);
        }
    }
    EndPassIfLast(count);
}

// The notes of groups now read singly, once the frame monitor shows them.
void PollCycle::ShowNotes() {
    if (!preview_ || !preview_->PreviewActive()) return;
    MergedReads::Note note;
    while (merged_.TakeNote(note)) {
        BuildMergedReadNote(line_, note,
                            EnglishNotes.load(std::memory_order_relaxed) ? Language::English
                                                                         : Language::Polish);
        preview_->AddPreviewLine(PreviewLineKind::Note, line_);
    }
}
