// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/bus_timing.h"

// At 9600 baud, 38500000 / 9600 rounds up to 4011 µs; at 19200 it is 2006. Faster rates take 1750.
uint32_t InterFrameGapUs(uint32_t baudRate) {
    if (baudRate == 0)
        baudRate = 9600;
    if (baudRate > 19200)
        return 1750;
    const uint64_t bitsTimesMillion = 35ull * 11 * 1'000'000 / 10; // 3.5 characters of 11 bits
    return static_cast<uint32_t>((bitsTimesMillion + baudRate - 1) / baudRate);
}

uint32_t WireTimeUs(uint32_t bytes, uint32_t baudRate) {
    if (baudRate == 0)
        baudRate = 9600;
    // Rounded up: 8 bytes at 9600 baud take 8334 µs.
    return static_cast<uint32_t>((uint64_t(bytes) * 10 * 1'000'000 + baudRate - 1) / baudRate);
}
