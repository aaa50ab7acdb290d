// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/write_frames.h"

#include "link/modbus_codec.h"

#include <algorithm>

namespace {

// Computes the CRC over every byte already in the frame and appends it high byte first; CrcOk
// below reads the last two bytes in the same order, so frames built here pass that check.
void AppendCrc(std::vector<uint8_t>& frame) {
    const uint16_t crc = CModbus::Crc16(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
}

// Big-endian: 0x012C is pushed as 0x01 then 0x2C.
void Append16(std::vector<uint8_t>& frame, uint16_t value) {
    frame.push_back(static_cast<uint8_t>(value >> 8));
    frame.push_back(static_cast<uint8_t>(value & 0xFF));
}

// Fewer than four bytes cannot hold an address, a function and the two CRC bytes, so such a reply
// is refused before any byte is read.
bool CrcOk(const uint8_t* bytes, size_t length) {
    if (length < 4) return false;
    const uint16_t crc = CModbus::Crc16(bytes, length - 2);
    return bytes[length - 2] == (crc >> 8) && bytes[length - 1] == (crc & 0xFF);
}

} // namespace

// With count 1 the frame is slave, 6, address, value and CRC, 8 bytes in all. Otherwise it is
// slave, 16, address, quantity, byte count and the words, then the CRC; for count 3 that is 2 + 2
// + 2 + 1 + 6 + 2 = 15 bytes. `words` must hold `count` values.
std::vector<uint8_t> BuildWriteRequest(uint8_t slave, uint16_t address, const uint16_t* words,
                                       int count) {
    std::vector<uint8_t> frame{slave, static_cast<uint8_t>(count == 1 ? 6 : 16)};
    Append16(frame, address);
    if (count == 1) {
        Append16(frame, words[0]);
    } else {
        Append16(frame, static_cast<uint16_t>(count));
        // The byte count is two per register, so 3 words give 6.
        frame.push_back(static_cast<uint8_t>(2 * count));
        for (int i = 0; i < count; ++i) Append16(frame, words[i]);
    }
    AppendCrc(frame);
    return frame;
}

// Always 8 bytes: slave, function, start address, register count and CRC.
std::vector<uint8_t> BuildReadRequest(uint8_t slave, uint8_t function, uint16_t address,
                                      uint16_t count) {
    std::vector<uint8_t> frame{slave, function};
    Append16(frame, address);
    Append16(frame, count);
    AppendCrc(frame);
    return frame;
}

// The result stays Bad unless a later test passes. CrcOk runs before reply[0] is read, so by then
// the reply has at least four bytes.
WriteReplyCheck CheckWriteReply(const std::vector<uint8_t>& request, const uint8_t* reply,
                                size_t length) {
    WriteReplyCheck check;
    if (request.size() < 8 || !CrcOk(reply, length) || reply[0] != request[0]) return check;
    // An exception reply repeats the function code with its high bit set (16 becomes 0x90) and
    // carries its code in the third byte.
    if (length == 5 && reply[1] == (request[1] | 0x80)) {
        check.What = WriteReplyCheck::Kind::Exception;
        check.ExceptionCode = reply[2];
        return check;
    }
    // Function 6 echoes the whole request; 16 repeats its first six bytes.
    if (length == WriteReplyLength && std::equal(reply, reply + 6, request.begin()))
        check.What = WriteReplyCheck::Kind::Confirmed;
    return check;
}

// Each byte takes two characters plus one blank between bytes, hence the reserve of three per
// byte; 0x2C gives "2C".
std::string HexBytes(const uint8_t* bytes, size_t count) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(count * 3);
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) text += ' ';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    return text;
}
