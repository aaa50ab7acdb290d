// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/byte_order_source.h"

#include "app/core_session.h"
#include "registers/byte_order_table.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>

namespace {

// Beyond the register's own extra time: a one-off read has the bus to itself.
constexpr uint32_t OneOffReadTimeoutMs = 100;

} // namespace

// The lambda keeps a reference to `session`, so the session must outlive every use of the reader.
RawBytesReader SessionRawBytesReader(CoreSession& session) {
    return [&session](const RegisterDefinition& reg, QObject* receiver,
                      std::function<void(const RawBytesReply&)> done) {
        // An Online of 0 means the link is down. The reply then comes from the held bytes, or
        // stays Source::None with Count 0 when none are held.
        if (session.Link().Online.load() == 0) {
            RawBytesReply reply;
            if (const auto held =
                    HeldRawBytes(session.Table(), reg.Slave, reg.RegType, reg.Address)) {
                reply.From = RawBytesReply::Source::Held;
                reply.Raw = held->Raw;
                reply.Count = held->Count;
            }
            // Later, as a read's outcome would come.
            QMetaObject::invokeMethod(
                receiver,
                [receiver = QPointer<QObject>(receiver), done, reply] {
                    // The QPointer becomes null if the receiver is destroyed before the queued
                    // call runs, and then `done` is skipped.
                    if (receiver) done(reply);
                },
                Qt::QueuedConnection);
            return;
        }
        // A negative register timeout counts as 0. For example, Timeout 50 gives 100 + 50 = 150
        // ms, passed as 150,000.
        const uint32_t timeoutMs = OneOffReadTimeoutMs + uint32_t(std::max(reg.Timeout, 0));
        // Two registers give the four bytes the reply can carry.
        OneOffRequest request = OneOffRequest::Read(
            static_cast<uint8_t>(reg.Slave), reg.RegType, static_cast<uint16_t>(reg.Address), 2,
            timeoutMs * 1000);
        request.Name = reg.Name;
        session.SendOneOff(std::move(request), receiver, [done](const OneOffOutcome& outcome) {
            RawBytesReply reply;
            reply.From = RawBytesReply::Source::Bus;
            reply.Failure = outcome.Result;
            reply.ExceptionCode = outcome.ExceptionCode;
            const std::vector<uint8_t> data = outcome.ReadData();
            // Raw is filled only by a Reply of at least 4 bytes. Anything else leaves Count 0,
            // with Failure and ExceptionCode saying why.
            if (outcome.Result == OneOffResult::Reply && data.size() >= 4) {
                std::copy_n(data.begin(), 4, reply.Raw.begin());
                reply.Count = 4;
            }
            done(reply);
        });
    };
}
