// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/modbus_codec.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The two lookup tables of the serial-line CRC (reflected polynomial 0xA001):
// `First` is XORed into the byte sent first, `Second` becomes the byte sent second.
struct CrcTables {
    std::array<uint8_t, 256> First{};
    std::array<uint8_t, 256> Second{};
};

constexpr CrcTables MakeCrcTables() {
    CrcTables t;
    // Each entry is the CRC of one byte value after eight shift-and-XOR steps, split into the byte
    // sent first and the byte sent second.
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001u : crc >> 1;
        t.First[i] = static_cast<uint8_t>(crc & 0xFF);
        t.Second[i] = static_cast<uint8_t>(crc >> 8);
    }
    return t;
}

// Computed at compile time, so nothing is initialized at run time.
constexpr CrcTables Tables = MakeCrcTables();

} // namespace

uint16_t CModbus::Crc16(const uint8_t* bytes, size_t count) {
    // Both halves start at 0xFF, the all-ones start value of the register.
    uint8_t first = 0xFF;
    uint8_t second = 0xFF;
    for (size_t n = 0; n < count; ++n) {
        // One lookup per byte: the byte XORed with the first half picks the entry, and the second
        // half moves into the first.
        const uint8_t i = bytes[n] ^ first;
        first = second ^ Tables.First[i];
        second = Tables.Second[i];
    }
    // The byte sent first is placed in the high half of the result, so callers write crc >> 8
    // first.
    return static_cast<uint16_t>(first << 8 | second);
}

bool CModbus::SendRequest(uint8_t slave, uint8_t function, uint16_t address, uint8_t quantity) {
    TxBuffer[0] = slave;
    TxBuffer[1] = function;
    TxBuffer[2] = static_cast<uint8_t>(address >> 8);
    TxBuffer[3] = static_cast<uint8_t>(address & 0xFF);
    // The quantity's high byte is always 0, so at most 255 registers can be asked in one request.
    TxBuffer[4] = 0;
    TxBuffer[5] = quantity;
    const uint16_t crc = Crc16(TxBuffer, 6);
    TxBuffer[6] = static_cast<uint8_t>(crc >> 8);
    TxBuffer[7] = static_cast<uint8_t>(crc & 0xFF);
    TxLength = 8;
    // Without a send callback nothing goes out and the result is false.
    return SendCallback ? SendCallback(CallbackData, *this, TxLength) : false;
}

bool CModbus::SendPdu(uint8_t slave, const uint8_t* pdu, size_t length) {
    // A frame is the slave byte, the PDU and two CRC bytes, so the PDU must be nonempty and leave
    // 3 bytes of room.
    if (length == 0 || length + 3 > BufferSize) return false;
    TxBuffer[0] = slave;
    std::memcpy(TxBuffer + 1, pdu, length);
    const uint16_t crc = Crc16(TxBuffer, length + 1);
    TxBuffer[length + 1] = static_cast<uint8_t>(crc >> 8);
    TxBuffer[length + 2] = static_cast<uint8_t>(crc & 0xFF);
    TxLength = static_cast<uint8_t>(length + 3);
    return SendCallback ? SendCallback(CallbackData, *this, TxLength) : false;
}

void CModbus::StoreReply(const uint8_t* block, size_t length) {
    const size_t kept = length <= BufferSize ? length : BufferSize - 1;
    if (kept > 0)
        std::memcpy(RxBuffer, block, kept);
    RxLength = static_cast<uint8_t>(kept);
}

int CModbus::ParseReply(uint8_t& slave, uint8_t& function, uint8_t& byteCount, uint8_t* data,
                        size_t dataSize) {
    const size_t length = RxLength;
    // The stored reply is consumed even when it fails the checks, so each reply is parsed only
    // once.
    RxLength = 0;
    // Fewer than 5 bytes (slave, function, one byte, two CRC bytes) cannot be a reply.
    if (length < 5)
        return -1;
    const uint16_t crc = Crc16(RxBuffer, length - 2);
    if (RxBuffer[length - 2] != (crc >> 8) || RxBuffer[length - 1] != (crc & 0xFF))
        return -1;
    slave = RxBuffer[0];
    function = RxBuffer[1];
    byteCount = RxBuffer[2];
    // The copy is bounded by the declared count, the bytes actually present and the caller's
    // buffer, whichever is least.
    const size_t available = length - 5;
    const size_t copied = std::min({static_cast<size_t>(byteCount), available, dataSize});
    if (copied > 0 && data)
        std::memcpy(data, RxBuffer + 3, copied);
    // A 5-byte frame is an exception reply, so its third byte, the exception code, is returned;
    // longer frames give 0.
    return length == 5 ? RxBuffer[2] : 0;
}
