// SPDX-License-Identifier: GPL-3.0-or-later
// What the bus statistics cost the poll thread. The counting itself: the
// statistics' calls for one request, timed alone, against the poll thread's
// CPU time per request on the bus simulator (goal: below 1 %). The window:
// the poll thread's CPU time per request while a reader takes a snapshot
// every millisecond (500 times as often as the open window does) against
// none (the window closed); goal: within 5 %.

#include "link/bus_statistics.h"
#include "support/bus_simulator_process.h"
#include "support/live_bus.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Nanoseconds of counting per request: one read, a pass end every third.
double CountingNsPerRequest() {
    BusStatistics stats;
    PollClock at;
    constexpr int requests = 2'000'000;
    int64_t now = 1'000'000;
    const auto t0 = Clock::now();
    for (int i = 0; i < requests; ++i) {
        ReadOutcome o;
        o.kind = ReadOutcomeKind(i % 7 == 0 ? 1 : 0);
        o.slave = uint8_t(1 + i % 3);
        o.requestBytes = 8;
        o.replyBytes = 7;
        o.baudRate = 115200;
        o.sentUs = now;
        now += 1500;
        o.endUs = now;
        stats.CountRead(o, at);
        if (i % 3 == 2) stats.CountPassEnd(now);
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    BusStatisticsSnapshot s;
    stats.TakeSnapshot(s); // keeps the loop from being thrown away
    return s.bus.requests > 0 ? ns / requests : 0;
}

uint64_t Requests(LiveBus& bus) {
    BusStatisticsSnapshot s;
    bus.poll.Statistics().TakeSnapshot(s);
    uint64_t n = 0;
    for (const SlaveStatistics& slave : s.slaves)
        n += slave.requests;
    return n;
}

// Poll-thread CPU microseconds per request over `seconds` of polling three
// registers of three slaves; with `reader`, snapshots are taken every millisecond.
double CpuUsPerRequest(const std::string& device, bool reader, double seconds) {
    LiveBus bus;
    {
        std::lock_guard guard(bus.table.Lock);
        for (int i = 0; i < 3; ++i) {
            bus.table.Registers[size_t(i)].Slave = i + 1;
            bus.table.Registers[size_t(i)].Name = "R" + std::to_string(i);
        }
        bus.table.Count = 3;
    }
    bus.Connect(device);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::atomic<bool> stop{false};
    std::thread snapshots;
    if (reader)
        snapshots = std::thread([&] {
            BusStatisticsSnapshot s;
            while (!stop) {
                bus.poll.Statistics().TakeSnapshot(s);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    const auto cpu0 = bus.timer.ThreadCpuTime();
    const uint64_t requests0 = Requests(bus);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const auto cpu = bus.timer.ThreadCpuTime() - cpu0;
    const uint64_t requests = Requests(bus) - requests0;
    stop = true;
    if (snapshots.joinable()) snapshots.join();
    return requests == 0 ? 0 : std::chrono::duration<double, std::micro>(cpu).count() / requests;
}

} // namespace

int main() {
    BusSimulatorProcess sim({"--baud", "115200", "--slaves", "1-3"});
    if (!sim.Started()) {
        std::fprintf(stderr, "the bus simulator did not start\n");
        return 1;
    }
    const double countingNs = CountingNsPerRequest();
    // Closed, open, closed, open: the machine's load drifts.
    double closed = 0, open = 0;
    for (int round = 0; round < 2; ++round) {
        closed += CpuUsPerRequest(sim.DevicePath(), false, 4.0);
        open += CpuUsPerRequest(sim.DevicePath(), true, 4.0);
    }
    closed /= 2;
    open /= 2;
    const double share = closed > 0 ? countingNs / 1000.0 / closed : 0;
    std::printf("counting per request:                 %.0f ns\n", countingNs);
    std::printf("poll thread per request, window shut: %.1f us CPU\n", closed);
    std::printf("poll thread per request, window open: %.1f us CPU (snapshots every 1 ms)\n", open);
    std::printf("counting share of the poll thread:    %.4f  ratio %.3f (measured / limit 0.01)\n",
                share, share / 0.01);
    std::printf("open / shut:                          %.3f  ratio %.3f (measured / limit 1.05)\n",
                closed > 0 ? open / closed : 0, closed > 0 ? open / closed / 1.05 : 0);
    return 0;
}
