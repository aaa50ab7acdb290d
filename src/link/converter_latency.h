// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How quickly the converter hands replies over, as far as the kernel tells:
// the driver's low-latency mode and a USB serial converter's latency timer
// (the time it may hold a short reply before passing it on).

#include <string>

enum class LowLatencyMode { Unknown, On, Off };

struct ConverterLatency {
    std::string device; // the path opened; empty: no converter open
    LowLatencyMode lowLatency = LowLatencyMode::Unknown;
    int latencyTimerMs = -1; // -1: not told (not a USB serial converter, or no such file)
};

// The latency timer of the USB serial converter at `devicePath` (links
// followed) from <sysfsRoot>/bus/usb-serial/devices/<tty>/latency_timer; -1
// when there is none or it does not read as a number.
int ReadLatencyTimerMs(const std::string& devicePath, const std::string& sysfsRoot = "/sys");
