// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Slaves that answer after their time-out. A read reply does not name its
// register, so a late reply to one request of a slave looks exactly like the
// answer to the next request to it; only time and order tell them apart. The
// guard keeps, per slave, the requests whose reply may still come, how late
// the slave has shown itself to be, and until when no request may go to it:
//
// - a read that ends without its reply (nothing, too little, or bytes that do
//   not check out) holds the slave until that reply has come and gone, or for
//   as long as a late reply of it could still come: the read time-out again
//   plus at least FirstLateWindowUs (so a first late reply is caught too), or
//   one and a half times the lateness seen, if longer;
// - a whole frame of a slave that arrives outside the read of its answer
//   (nothing awaited, in a drain, another slave or request being read) is a
//   late reply: to the oldest unanswered request of that slave with its
//   function and length, else to the last one sent. It shows by how much the
//   slave is late, and ends the hold once nothing of the slave is awaited.
// Other slaves are not held up. A dead slave is held too, so it is asked less
// often, never more.

#include <array>
#include <cstdint>
#include <optional>

class LateReplyGuard {
public:
    // Beyond a second time-out, the least time a first late reply is waited for.
    static constexpr int64_t FirstLateWindowUs = 150'000;
    // A frame later than this after every request to its slave answers none of them.
    static constexpr int64_t MaxLatenessUs = 2'000'000;

    struct Request {
        uint32_t slot = 0;
        uint8_t function = 0;
        int32_t address = 0;
        uint16_t wordCount = 0;
        int64_t sentUs = 0;
        uint32_t readTimeoutUs = 0;
    };
    struct LateReply {
        Request answers; // the request the late frame is taken to answer
        int64_t afterUs; // from that request to the frame
    };
    // What a frame says of the request it answers.
    struct Frame {
        uint8_t slave = 0;
        uint8_t function = 0;  // with 0x80 for an exception
        uint8_t byteCount = 0; // data bytes of a read reply
        bool Answers(const Request& r) const;
    };

    // A request went out to `slave` (its next turn is taken).
    void Sent(uint8_t slave, const Request& request);
    // Its reply came in time: nothing of the slave is awaited any more.
    void Answered(uint8_t slave);
    // The read ended without the reply: it may still come, late. Holds the slave.
    void Unanswered(uint8_t slave, const Request& request);
    // A whole frame arrived at `atUs` outside the read of its answer;
    // `duringOwnRead` when a request to its slave is being read. Nothing for
    // a frame that answers no request of its slave sent within MaxLatenessUs.
    std::optional<LateReply> LateFrame(const Frame& frame, int64_t atUs, bool duringOwnRead);

    // No request may go to `slave` before this time (0: none held).
    int64_t HeldUntilUs(uint8_t slave) const { return slaves_[slave].holdUntilUs; }
    // The slot whose read last ended without its reply, while that slave's
    // next request has not gone out: its next turn is the slave's slot after
    // this one, so a slave held again and again still has all its registers
    // asked in turn. -1: no turn pending.
    int32_t TurnAfter(uint8_t slave) const { return slaves_[slave].turnAfter; }
    // The greatest lateness the slave has shown, 0 if none.
    int64_t LatenessUs(uint8_t slave) const { return slaves_[slave].latenessUs; }

private:
    static constexpr size_t MaxAwaited = 4;
    struct Slave {
        std::array<Request, MaxAwaited> awaited{}; // oldest first
        size_t awaitedCount = 0;
        Request last{};
        Request previous{};
        int sentCount = 0; // 0, 1 or 2: how many of last/previous are set
        int64_t latenessUs = 0;
        int64_t holdUntilUs = 0;
        int32_t turnAfter = -1;
    };

    void DropOlderThan(Slave& s, int64_t limitUs);
    int64_t HoldFor(const Slave& s, const Request& request) const;

    std::array<Slave, 256> slaves_{};
};
