// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Modbus RTU frame timing.

#include <cstdint>

// Silence that must separate two frames on the bus: 3.5 character times,
// counted at 11 bits a character up to 19200 baud and fixed at 1.75 ms above.
// Rounded up to whole microseconds. A baud rate of 0 is taken as 9600.
uint32_t InterFrameGapUs(uint32_t baudRate);

// Time that `bytes` take on the wire at 10 bits a byte, in microseconds.
uint32_t WireTimeUs(uint32_t bytes, uint32_t baudRate);
