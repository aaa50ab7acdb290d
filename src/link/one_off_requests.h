// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One-off requests: a frame the GUI thread wants on the bus once (a write, a
// read of its own), outside the register table. The poll thread sends it
// between two register reads, keeping the inter-frame gap, reads its reply
// and hands the outcome to the request's `done` (docs/threads.md).
//
// - Any function and data may go out; the reply is recognised by its slave
//   and function and either its exact length or as the exact echo of the
//   request. An exception reply of that slave to that function is one too.
// - A request to a slave held after a missed reply (late_replies.h) waits
//   until the hold ends, so the late reply it waits for cannot pass for this
//   one's answer; still held MaxHeldWaitUs after the poll thread first saw
//   it, it fails with SlaveHeld and nothing is sent.
// - Once sent, a request ends with exactly one outcome and is never sent
//   again by itself, whatever happens to the link.
// - A reply that comes after its time-out answers no register: it is a late
//   reply like any other, held off and shown, never decoded.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct OneOffRequest {
    enum class ReplyKind {
        Length, // slave, function, then ReplyLength bytes in all (CRC included)
        Echo,   // the request itself, byte for byte
    };

    uint8_t Slave = 1;
    std::vector<uint8_t> Pdu; // function code and data: the frame without slave and CRC
    ReplyKind Expect = ReplyKind::Length;
    size_t ReplyLength = 0;
    uint32_t TimeoutUs = 100'000; // from the end of the request to the whole reply
    std::string Name;             // names its lines in the frame monitor

    // A read of `count` registers (function 3 or 4).
    static OneOffRequest Read(uint8_t slave, uint8_t function, uint16_t address, uint16_t count,
                              uint32_t timeoutUs);
    // What is wrong with it to be sent at all (an empty string: nothing).
    std::string Problem() const;
};

enum class OneOffResult {
    Reply,     // the awaited reply, CRC good (an echo equal to the request)
    Exception, // the slave answered with an exception: ExceptionCode
    Timeout,   // nothing, or too little, within the time-out
    BadReply,  // the reply's length came, but not a good frame (CRC, a wrong echo)
    SlaveHeld, // not sent: the slave stayed held after a missed reply
    LinkGone,  // not sent, or its reply lost: no link, the link broke or was closed
    Refused,   // not sent: the request cannot go out (OneOffRequest::Problem)
};

struct OneOffOutcome {
    OneOffResult Result = OneOffResult::LinkGone;
    std::vector<uint8_t> Sent;  // the frame as written, CRC included; empty if none was
    std::vector<uint8_t> Reply; // the reply frame; the bytes read for a bad one
    uint8_t ExceptionCode = 0;

    // The data bytes of a read reply (after the byte count, before the CRC).
    std::vector<uint8_t> ReadData() const;
};

// The requests waiting for the poll thread, in the order they came.
// Thread-safe; `done` runs on the thread that ends the request (the poll
// thread, or the one calling FailAll), never under the queue's lock.
class OneOffQueue {
public:
    using Done = std::function<void(const OneOffOutcome&)>;
    static constexpr int64_t MaxHeldWaitUs = 3'000'000;

    struct Entry {
        OneOffRequest Request;
        Done OnDone;
        int64_t FirstSeenUs = -1; // when the poll thread first found it waiting
    };

    // Queues the request; one that cannot go out ends at once as Refused.
    void Add(OneOffRequest request, Done done);
    bool Empty() const { return size_.load(std::memory_order_acquire) == 0; }
    // Takes the first request whose slave is not held now. Requests held for
    // longer than MaxHeldWaitUs end as SlaveHeld.
    std::optional<Entry> TakeReady(int64_t nowUs, const std::function<bool(uint8_t)>& held);
    // Ends every waiting request with `result` (nothing was sent).
    void FailAll(OneOffResult result);

private:
    mutable std::mutex mutex_;
    std::deque<Entry> waiting_;
    std::atomic<size_t> size_{0};
};
