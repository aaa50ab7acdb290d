// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/serial_low_latency.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

// Binds both calls to the real TIOCGSERIAL and TIOCSSERIAL ioctls on the descriptor.
SerialInfoCalls SerialInfoCalls::System() {
    return {[](int fd, serial_struct& info) { return ::ioctl(fd, TIOCGSERIAL, &info); },
            [](int fd, const serial_struct& info) { return ::ioctl(fd, TIOCSSERIAL, &info); }};
}

bool RequestLowLatency(int fd, const SerialInfoCalls& calls) {
    serial_struct info{};
    // If reading fails (a port without serial_struct) or the flag is already set, the result is
    // false, so RestoreLatency later leaves that port alone.
    if (calls.get(fd, info) != 0 || (info.flags & ASYNC_LOW_LATENCY) != 0) return false;
    // Everything else as read, so an unprivileged user changes a user flag only.
    info.flags |= ASYNC_LOW_LATENCY;
    // True only when the set call succeeds; a refused set reports nothing to undo.
    return calls.set(fd, info) == 0;
}

void RestoreLatency(int fd, bool switchedOn, const SerialInfoCalls& calls) {
    serial_struct info{};
    // Reads the flags again instead of reusing the ones from the request, so flags changed since
    // then survive.
    if (!switchedOn || calls.get(fd, info) != 0) return;
    info.flags &= ~ASYNC_LOW_LATENCY;
    calls.set(fd, info);
}

LowLatencyMode ReadLowLatency(int fd, const SerialInfoCalls& calls) {
    serial_struct info{};
    if (calls.get(fd, info) != 0) return LowLatencyMode::Unknown;
    return (info.flags & ASYNC_LOW_LATENCY) != 0 ? LowLatencyMode::On : LowLatencyMode::Off;
}
