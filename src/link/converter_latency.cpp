// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/converter_latency.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

int ReadLatencyTimerMs(const std::string& devicePath, const std::string& sysfsRoot) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Links are followed, so a symbolic link to the tty yields the tty's own name for the sysfs
    // directory. An unresolvable path gives -1.
    const fs::path device = fs::canonical(devicePath, error);
    if (error) return -1;
    std::ifstream file(fs::path(sysfsRoot) / "bus/usb-serial/devices" / device.filename() /
                       "latency_timer");
    int ms = -1;
    // A missing file, a non-number or a negative value all give -1.
    if (!(file >> ms) || ms < 0) return -1;
    return ms;
}
