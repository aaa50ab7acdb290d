// SPDX-License-Identifier: GPL-3.0-or-later
// The poll cycle's side of the one-off requests: one request sent and its
// reply read within one call, between two register reads.
#include "link/bus_timing.h"
#include "link/converter_link.h"
#include "link/modbus_codec.h"
#include "link/poll_cycle.h"
#include "registers/register_definition.h"

#include <algorithm>
#include <cstring>

namespace {

// Never a slot of the table: a late reply to a one-off request is shown,
// never charged to a register.
constexpr uint32_t NoSlot = UINT32_MAX;

} // namespace

// True when a one-off request took this call (sent, or ended without going out).
bool PollCycle::RunOneOff() {
    if (oneOffs_.Empty()) return false;
    // What came while nothing was read may be a late reply that ends a hold.
    TakeWaitingBytes();
    const int64_t now = time_.MonotonicUs();
    std::optional<OneOffQueue::Entry> entry =
        oneOffs_.TakeReady(now, [&](uint8_t slave) { return late_.HeldUntilUs(slave) > now; });
    if (!entry) return false;
    ExchangeOneOff(*entry);
    return true;
}

void PollCycle::ExchangeOneOff(OneOffQueue::Entry& entry) {
    const OneOffRequest& request = entry.Request;
    OneOffOutcome outcome;
    const auto finish = [&](OneOffResult result) {
        outcome.Result = result;
        if (entry.OnDone) entry.OnDone(outcome);
    };
    nextCallDelay_ = std::chrono::microseconds(0);
    if (WaitForQuietLine(request.TimeoutUs) != StatusOk) return finish(OneOffResult::LinkGone);

    const uint8_t slave = request.Slave;
    const uint8_t function = request.Pdu[0];
    const bool sent = codec_.SendPdu(slave, request.Pdu.data(), request.Pdu.size());
    const int64_t sentUs = time_.MonotonicUs();
    outcome.Sent.assign(codec_.TxBuffer, codec_.TxBuffer + codec_.TxLength);
    const bool previewing = preview_ && preview_->PreviewActive();
    if (previewing) {
        BuildTxLine(line_, request.Name, codec_.TxBuffer, codec_.TxLength);
        preview_->AddPreviewLine(PreviewLineKind::Tx, line_);
    }
    if (!sent) {
        lineActiveUs_ = sentUs;
        return finish(OneOffResult::LinkGone);
    }
    const size_t expected = std::min<size_t>(
        request.Expect == OneOffRequest::ReplyKind::Echo ? codec_.TxLength : request.ReplyLength,
        CFtdi::RxBufferSize);
    // A late reply is taken to answer a request of its function and length.
    const LateReplyGuard::Request asked{
        NoSlot, function, 0,
        static_cast<uint16_t>(expected >= 5 ? (expected - 5) / 2 : 0), sentUs, request.TimeoutUs};
    late_.Sent(slave, asked);

    // Reads until the awaited reply is whole, setting aside the late replies
    // of earlier requests that come first, or until the time-out.
    SerialDriver& driver = link_.Driver();
    const SerialHandle handle = link_.Handle;
    const int64_t deadline = sentUs + request.TimeoutUs;
    const uint32_t baud = link_.BaudRate;
    uint8_t* const bytes = link_.RxBuffer;
    uint32_t have = 0;
    auto want = static_cast<uint32_t>(expected);
    enum class End { Reply, Short, Exception, Broken } end = End::Short;
    size_t length = 0;
    for (;;) {
        bool timeUp = false;
        if (have < want) {
            const int64_t leftUs = std::max<int64_t>(deadline - time_.MonotonicUs(), 0);
            uint32_t got = 0;
            DriverStatus status = driver.SetReadTimeout(handle, static_cast<uint32_t>(leftUs));
            if (status == StatusOk) status = driver.Read(handle, bytes + have, want - have, got);
            if (status != StatusOk) {
                // The link broke or is being closed: the reply is lost with it,
                // and the request is not sent again.
                if (status == StatusInterrupted)
                    settleUntilUs_ = time_.MonotonicUs() + request.TimeoutUs;
                end = End::Broken;
                break;
            }
            have += got;
            timeUp = have < want;
        }
        const int64_t now = time_.MonotonicUs();
        const ReplyShape shape = ExamineReply(bytes, have, slave, function, expected);
        if (shape.kind == ReplyShape::Answer || shape.kind == ReplyShape::Exception) {
            if (now < sentUs + int64_t(WireTimeUs(uint32_t(8 + shape.length), baud))) {
                // Complete sooner than it could have crossed the wire: it was
                // on its way before the request.
                if (HasValidCrc(bytes, shape.length)) OnLateFrame(bytes, shape.length, now, true);
                SetAside(have, shape.length);
                continue;
            }
            end = shape.kind == ReplyShape::Answer ? End::Reply : End::Exception;
            length = shape.length;
            break;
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
            if (have < expected) {
                want = static_cast<uint32_t>(expected);
                continue;
            }
        }
        end = have >= expected ? End::Reply : End::Short;
        length = std::min<size_t>(have, expected);
        break;
    }
    lineActiveUs_ = time_.MonotonicUs();
    if (end != End::Broken) settleUntilUs_ = 0;
    outcome.Reply.assign(bytes, bytes + length);

    OneOffResult result = OneOffResult::Timeout;
    if (end == End::Exception) {
        result = OneOffResult::Exception;
        outcome.ExceptionCode = bytes[2];
    } else if (end == End::Reply) {
        const bool good = HasValidCrc(bytes, length) &&
                          (request.Expect != OneOffRequest::ReplyKind::Echo ||
                           outcome.Reply == outcome.Sent);
        result = good ? OneOffResult::Reply : OneOffResult::BadReply;
    } else if (end == End::Broken) {
        result = OneOffResult::LinkGone;
    }
    if (result == OneOffResult::Reply || result == OneOffResult::Exception)
        late_.Answered(slave);
    else
        late_.Unanswered(slave, asked); // its reply may still come: hold the slave

    if (previewing && end != End::Broken) {
        if (end == End::Short)
            BuildTimeoutLine(line_, request.Name);
        else
            BuildRxLine(line_, request.Name, bytes, length, result == OneOffResult::BadReply);
        preview_->AddPreviewLine(end == End::Short                  ? PreviewLineKind::Timeout
                                 : result == OneOffResult::BadReply ? PreviewLineKind::RxBad
                                                                    : PreviewLineKind::RxValid,
                                 line_);
    }
    finish(result);
}
