// SPDX-License-Identifier: GPL-3.0-or-later
// Poll rate at "Max." against the bus simulator emulating the wire time, as a
// ratio to the strict bus limit: per transaction the request (8 bytes) and the
// reply (5 + 2k bytes) at 10 bits a byte, plus two inter-frame gaps. Goal:
// at least 0.95 at every rate with no request inside the gap. A second run
// lets the simulator answer late and counts values credited to the wrong
// register (goal: none).

#include "link/bus_timing.h"
#include "support/bus_simulator_process.h"
#include "support/live_bus.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <string>
#include <thread>

namespace {

constexpr uint32_t Bauds[] = {9600, 19200, 38400, 57600, 115200};

double StrictTransactionsPerSecond(uint32_t baud, int wordCount) {
    const double us = WireTimeUs(8 + 5 + 2 * uint32_t(wordCount), baud) + 2.0 * InterFrameGapUs(baud);
    return 1e6 / us;
}

void SetWordRegisters(RegisterTable& table, const std::vector<int>& addresses, int timeoutMs) {
    std::lock_guard guard(table.Lock);
    for (size_t i = 0; i < addresses.size(); ++i) {
        RegisterDefinition& reg = table.Registers[i];
        reg.Slave = 1;
        reg.Address = addresses[i];
        reg.ValType = 0;
        reg.WordCount = 1;
        reg.Timeout = timeoutMs;
        reg.Name = "A" + std::to_string(addresses[i]);
    }
    table.Count = int(addresses.size());
}

struct RateResult {
    double ratio;
    long inGap;
    uint32_t timeouts;
};

RateResult MeasureRate(uint32_t baud, int baudIndex, int registers, double seconds) {
    BusSimulatorProcess sim({"--baud", std::to_string(baud)});
    LiveBus bus;
    std::vector<int> addresses;
    for (int i = 0; i < registers; ++i)
        addresses.push_back(i);
    SetWordRegisters(bus.table, addresses, 100); // room for a 9600 baud reply
    // Whole passes between the first and the last pass end in the window: no
    // rounding to whole passes per second.
    std::vector<std::chrono::steady_clock::time_point> passEnds;
    passEnds.reserve(100000);
    std::atomic<bool> measuring{false};
    bus.poll.RecordingActive = true;
    bus.poll.SetEndOfPassSteps(
        [&](const PollClock&) {
            if (measuring)
                passEnds.push_back(std::chrono::steady_clock::now());
        },
        nullptr);
    bus.Connect(sim.DevicePath(), baudIndex);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    measuring = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    measuring = false;
    bus.Disconnect();
    uint32_t timeouts = 0;
    for (int i = 0; i < registers; ++i)
        timeouts += bus.Slot(i).TimeoutCount;
    const std::string stats = sim.Stop();
    double rate = 0;
    if (passEnds.size() >= 2) {
        const double span = std::chrono::duration<double>(passEnds.back() - passEnds.front()).count();
        rate = double(passEnds.size() - 1) * registers / span;
    }
    return {rate / StrictTransactionsPerSecond(baud, 1),
            BusSimulatorProcess::Statistic(stats, "requests-in-gap"), timeouts};
}

// Checks each valid reply shown against the value the simulator holds at the
// register named in the line ("A<address> Rx:01 03 02 HH LL ...").
class AttributionCheck final : public PreviewSink {
public:
    std::atomic<int> checked{0};
    std::atomic<int> wrong{0};

    bool PreviewActive() const override { return true; }
    void AddPreviewLine(PreviewLineKind kind, std::string_view text) override {
        if (kind != PreviewLineKind::RxValid)
            return;
        int address = -1;
        std::from_chars(text.data() + 1, text.data() + text.size(), address);
        const size_t data = text.find("Rx:") + 3 + 9; // after "01 03 02 "
        unsigned value = 0;
        std::from_chars(text.data() + data, text.data() + data + 2, value, 16);
        unsigned low = 0;
        std::from_chars(text.data() + data + 3, text.data() + data + 5, low, 16);
        value = value << 8 | low;
        ++checked;
        if (address < 0 || address >= int(std::size(Expected)) || Expected[address] != value)
            ++wrong;
    }

    // The simulator's fixed registers 0..29 (tools/README.md).
    static constexpr unsigned Expected[30] = {
        0x012C, 0x2C01, 0xFB2E, 0x2EFB, 0xCD15, 0x075B, 0x075B, 0xCD15, 0x15CD, 0x5B07,
        0x5B07, 0x15CD, 0x32EB, 0xF8A4, 0xF8A4, 0x32EB, 0xEB32, 0xA4F8, 0xA4F8, 0xEB32,
        0x2000, 0x47F1, 0x47F1, 0x2000, 0x0020, 0xF147, 0xF147, 0x0020, 0xFFFF, 0x8000};
};

void MeasureLateReplies() {
    // Every 5th reply comes 30 ms after its request, 10 ms after the 20 ms time-out.
    BusSimulatorProcess sim({"--baud", "115200", "--late-every", "5", "--late-ms", "30"});
    LiveBus bus;
    AttributionCheck check;
    bus.poll.SetPreviewSink(&check);
    // Sixteen registers whose values all differ.
    SetWordRegisters(bus.table, {0, 1, 2, 3, 4, 5, 8, 9, 12, 13, 16, 17, 20, 21, 28, 29}, 5);
    bus.Connect(sim.DevicePath());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    bus.Disconnect();
    uint32_t timeouts = 0;
    for (int i = 0; i < 16; ++i)
        timeouts += bus.Slot(i).TimeoutCount;
    const std::string stats = sim.Stop();
    std::printf("\nlate replies (every 5th, 30 ms after the request, time-out 20 ms), 16 registers, 3 s:\n"
                "  replies checked %d, credited to the wrong register %d, time-outs %u, "
                "requests inside the gap %ld\n",
                check.checked.load(), check.wrong.load(), timeouts,
                BusSimulatorProcess::Statistic(stats, "requests-in-gap"));
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 2.0;
    if (argc > 1)
        std::from_chars(argv[1], argv[1] + std::char_traits<char>::length(argv[1]), seconds);
    std::printf("poll rate at \"Max.\" / strict bus limit (goal >= 0.95, 0 requests in the gap)\n");
    std::printf("%8s %10s %10s %10s   %s\n", "baud", "1 reg", "4 regs", "16 regs", "in gap / time-outs");
    for (size_t b = 0; b < std::size(Bauds); ++b) {
        std::printf("%8u", Bauds[b]);
        std::string notes;
        for (int registers : {1, 4, 16}) {
            const RateResult r = MeasureRate(Bauds[b], int(b), registers, seconds);
            std::printf(" %10.3f", r.ratio);
            notes += " " + std::to_string(r.inGap) + "/" + std::to_string(r.timeouts);
            std::fflush(stdout);
        }
        std::printf("  %s\n", notes.c_str());
    }
    MeasureLateReplies();
    return 0;
}
