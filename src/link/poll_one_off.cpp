// SPDX-License-Identifier: GPL-3.0-or-later
// The poll cycle's side of the one-off requests: one request sent and its
// reply read within one call, between two register reads.
#include "link/converter_link.h"
#include "link/modbus_codec.h"
#include "link/poll_cycle.h"
#include "registers/register_definition.h"

#include <algorithm>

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
    // Taken before the write, as for a register's read: a thread held up
    // after it must not make a reply in time look as if it came too soon.
    const int64_t sentUs = time_.MonotonicUs();
    const bool sent = codec_.SendPdu(slave, request.Pdu.data(), request.Pdu.size());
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
        NoSlot, function,         0, static_cast<uint16_t>(expected >= 5 ? (expected - 5) / 2 : 0),
        sentUs, request.TimeoutUs};
    late_.Sent(slave, asked);

    const Received received = ReceiveReply(slave, function, static_cast<uint32_t>(expected), sentUs,
                                           sentUs + request.TimeoutUs);
    const ReadEnd end = received.end;
    const size_t length = received.length;
    lineActiveUs_ = time_.MonotonicUs();
    if (end != ReadEnd::Broken)
        settleUntilUs_ = 0;
    else if (received.status == StatusInterrupted) // the timer is stopping: let the reply pass
        settleUntilUs_ = lineActiveUs_ + request.TimeoutUs;
    // With a broken link (or one being closed) the reply is lost, and the
    // request is not sent again.
    uint8_t* const bytes = link_.RxBuffer;
    outcome.Reply.assign(bytes, bytes + (end == ReadEnd::Broken ? 0 : length));

    OneOffResult result = OneOffResult::Timeout;
    if (end == ReadEnd::Exception) {
        result = OneOffResult::Exception;
        outcome.ExceptionCode = bytes[2];
    } else if (end == ReadEnd::Reply) {
        const bool good =
            HasValidCrc(bytes, length) &&
            (request.Expect != OneOffRequest::ReplyKind::Echo || outcome.Reply == outcome.Sent);
        result = good ? OneOffResult::Reply : OneOffResult::BadReply;
    } else if (end == ReadEnd::Broken) {
        result = OneOffResult::LinkGone;
    }
    if (result == OneOffResult::Reply || result == OneOffResult::Exception)
        late_.Answered(slave);
    else
        late_.Unanswered(slave, asked); // its reply may still come: hold the slave

    if (previewing && end != ReadEnd::Broken) {
        if (end == ReadEnd::Short)
            BuildTimeoutLine(line_, request.Name);
        else
            BuildRxLine(line_, request.Name, bytes, length, result == OneOffResult::BadReply);
        preview_->AddPreviewLine(end == ReadEnd::Short              ? PreviewLineKind::Timeout
                                 : result == OneOffResult::BadReply ? PreviewLineKind::RxBad
                                                                    : PreviewLineKind::RxValid,
                                 line_);
    }
    finish(result);
}
