// SPDX-License-Identifier: GPL-3.0-or-later
// CPU time of the poll thread per second of wall time: connected with an
// empty table, and polling 16 registers at "1 / sek". Goal: below 1% of a core.

#include "support/bus_simulator_process.h"
#include "support/live_bus.h"

#include <cstdio>
#include <thread>

namespace {

// Poll-thread CPU as a percent of one core: for example, 0.02 s of CPU over 5 s of wall time gives
// 0.4 %.
double CorePercent(LiveBus& bus, double seconds) {
    // The first 300 ms after connecting are left out of the window.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto cpu0 = bus.timer.ThreadCpuTime();
    // Wall time is measured rather than taken as `seconds`, because sleep_for may sleep longer
    // than asked.
    const auto wall0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const auto cpu = bus.timer.ThreadCpuTime() - cpu0;
    const auto wall = std::chrono::steady_clock::now() - wall0;
    return 100.0 * std::chrono::duration<double>(cpu).count() / std::chrono::duration<double>(wall).count();
}

} // namespace

int main() {
    BusSimulatorProcess sim({"--baud", "115200"});
    {
        // Each case has its own LiveBus in a block, so the first is destroyed before the second
        // connects to the simulator's device.
        LiveBus bus;
        bus.Connect(sim.DevicePath());
        std::printf("poll thread, connected, Count 0:          %.2f %% of a core (goal < 1 %%)\n",
                    CorePercent(bus, 5.0));
    }
    {
        LiveBus bus;
        {
            // The registers are named and Count raised to 16 all under the table's lock, before
            // Connect.
            std::lock_guard guard(bus.table.Lock);
            for (int i = 0; i < 16; ++i) {
                bus.table.Registers[size_t(i)].Address = i;
                bus.table.Registers[size_t(i)].Name = "R" + std::to_string(i);
            }
            bus.table.Count = 16;
        }
        bus.poll.MaxReadFreq = 3; // "1 / sek"
        bus.Connect(sim.DevicePath());
        std::printf("poll thread, 16 registers at \"1 / sek\": %.2f %% of a core (goal < 1 %%)\n",
                    CorePercent(bus, 5.0));
    }
    return 0;
}
