// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/live_bus.h"

#include <thread>

// Polls the condition every 5 ms. A condition that already holds returns true at once, even with a
// zero limit.
bool LiveBus::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
