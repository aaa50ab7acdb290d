// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/reply_frames.h"

#include "link/modbus_codec.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsReadFunction(uint8_t function) {
    return function >= 1 && function <= 4;
}

} // namespace

size_t ClaimedReplyLength(const uint8_t* bytes, size_t count) {
    if (count < 2) return 0;
    const uint8_t function = bytes[1];
    // An exception reply (high bit set) to a read function is always 5 bytes: slave, function,
    // code and two CRC bytes; any other function claims nothing.
    if (function & 0x80) return IsReadFunction(function & 0x7F) ? 5 : 0;
    if (!IsReadFunction(function) || count < 3) return 0;
    // A read reply adds its byte count to five header and CRC bytes, e.g. a byte count of 4 claims
    // 9 bytes.
    return 5 + size_t(bytes[2]);
}

bool HasValidCrc(const uint8_t* frame, size_t length) {
    if (length < 4) return false;
    // The CRC covers all but the last two bytes, and the high byte of Crc16's result must come
    // first; under 4 bytes there is no room for a CRC.
    const uint16_t crc = CModbus::Crc16(frame, length - 2);
    return frame[length - 2] == (crc >> 8) && frame[length - 1] == (crc & 0xFF);
}

ReplyShape ExamineReply(const uint8_t* bytes, size_t count, uint8_t slave, uint8_t function,
                        size_t expectedLength) {
    // With fewer than two bytes neither slave nor function is known, so at least three bytes are
    // asked for, enough to reach a byte count.
    if (count < 2) return {ReplyShape::Incomplete, std::max<size_t>(expectedLength, 3)};
    const bool ours = bytes[0] == slave;
    if (ours && bytes[1] == (function | 0x80)) {
        if (count < 5) return {ReplyShape::Incomplete, 5};
        return HasValidCrc(bytes, 5) ? ReplyShape{ReplyShape::Exception, 5}
                                     : ReplyShape{ReplyShape::Garbage, 0};
    }
    // Any other function's reply (a write's echo or confirmation) is known by
    // the length awaited alone.
    if (ours && bytes[1] == function && !IsReadFunction(function))
        return count < expectedLength ? ReplyShape{ReplyShape::Incomplete, expectedLength}
                                      : ReplyShape{ReplyShape::Answer, expectedLength};
    // A frame that is not an exception needs its third byte, the byte count, before its length can
    // be told.
    if (count < 3 && !(bytes[1] & 0x80))
        return {ReplyShape::Incomplete, std::max<size_t>(expectedLength, 3)};
    const size_t length = ClaimedReplyLength(bytes, count);
    if (length == 0) return {ReplyShape::Garbage, 0};
    // A match on slave, function and awaited length is taken as the answer without a CRC check
    // here.
    if (ours && bytes[1] == function && length == expectedLength)
        return count < length ? ReplyShape{ReplyShape::Incomplete, length}
                              : ReplyShape{ReplyShape::Answer, length};
    // Another frame must be whole before its CRC decides between Foreign and Garbage.
    if (count < length) return {ReplyShape::Incomplete, length};
    return HasValidCrc(bytes, length) ? ReplyShape{ReplyShape::Foreign, length}
                                      : ReplyShape{ReplyShape::Garbage, 0};
}

void ReplyFrameScanner::Add(const uint8_t* bytes, size_t count) {
    // A batch that alone fills the buffer replaces everything: of 600 bytes, the last 512 (from
    // byte 88 on) are kept.
    if (count >= Capacity) {
        std::memcpy(buffer_, bytes + (count - Capacity), Capacity);
        size_ = Capacity;
        return;
    }
    // Otherwise the oldest bytes make room, e.g. 500 held plus 20 new drops 8.
    if (size_ + count > Capacity) Consume(size_ + count - Capacity);
    std::memcpy(buffer_ + size_, bytes, count);
    size_ += count;
}

void ReplyFrameScanner::Consume(size_t count) {
    // Clamped so that consuming more than is held empties the buffer.
    count = std::min(count, size_);
    std::memmove(buffer_, buffer_ + count, size_ - count);
    size_ -= count;
}
