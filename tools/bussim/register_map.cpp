// SPDX-License-Identifier: GPL-3.0-or-later
#include "register_map.h"

#include <bit>
#include <cmath>
#include <numbers>

namespace bussim {

namespace {

// Exchanges the two bytes of a word. For example, 300 (0x012C) becomes 0x2C01.
uint16_t Swap(uint16_t word) { return static_cast<uint16_t>(word << 8 | word >> 8); }

// Writes a 32-bit pattern as two registers in one of the four layouts. The
// standard layout (byte order HI-LO, word order LO-HI) sends the low word first.
void Put32(uint16_t* registers, int address, uint32_t pattern, int layout) {
    // Layout 0 writes the low word first with bytes unswapped. For example, 123456789 is
    // 0x075BCD15. Layout 0 gives 0xCD15, 0x075B, layout 1 gives 0x075B, 0xCD15, and layout 2 gives
    // 0x15CD, 0x5B07.
    const bool highWordFirst = layout & 1;
    const bool bytesSwapped = layout & 2;
    uint16_t low = static_cast<uint16_t>(pattern & 0xFFFF);
    uint16_t high = static_cast<uint16_t>(pattern >> 16);
    if (bytesSwapped) {
        low = Swap(low);
        high = Swap(high);
    }
    registers[address] = highWordFirst ? high : low;
    registers[address + 1] = highWordFirst ? low : high;
}

} // namespace

void FillFixedValues(uint16_t* registers) {
    registers[WordHiLo] = 300;
    registers[WordLoHi] = Swap(300);
    // The cast stores the two's-complement word, so -1234 becomes 64302.
    registers[IntHiLo] = static_cast<uint16_t>(-1234);
    registers[IntLoHi] = Swap(static_cast<uint16_t>(-1234));
    // Each layout takes two registers at base + 2 × layout. For DWordBase 4 these are 4, 6, 8 and
    // 10.
    for (int layout = 0; layout < LayoutCount; ++layout) {
        Put32(registers, DWordBase + 2 * layout, 123456789u, layout);
        Put32(registers, DIntBase + 2 * layout, static_cast<uint32_t>(-123456789), layout);
        Put32(registers, RealBase + 2 * layout, std::bit_cast<uint32_t>(123456.0f), layout);
    }
    registers[WordMax] = 65535;
    registers[IntMin] = 0x8000;
}

void FillOwnValues(uint16_t* registers) {
    for (int n = 0; n < OwnValuesMapSize; ++n)
        registers[n] = static_cast<uint16_t>(OwnValueBase + n);
}

void UpdateChangingValues(uint16_t* registers, double t, const Statistics& stats) {
    // Truncates tenths of a second, then wraps. For example, t = 12.34 gives 123, and the value
    // returns to 0 every 100 s.
    registers[Ramp] = static_cast<uint16_t>(static_cast<uint64_t>(t * 10) % 1000);
    const double phase = std::sin(2 * std::numbers::pi * t / 10.0);
    // Goes through int16 so that a negative value keeps its two's-complement word. For example, a
    // phase of -0.5 gives -500, stored as 65036.
    registers[SineInt] = static_cast<uint16_t>(static_cast<int16_t>(std::lround(1000 * phase)));
    Put32(registers, SineReal, std::bit_cast<uint32_t>(static_cast<float>(100 * phase)), 0);
    Put32(registers, Counter, static_cast<uint32_t>(t), 0);
    Put32(registers, StatRequests, stats.requests, 0);
    Put32(registers, StatRequestsInGap, stats.requestsInGap, 0);
}

} // namespace bussim
