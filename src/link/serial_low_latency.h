// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial driver's low-latency mode (ASYNC_LOW_LATENCY in serial_struct).
// USB converters hold a short reply for their latency timer (16 ms on FTDI
// chips) before passing it on; in this mode ftdi_sio sets the timer to 1 ms.
// The flag is a user flag, so no privilege is needed. Ports that know no
// serial_struct (pseudo-terminals, some USB drivers) refuse the ioctls: they
// simply stay as they are.

#include "link/converter_latency.h"

#include <functional>

struct serial_struct;

// TIOCGSERIAL and TIOCSSERIAL, as ioctl() calls them: 0 or -1 with errno set.
// Tests put a recording pair here.
struct SerialInfoCalls {
    std::function<int(int fd, serial_struct& info)> get;
    std::function<int(int fd, const serial_struct& info)> set;

    static SerialInfoCalls System();
};

// Switches the mode on; true if it was off and is on now (so it is to be
// switched off at close). A port that refuses, or has it on already, is left alone.
bool RequestLowLatency(int fd, const SerialInfoCalls& calls);
// Gives the flag back as it was before the request, leaving the driver's other
// flags as they are now; failures are ignored (an unplugged converter has
// nothing to give back).
void RestoreLatency(int fd, bool switchedOn, const SerialInfoCalls& calls);
// The mode as the driver has it now; Unknown for a port that knows no serial_struct.
LowLatencyMode ReadLowLatency(int fd, const SerialInfoCalls& calls);
