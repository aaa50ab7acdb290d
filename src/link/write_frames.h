// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frames of a write: function 6 (one register) and 16 (several), and the
// check of the slave's answer, which must be the exact echo (6) or the
// confirmation of address and quantity (16).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The whole request, CRC included; function 6 for one word, 16 for more.
std::vector<uint8_t> BuildWriteRequest(uint8_t slave, uint16_t address, const uint16_t* words,
                                       int count);
// The read request of functions 3 and 4, CRC included.
std::vector<uint8_t> BuildReadRequest(uint8_t slave, uint8_t function, uint16_t address,
                                      uint16_t count);

// Bytes of the answer to a write: 8 for 6 and 16 alike, 5 for an exception.
inline constexpr size_t WriteReplyLength = 8;

struct WriteReplyCheck {
    enum class Kind { Confirmed, Exception, Bad };
    Kind What = Kind::Bad;
    uint8_t ExceptionCode = 0;
};
WriteReplyCheck CheckWriteReply(const std::vector<uint8_t>& request, const uint8_t* reply,
                                size_t length);

// "01 06 00 24 01 2C C9 8C": bytes in upper-case hexadecimal, one blank apart.
std::string HexBytes(const uint8_t* bytes, size_t count);
