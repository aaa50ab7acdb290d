// SPDX-License-Identifier: GPL-3.0-or-later
// Merged reads against the bus simulator emulating the wire time: 16 WORD
// registers of one slave at addresses 100..115, polled at "Max." one request
// per register and then merged, in one run, at 115200 and at 9600 baud.
// Prints passes per second of both, their ratio (goal: at least 8), and the
// merged rate as a ratio to the strict bus limit for the merged frames:
// request (8 bytes) and reply (5 + 32 bytes) at 10 bits a byte plus two
// inter-frame gaps (goal: at least 0.95). Every value read is checked to be
// its own register's (the simulator holds 1000 + address).

#include "link/bus_timing.h"
#include "registers/table_snapshot.h"
#include "support/bus_simulator_process.h"
#include "support/live_bus.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int Registers = 16;
constexpr int FirstAddress = 100;
constexpr int OwnValueBase = 1000;

double TransactionUs(uint32_t baud, int wordCount) {
    return WireTimeUs(8 + 5 + 2 * uint32_t(wordCount), baud) + 2.0 * InterFrameGapUs(baud);
}

struct Measured {
    double singleRate = 0; // passes per second, one request per register
    double mergedRate = 0; // passes per second, one request per pass
    long wrong = 0;        // values seen at pass ends that were not their register's
    long checked = 0;
    long inGap = 0;
    uint32_t timeouts = 0;
};

class PassClock {
public:
    void Start() {
        std::lock_guard guard(lock_);
        ends_.clear();
        measuring_ = true;
    }
    double StopAndRate() {
        std::lock_guard guard(lock_);
        measuring_ = false;
        if (ends_.size() < 2) return 0;
        const double span = std::chrono::duration<double>(ends_.back() - ends_.front()).count();
        return double(ends_.size() - 1) / span;
    }
    void PassEnded() {
        std::lock_guard guard(lock_);
        if (measuring_) ends_.push_back(std::chrono::steady_clock::now());
    }

private:
    std::mutex lock_;
    bool measuring_ = false;
    std::vector<std::chrono::steady_clock::time_point> ends_;
};

Measured Measure(uint32_t baud, int baudIndex, double seconds) {
    BusSimulatorProcess sim({"--own-values", "--baud", std::to_string(baud)});
    LiveBus bus;
    {
        std::lock_guard guard(bus.table.Lock);
        for (int i = 0; i < Registers; ++i) {
            RegisterDefinition& reg = bus.table.Registers[size_t(i)];
            reg.Slave = 1;
            reg.Address = FirstAddress + i;
            reg.ValType = 0;
            reg.WordCount = 1;
            reg.Timeout = 100; // room for a 9600 baud reply
            reg.Name = "A" + std::to_string(reg.Address);
        }
        bus.table.Count = Registers;
    }
    Measured m;
    PassClock clock;
    TableSnapshot snapshot; // the poll thread's own
    bus.poll.RecordingActive = true;
    bus.poll.SetEndOfPassSteps(
        [&](const PollClock&) {
            clock.PassEnded();
            TakeTableSnapshot(bus.table, snapshot);
            for (int i = 0; i < Registers; ++i) {
                const std::string& shown = snapshot.Slots[size_t(i)].ValueText;
                if (shown.empty()) continue;
                ++m.checked;
                if (shown != std::to_string(OwnValueBase + FirstAddress + i)) ++m.wrong;
            }
        },
        nullptr);
    const auto settle = std::chrono::duration<double>(std::max(0.3, 2.5 * TransactionUs(baud, 1) * Registers / 1e6));
    bus.Connect(sim.DevicePath(), baudIndex);
    std::this_thread::sleep_for(settle);
    clock.Start();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    m.singleRate = clock.StopAndRate();

    bus.poll.MergeReads = true;
    std::this_thread::sleep_for(settle);
    clock.Start();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    m.mergedRate = clock.StopAndRate();
    bus.Disconnect();
    for (int i = 0; i < Registers; ++i)
        m.timeouts += bus.Slot(i).TimeoutCount;
    m.inGap = BusSimulatorProcess::Statistic(sim.Stop(), "requests-in-gap");
    return m;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 4.0;
    if (argc > 1)
        std::from_chars(argv[1], argv[1] + std::char_traits<char>::length(argv[1]), seconds);
    std::printf("16 WORD registers of one slave at 100..115, \"Max.\", %.1f s each\n"
                "ratio = merged / single (goal >= 8); merged / limit = merged rate / strict bus "
                "limit for the merged frames (goal >= 0.95)\n",
                seconds);
    std::printf("%8s %12s %12s %8s %10s %14s %16s\n", "baud", "single /s", "merged /s", "ratio",
                "wire ratio", "merged / limit", "wrong/checked");
    const std::pair<uint32_t, int> bauds[] = {{115200, 4}, {9600, 0}};
    for (const auto& [baud, index] : bauds) {
        const Measured m = Measure(baud, index, seconds);
        const double mergedLimit = 1e6 / TransactionUs(baud, Registers);
        // What the wire itself allows between the two ways of reading.
        const double wireRatio = Registers * TransactionUs(baud, 1) / TransactionUs(baud, Registers);
        std::printf("%8u %12.2f %12.2f %8.2f %10.2f %14.3f %9ld/%ld   in gap %ld, time-outs %u\n",
                    baud, m.singleRate, m.mergedRate,
                    m.singleRate > 0 ? m.mergedRate / m.singleRate : 0.0, wireRatio,
                    m.mergedRate / mergedLimit, m.wrong, m.checked, m.inGap, m.timeouts);
        std::fflush(stdout);
    }
    return 0;
}
