// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The registers the simulator serves; holding (function 3) and input
// (function 4) registers hold the same contents. See tools/README.md.

#include <cstdint>

namespace bussim {

constexpr int MapSize = 104;
// With --own-values: register n holds OwnValueBase + n.
constexpr int OwnValuesMapSize = 1000;
constexpr int OwnValueBase = 1000;

// Fixed test values: every value type in every byte and word order.
enum FixedAddress : int {
    WordHiLo = 0,    // WORD 300
    WordLoHi = 1,    // WORD 300, bytes swapped
    IntHiLo = 2,     // INT -1234
    IntLoHi = 3,     // INT -1234, bytes swapped
    DWordBase = 4,   // DWORD 123456789 in the four layouts (4, 6, 8, 10)
    DIntBase = 12,   // DINT -123456789 in the four layouts (12, 14, 16, 18)
    RealBase = 20,   // REAL 123456.0 in the four layouts (20, 22, 24, 26)
    WordMax = 28,    // WORD 65535
    IntMin = 29,     // INT -32768
    Ramp = 30,       // WORD 0..999, one step every 100 ms
    SineInt = 31,    // INT 1000 x sin(2 pi t / 10 s)
    SineReal = 32,   // REAL 100 x sin(2 pi t / 10 s), standard layout
    Counter = 34,    // DWORD seconds since start, standard layout
    StatRequests = 100,      // DWORD requests received, standard layout
    StatRequestsInGap = 102, // DWORD requests started inside the inter-frame gap
};

// Layout n of the four 32-bit layouts: bit 0 = word order HI-LO, bit 1 = byte order LO-HI.
constexpr int LayoutCount = 4;

struct Statistics {
    uint32_t requests = 0;
    uint32_t requestsInGap = 0;
    uint32_t replies = 0;
};

void FillFixedValues(uint16_t* registers);
void FillOwnValues(uint16_t* registers);
void UpdateChangingValues(uint16_t* registers, double secondsSinceStart, const Statistics& stats);

} // namespace bussim
