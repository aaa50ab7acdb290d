// SPDX-License-Identifier: GPL-3.0-or-later
// Slaves answering after their time-out, against the bus simulator at 115200
// baud: slave 1 answers late (three registers), slave 2 in time (two), slave 3
// never (one); register time-out 5, a 20 ms read, at "Max.". Every register
// holds its own value, so a value credited to another register shows.
// Prints per lateness: values credited to the wrong register (goal 0), the
// poll rate of slave 2's registers as a ratio to the same table with slave 1
// answering in time (goal >= 0.95), and the dead slave's cost per pass as a
// ratio to what it cost before slaves were held (a read time-out and a
// second one waiting for a late reply, per register and pass; goal <= 1).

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

struct Slot {
    int slave;
    int address;
    uint16_t value; // tools/README.md
};
const std::vector<Slot> Late = {{1, 0, 300}, {1, 1, 0x2C01}, {1, 28, 65535}};
const std::vector<Slot> Healthy = {{2, 2, 0xFB2E}, {2, 29, 0x8000}};
const Slot Dead = {3, 0, 300};

// Counts valid replies per slot and those whose value is not the slot's own.
class ReplyCheck final : public PreviewSink {
public:
    explicit ReplyCheck(std::vector<Slot> slots) : slots_(std::move(slots)) {}
    std::atomic<int> wrong{0};
    std::atomic<int> late{0};
    std::atomic<int> healthy{0};

    bool PreviewActive() const override { return true; }
    void AddPreviewLine(PreviewLineKind kind, std::string_view text) override {
        late += kind == PreviewLineKind::RxLate;
        if (kind != PreviewLineKind::RxValid) return;
        int slot = -1;
        std::from_chars(text.data() + 1, text.data() + text.size(), slot); // "S<slot> Rx:..."
        const size_t data = text.find("Rx:") + 3 + 9;                      // after "01 03 02 "
        unsigned high = 0;
        unsigned low = 0;
        std::from_chars(text.data() + data, text.data() + data + 2, high, 16);
        std::from_chars(text.data() + data + 3, text.data() + data + 5, low, 16);
        if (slot < 0 || size_t(slot) >= slots_.size() ||
            slots_[size_t(slot)].value != (high << 8 | low))
            ++wrong;
        else if (slots_[size_t(slot)].slave == 2)
            ++healthy;
    }

private:
    std::vector<Slot> slots_;
};

struct Run {
    int wrong = 0;
    int late = 0;
    double healthyPerSecond = 0; // valid replies of slave 2's registers, per register
    double passesPerSecond = 0;
};

Run Measure(const std::vector<Slot>& slots, const std::vector<std::string>& lateOptions,
            double seconds) {
    std::vector<std::string> args = {"--slaves", "1-3",    "--silent",      "3",
                                     "--baud",   "115200", "--late-slaves", "1"};
    args.insert(args.end(), lateOptions.begin(), lateOptions.end());
    BusSimulatorProcess sim(args);
    LiveBus bus;
    ReplyCheck check(slots);
    bus.poll.SetPreviewSink(&check);
    {
        std::lock_guard guard(bus.table.Lock);
        for (size_t i = 0; i < slots.size(); ++i) {
            RegisterDefinition& reg = bus.table.Registers[i];
            reg.Slave = slots[i].slave;
            reg.Address = slots[i].address;
            reg.Timeout = 5;
            reg.Name = "S" + std::to_string(i);
        }
        bus.table.Count = int(slots.size());
    }
    bus.Connect(sim.DevicePath());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int healthy0 = check.healthy;
    const uint32_t passes0 = bus.poll.PassCount.exchange(0);
    (void)passes0;
    const auto t0 = std::chrono::steady_clock::now();
    int wrongShown = 0;
    while (std::chrono::steady_clock::now() - t0 < std::chrono::duration<double>(seconds)) {
        TableSnapshot snapshot;
        TakeTableSnapshot(bus.table, snapshot);
        for (size_t i = 0; i < slots.size(); ++i) {
            const std::string& shown = snapshot.Slots[i].ValueText;
            if (!shown.empty() && shown != std::to_string(slots[i].value)) ++wrongShown;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double span =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const uint32_t passes = bus.poll.PassCount.load();
    bus.Disconnect();
    Run run;
    run.wrong = check.wrong + wrongShown;
    run.late = check.late;
    run.healthyPerSecond = double(check.healthy - healthy0) / span / double(Healthy.size());
    run.passesPerSecond = double(passes) / span;
    return run;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 5.0;
    if (argc > 1)
        std::from_chars(argv[1], argv[1] + std::char_traits<char>::length(argv[1]), seconds);
    std::vector<Slot> all = Late;
    all.insert(all.end(), Healthy.begin(), Healthy.end());
    all.push_back(Dead);

    const Run base = Measure(all, {}, seconds);
    std::printf("slave 1 late, slave 2 in time, slave 3 dead; time-out 20 ms; %.0f s each\n",
                seconds);
    std::printf("no late replies: slave 2 %.1f values/s per register, %.1f passes/s\n\n",
                base.healthyPerSecond, base.passesPerSecond);
    std::printf("%-22s %14s %12s %22s\n", "slave 1 answers", "wrong credits", "late seen",
                "slave 2 rate / base");
    const struct {
        const char* label;
        const char* every;
        const char* ms;
    } cases[] = {{"every reply 40 ms", "1", "40"},
                 {"every reply 60 ms", "1", "60"},
                 {"every reply 100 ms", "1", "100"},
                 {"every 10th 45 ms", "10", "45"},
                 {"every 10th 100 ms", "10", "100"}};
    for (const auto& c : cases) {
        const Run r = Measure(all, {"--late-every", c.every, "--late-ms", c.ms}, seconds);
        std::printf("%-22s %14d %12d %22.3f\n", c.label, r.wrong, r.late,
                    r.healthyPerSecond / base.healthyPerSecond);
        std::fflush(stdout);
    }

    // The dead slave's cost per pass: pass time with its register less pass time without.
    std::vector<Slot> alive = Late;
    alive.insert(alive.end(), Healthy.begin(), Healthy.end());
    const Run without = Measure(alive, {}, seconds);
    const double costMs = 1000.0 / base.passesPerSecond - 1000.0 / without.passesPerSecond;
    const double before = 2 * 20.0; // a time-out and a second one for a late reply, per register
    std::printf("\ndead slave: %.2f ms per pass (%.1f passes/s with it, %.1f without); "
                "cost / before = %.3f (goal <= 1)\n",
                costMs, base.passesPerSecond, without.passesPerSecond, costMs / before);
    return 0;
}
