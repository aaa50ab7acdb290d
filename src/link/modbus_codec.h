// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Modbus RTU master frames: read holding/input registers (functions 3 and 4),
// CRC-16/MODBUS. Knows nothing of the transport; sends through SendCallback.

#include <cstddef>
#include <cstdint>

class CModbus;

// Sends the first `count` bytes of codec.TxBuffer; true while the transport is connected.
using ModbusSendFn = bool (*)(void* callbackData, CModbus& codec, uint8_t count);

class CModbus {
public:
    static constexpr size_t BufferSize = 128;

    uint8_t TxBuffer[BufferSize] = {};
    uint8_t RxBuffer[BufferSize] = {};
    uint8_t RxLength = 0;
    uint8_t TxLength = 0;
    ModbusSendFn SendCallback = nullptr;
    void* CallbackData = nullptr;

    // Builds the 8-byte read request in TxBuffer and hands it to SendCallback.
    // Returns the callback's result (false without a callback).
    bool SendRequest(uint8_t slave, uint8_t function, uint16_t address, uint8_t quantity);

    // Builds slave + `pdu` (function code and data) + CRC in TxBuffer and hands
    // it to SendCallback; false, and nothing sent, when it does not fit.
    bool SendPdu(uint8_t slave, const uint8_t* pdu, size_t length);

    // Keeps a received block: up to 128 bytes whole, a longer one cut to 127.
    void StoreReply(const uint8_t* block, size_t length);

    // Checks and unpacks the stored reply, then consumes it (RxLength = 0).
    // Returns 0 for a valid normal reply, the exception code for a valid 5-byte
    // reply, -1 for a short frame or a wrong CRC. Data bytes are copied into
    // `data` only as far as both the frame and the area reach: a byte count
    // that claims more is cut, never read or written past either end.
    int ParseReply(uint8_t& slave, uint8_t& function, uint8_t& byteCount, uint8_t* data,
                   size_t dataSize);

    // CRC-16/MODBUS arranged as (first byte sent) * 256 + (second byte sent).
    static uint16_t Crc16(const uint8_t* bytes, size_t count);
};
