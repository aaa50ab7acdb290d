// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Modbus RTU replies on a byte stream: where a frame ends, whether it is whole,
// and whether it answers the request being read. A read reply (functions 1 to
// 4) is slave, function, byte count, data, CRC; an exception reply is 5 bytes.

#include <cstddef>
#include <cstdint>

// Length the frame at `bytes` claims from its header: 5 + byte count for a read
// reply, 5 for an exception; 0 when its function is none a master reads with,
// or too few bytes (`count`) are there to tell.
size_t ClaimedReplyLength(const uint8_t* bytes, size_t count);

// True when the last two of `length` bytes are the CRC of the others.
bool HasValidCrc(const uint8_t* frame, size_t length);

// What the bytes at the start of a reply read are, for the request (slave,
// function) awaiting `expectedLength` bytes. A function other than a read's
// is answered by a frame of that slave and function and that length.
struct ReplyShape {
    enum Kind {
        Incomplete, // more bytes are needed to tell: `length` in all
        Answer,     // header and length of the awaited reply (its CRC is checked later)
        Exception,  // a whole exception reply of that slave to that function
        Foreign,    // a whole frame with a good CRC that answers another request
        Garbage,    // no frame starts here
    };
    Kind kind = Incomplete;
    size_t length = 0;
};
ReplyShape ExamineReply(const uint8_t* bytes, size_t count, uint8_t slave, uint8_t function,
                        size_t expectedLength);

// Collects bytes taken off the line outside a reply read (drains) and hands
// out the whole frames among them. Bytes that start no frame with a good CRC
// are dropped one at a time, as a receiver finds its way back into a stream.
class ReplyFrameScanner {
public:
    static constexpr size_t Capacity = 512;

    // Keeps the newest `Capacity` bytes if more come than it holds.
    void Add(const uint8_t* bytes, size_t count);
    // Calls onFrame(const uint8_t* frame, size_t length) for each whole frame
    // found so far. With `lineQuiet` nothing more belongs to what is held, so
    // an incomplete rest is searched byte by byte and then dropped.
    template <typename OnFrame> void TakeFrames(bool lineQuiet, OnFrame&& onFrame);
    bool Empty() const { return size_ == 0; }

private:
    uint8_t buffer_[Capacity] = {};
    size_t size_ = 0;
    void Consume(size_t count);
};

template <typename OnFrame> void ReplyFrameScanner::TakeFrames(bool lineQuiet, OnFrame&& onFrame) {
    constexpr size_t MinFrame = 5;
    size_t at = 0;
    while (size_ - at >= MinFrame) {
        const size_t left = size_ - at;
        const size_t length = ClaimedReplyLength(buffer_ + at, left);
        if (length == 0) {
            ++at;
            continue;
        }
        if (length > left) {
            if (!lineQuiet) break; // the rest may still come
            ++at;
            continue;
        }
        if (HasValidCrc(buffer_ + at, length)) {
            onFrame(static_cast<const uint8_t*>(buffer_ + at), length);
            at += length;
        } else {
            ++at;
        }
    }
    Consume(lineQuiet ? size_ : at);
}
