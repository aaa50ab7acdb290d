// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells a converter that went away (unplugged, its hub reset, a pseudo-terminal
// whose other end closed) from a port that failed while still there: only
// the first may come back under its name, so only then is it waited for.

#include "link/serial_driver.h"

// True for a break whose device is gone: the driver said NotFound, or the
// call failed with EIO, ENODEV, ENXIO or ENOENT (a USB device being removed
// fails its reads and writes with EIO before its node goes).
bool ConverterWentAway(const OpenFailure& failure);
