// SPDX-License-Identifier: GPL-3.0-or-later
// The poll cycle's reading of the line, shared by the register reads and the
// one-off requests: the quiet before a request, the stray and late frames
// taken on the way, and the awaited reply.
#include "link/poll_cycle.h"

#include "link/bus_timing.h"
#include "link/converter_link.h"
#include "link/reply_frames.h"
#include "registers/register_definition.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <mutex>

namespace {

constexpr uint32_t DrainChunk = 64;

} // namespace

bool PollCycle::AsksSame(const RegisterDefinition& reg, int32_t slave, uint8_t function,
                         int32_t address, uint16_t wordCount) {
    return reg.Slave == slave && reg.RegType == function && reg.Address == address &&
           reg.WordCount == wordCount;
}

// Takes what is queued without waiting, then holds the request back until the
// line has been silent for the inter-frame gap since the last reply, time-out
// or stray byte (and, after a cancelled read, until its reply has had time to
// come). Whole frames among what it takes are late replies.
uint32_t PollCycle::WaitForQuietLine(uint32_t readTimeoutUs) {
    SerialDriver& driver = link_.Driver();
    const SerialHandle handle = link_.Handle;
    const int64_t gapUs = InterFrameGapUs(link_.BaudRate);
    const int64_t giveUpUs = time_.MonotonicUs() + int64_t(readTimeoutUs) * 2 + gapUs;
    uint32_t timeoutUs = 0;
    // The status query at the start of this call said whether bytes wait:
    // with none, the first drain would find nothing.
    bool drain = link_.RxQueue > 0;
    int64_t sleepEndUs = 0; // where a wait for bytes with nothing to come should end
    for (;;) {
        uint32_t got = 0;
        DriverStatus status = StatusOk;
        if (drain || timeoutUs > 0) {
            status = driver.SetReadTimeout(handle, timeoutUs);
            if (status == StatusOk) status = driver.Read(handle, link_.RxBuffer, DrainChunk, got);
            if (status != StatusOk) return status;
        }
        drain = true;
        const int64_t now = time_.MonotonicUs();
        if (sleepEndUs != 0 && got == 0) wakeMargin_.Woke(now - sleepEndUs);
        sleepEndUs = 0;
        if (got > 0) {
            lineActiveUs_ = now; // a late or stray frame: it is over once the line is quiet
            settleUntilUs_ = 0;
            timeoutUs = 0; // more may be queued
            drained_.Add(link_.RxBuffer, got);
            ScanDrained(false, now);
        }
        const int64_t readyAt = std::min(std::max(lineActiveUs_ + gapUs, settleUntilUs_), giveUpUs);
        if (now >= readyAt) {
            ScanDrained(true, now);
            break;
        }
        if (got == DrainChunk) continue;
        // The end of the gap is met by watching the clock for its last
        // stretch: a sleep would overshoot it by about as much.
        const int64_t marginUs = wakeMargin_.Us();
        if (readyAt - now <= marginUs) {
            time_.SpinUntilUs(readyAt);
            timeoutUs = 0;
        } else {
            timeoutUs = static_cast<uint32_t>(readyAt - now - marginUs);
            sleepEndUs = now + timeoutUs;
        }
    }
    settleUntilUs_ = 0;
    return StatusOk;
}

// Takes what the last status query found waiting, without waiting for more.
void PollCycle::TakeWaitingBytes() {
    if (link_.RxQueue == 0) return;
    SerialDriver& driver = link_.Driver();
    uint32_t got = DrainChunk;
    for (uint32_t taken = 0; got == DrainChunk && taken < CFtdi::RxBufferSize; taken += got) {
        got = 0;
        if (driver.SetReadTimeout(link_.Handle, 0) != StatusOk ||
            driver.Read(link_.Handle, link_.RxBuffer, DrainChunk, got) != StatusOk || got == 0)
            return;
        const int64_t now = time_.MonotonicUs();
        lineActiveUs_ = now;
        drained_.Add(link_.RxBuffer, got);
        ScanDrained(false, now);
    }
}

void PollCycle::ScanDrained(bool lineQuiet, int64_t atUs) {
    drained_.TakeFrames(lineQuiet, [&](const uint8_t* frame, size_t length) {
        OnLateFrame(frame, length, atUs, false);
    });
}

// Reads until the awaited reply (`expected` bytes, or an exception) is whole,
// setting aside the late replies of earlier requests that come first, or until
// `deadlineUs`. A reply is complete no sooner than request and reply take on
// the wire after `sentUs`: one that is was on its way before the request.
PollCycle::Received PollCycle::ReceiveReply(uint8_t slave, uint8_t function, uint32_t expected,
                                            int64_t sentUs, int64_t deadlineUs) {
    SerialDriver& driver = link_.Driver();
    const SerialHandle handle = link_.Handle;
    const uint32_t baud = link_.BaudRate;
    uint8_t* const bytes = link_.RxBuffer;
    uint32_t have = 0;
    uint32_t want = expected;
    for (;;) {
        bool timeUp = false;
        if (have < want) {
            const int64_t leftUs = std::max<int64_t>(deadlineUs - time_.MonotonicUs(), 0);
            uint32_t got = 0;
            DriverStatus status = driver.SetReadTimeout(handle, static_cast<uint32_t>(leftUs));
            if (status == StatusOk) status = driver.Read(handle, bytes + have, want - have, got);
            if (status != StatusOk) return {ReadEnd::Broken, have, status};
            have += got;
            timeUp = have < want;
        }
        const int64_t now = time_.MonotonicUs();
        const ReplyShape shape = ExamineReply(bytes, have, slave, function, expected);
        if (shape.kind == ReplyShape::Answer || shape.kind == ReplyShape::Exception) {
            if (now < sentUs + int64_t(WireTimeUs(8 + uint32_t(shape.length), baud))) {
                if (HasValidCrc(bytes, shape.length)) OnLateFrame(bytes, shape.length, now, true);
                SetAside(have, shape.length);
                continue;
            }
            return {shape.kind == ReplyShape::Answer ? ReadEnd::Reply : ReadEnd::Exception,
                    static_cast<uint32_t>(shape.length)};
        }
        if (shape.kind == ReplyShape::Foreign) {
            OnLateFrame(bytes, shape.length, now, bytes[0] == slave);
            SetAside(have, shape.length);
            continue;
        }
        if (!timeUp) {
            if (shape.kind == ReplyShape::Incomplete) {
                want = static_cast<uint32_t>(std::min<size_t>(shape.length, CFtdi::RxBufferSize));
                continue;
            }
            if (have < expected) { // no frame starts here: read what was awaited
                want = expected;
                continue;
            }
        }
        // As many bytes as awaited that make no frame are a bad reply, fewer a time-out.
        return {have >= expected ? ReadEnd::Reply : ReadEnd::Short, std::min(have, expected)};
    }
}

// Drops the first `length` of `have` bytes read.
void PollCycle::SetAside(uint32_t& have, size_t length) {
    const auto n = static_cast<uint32_t>(std::min<size_t>(length, have));
    std::memmove(link_.RxBuffer, link_.RxBuffer + n, have - n);
    have -= n;
}

void PollCycle::OnLateFrame(const uint8_t* frame, size_t length, int64_t atUs, bool duringOwnRead) {
    const uint8_t slave = frame[0];
    const auto late = late_.LateFrame({slave, frame[1], frame[2]}, atUs, duringOwnRead);
    const bool previewing = preview_ && preview_->PreviewActive();
    uint32_t afterMs = 0;
    bool named = false;
    if (late) {
        afterMs = static_cast<uint32_t>((late->afterUs + 999) / 1000);
        stats_.CountLateReply(slave, afterMs, Clock);
        const LateReplyGuard::Request& r = late->answers;
        std::lock_guard guard(table_.Lock);
        RegisterDefinition& reg =
            table_.Registers[std::min<size_t>(r.slot, RegisterTable::Capacity - 1)];
        if (r.slot < static_cast<uint32_t>(std::max(table_.Count, 0)) && !reg.NotPolled &&
            AsksSame(reg, slave, r.function, r.address, r.wordCount) && reg.Slave == slave) {
            if (late->afterUs > int64_t(r.readTimeoutUs)) {
                reg.LateReplyMs = afterMs;
                reg.LateTimeoutMs = r.readTimeoutUs / 1000;
            }
            if (previewing) {
                lateName_.assign(reg.Name);
                named = true;
            }
        } else if (const int group = LateGroupReply(*late, slave); group >= 0 && previewing) {
            GroupName(group, lateName_);
            named = true;
        }
    }
    if (!previewing) return;
    if (!named) {
        char digits[4];
        const auto end = std::to_chars(digits, digits + sizeof digits, slave).ptr;
        lateName_.assign("Slave ");
        lateName_.append(digits, end);
    }
    BuildLateLine(line_, lateName_, frame, length, afterMs);
    preview_->AddPreviewLine(PreviewLineKind::RxLate, line_);
}

// The members' names as the frame monitor shows the group: first..last.
void PollCycle::GroupName(int group, std::string& out) const {
    const ReadGroup& g = merged_.Group(group);
    int last = g.first;
    for (int slot = g.first; slot < ReadPlan::MaxSlots; ++slot)
        if (g.members >> slot & 1) last = slot;
    out.assign(table_.Registers[size_t(g.first)].Name);
    out.append("..");
    out.append(table_.Registers[size_t(last)].Name);
}

// A late reply to a merged request: its members learn how late their slave
// is, and a group on trial is merged again, since the slave does answer it.
// The group, -1 when the reply answers no merged request of the plan.
int PollCycle::LateGroupReply(const LateReplyGuard::LateReply& late, uint8_t slave) {
    const LateReplyGuard::Request& r = late.answers;
    if (!merged_.Planned() || r.slot >= uint32_t(ReadPlan::MaxSlots)) return -1;
    const int group = merged_.GroupAt(r.slot);
    if (group < 0) return -1;
    const ReadGroup& g = merged_.Group(group);
    if (static_cast<uint8_t>(g.slave) != slave || g.function != r.function ||
        g.address != r.address || g.wordCount != r.wordCount)
        return -1;
    merged_.MergedAnsweredLate(group);
    if (late.afterUs <= int64_t(r.readTimeoutUs)) return group;
    const auto afterMs = static_cast<uint32_t>((late.afterUs + 999) / 1000);
    const int limit = std::min(std::max(table_.Count, 0), ReadPlan::MaxSlots);
    for (int slot = 0; slot < limit; ++slot) {
        if (!(g.members >> slot & 1)) continue;
        RegisterDefinition& reg = table_.Registers[size_t(slot)];
        const ReadSlot& asked = merged_.PlannedSlot(uint32_t(slot));
        if (reg.NotPolled ||
            !AsksSame(reg, asked.slave, asked.function, asked.address, asked.wordCount))
            continue;
        reg.LateReplyMs = afterMs;
        reg.LateTimeoutMs = r.readTimeoutUs / 1000;
    }
    return group;
}
