// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/one_off_requests.h"

#include "link/modbus_codec.h"

#include <algorithm>

namespace {

// Slave, CRC and the frame must fit the codec's and the link's buffers.
constexpr size_t MaxPdu = CModbus::BufferSize - 3;
// Largest whole reply, CRC included, that Problem accepts for a Length request; the lower bound of
// 5 is the size of an exception reply.
constexpr size_t MaxReply = 256;

// Ends a request that was never sent: the outcome carries only the result, with Sent and Reply
// left empty, and a missing callback is skipped.
void End(OneOffQueue::Entry& entry, OneOffResult result) {
    OneOffOutcome outcome;
    outcome.Result = result;
    if (entry.OnDone) entry.OnDone(outcome);
}

} // namespace

OneOffRequest OneOffRequest::Read(uint8_t slave, uint8_t function, uint16_t address,
                                  uint16_t count, uint32_t timeoutUs) {
    OneOffRequest r;
    r.Slave = slave;
    r.Pdu = {function, uint8_t(address >> 8), uint8_t(address & 0xFF), uint8_t(count >> 8),
             uint8_t(count & 0xFF)};
    r.Expect = ReplyKind::Length;
    // Slave, function and byte count, two bytes per register, then two CRC bytes: 10 registers
    // expect 3 + 20 + 2 = 25 bytes.
    r.ReplyLength = 5 + 2 * size_t(count);
    r.TimeoutUs = timeoutUs;
    return r;
}

std::string OneOffRequest::Problem() const {
    if (Slave == 0) return "broadcast: no reply would come";
    if (Pdu.empty()) return "no function code";
    // MaxPdu is 125, since slave and CRC add 3 bytes to the 128-byte codec buffer.
    if (Pdu.size() > MaxPdu) return "frame too long";
    if (Expect == ReplyKind::Length && (ReplyLength < 5 || ReplyLength > MaxReply))
        return "reply length out of range";
    return {};
}

std::vector<uint8_t> OneOffOutcome::ReadData() const {
    if (Result != OneOffResult::Reply || Reply.size() < 5) return {};
    // Data is cut to what lies between the 3-byte header and the CRC: a 9-byte reply whose byte
    // count claims 10 yields 4 bytes.
    const size_t count = std::min<size_t>(Reply[2], Reply.size() - 5);
    return {Reply.begin() + 3, Reply.begin() + 3 + long(count)};
}

void OneOffQueue::Add(OneOffRequest request, Done done) {
    Entry entry{std::move(request), std::move(done), -1};
    // A Refused request ends before the lock is taken, so its done runs on the caller's thread.
    if (!entry.Request.Problem().empty()) {
        End(entry, OneOffResult::Refused);
        return;
    }
    std::lock_guard guard(mutex_);
    waiting_.push_back(std::move(entry));
    size_.store(waiting_.size(), std::memory_order_release);
}

std::optional<OneOffQueue::Entry> OneOffQueue::TakeReady(int64_t nowUs,
                                                         const std::function<bool(uint8_t)>& held) {
    std::vector<Entry> expired;
    std::optional<Entry> ready;
    {
        std::lock_guard guard(mutex_);
        // Only the first entry whose slave is not held is taken, and later ones keep their place;
        // held entries waiting longer than MaxHeldWaitUs since first seen are removed.
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            if (it->FirstSeenUs < 0) it->FirstSeenUs = nowUs;
            if (!held(it->Request.Slave)) {
                if (!ready) {
                    ready = std::move(*it);
                    it = waiting_.erase(it);
                    continue;
                }
            } else if (nowUs - it->FirstSeenUs > MaxHeldWaitUs) {
                expired.push_back(std::move(*it));
                it = waiting_.erase(it);
                continue;
            }
            ++it;
        }
        size_.store(waiting_.size(), std::memory_order_release);
    }
    // Callbacks run after the lock is released, so one that calls Add cannot block on the mutex.
    for (Entry& e : expired)
        End(e, OneOffResult::SlaveHeld);
    return ready;
}

void OneOffQueue::FailAll(OneOffResult result) {
    std::deque<Entry> failed;
    {
        std::lock_guard guard(mutex_);
        // Swapping empties the queue in one step under the lock; entries added afterwards wait for
        // the next call.
        failed.swap(waiting_);
        size_.store(0, std::memory_order_release);
    }
    for (Entry& e : failed)
        End(e, result);
}
