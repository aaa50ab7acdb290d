// SPDX-License-Identifier: GPL-3.0-or-later
// Recording at "Max " against the bus simulator at 115200 baud, every column
// chosen: the pass rate while recording, as a ratio to the pass rate without
// recording, with the real file and with a file whose every write stalls
// 200 ms (a slow network share). Goal: at least 0.98 in both; no line dropped.
// The three phases take turns on one link, so a busy machine weighs on all alike.

#include "recording/recorder.h"
#include "support/bus_simulator_process.h"
#include "support/live_bus.h"

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The real files, each write held up first.
class StallingFiles final : public RecordFileSystem {
public:
    explicit StallingFiles(std::chrono::milliseconds stall) : stall_(stall) {}
    // Only a file the real file system opened gets wrapped; when that open fails, the null result
    // and the error text it filled in are passed straight back.
    std::unique_ptr<RecordFile> Open(const std::string& path, Mode mode,
                                     std::string& error) override {
        auto file = real_.Open(path, mode, error);
        return file ? std::make_unique<Stalling>(std::move(file), stall_) : nullptr;
    }

private:
    // Wraps one opened file so that only Write is delayed; Size, Truncate and Close go straight to
    // the wrapped file.
    class Stalling final : public RecordFile {
    public:
        Stalling(std::unique_ptr<RecordFile> file, std::chrono::milliseconds stall)
            : file_(std::move(file)), stall_(stall) {}
        bool Size(uint64_t& size, std::string& error) override { return file_->Size(size, error); }
        size_t Write(std::string_view bytes, std::string& error) override {
            // The sleep comes before the real write, so every write call takes at least the stall
            // time (200 ms here), however few bytes it carries.
            std::this_thread::sleep_for(stall_);
            return file_->Write(bytes, error);
        }
        bool Truncate(uint64_t size, std::string& error) override {
            return file_->Truncate(size, error);
        }
        bool Close(std::string& error) override { return file_->Close(error); }

    private:
        std::unique_ptr<RecordFile> file_;
        std::chrono::milliseconds stall_;
    };
    PosixRecordFileSystem real_;
    std::chrono::milliseconds stall_;
};

// PhaseCount sizes the per-phase arrays, and PhaseNames is indexed by these values, so the two
// must stay in the same order.
enum Phase { Without, Recording, Stalled, PhaseCount };
const char* const PhaseNames[] = {"without recording", "recording", "recording, 200 ms stalls"};

struct PhaseTimes {
    double passes = 0;  // whole passes measured
    double seconds = 0; // between the first and the last pass end of each turn
};

void Measure(int registers, double secondsPerTurn, int turns) {
    BusSimulatorProcess sim({"--baud", "115200"});
    if (!sim.Started()) {
        std::printf("the bus simulator did not start\n");
        return;
    }
    QTemporaryDir dir;
    LiveBus bus;
    {
        std::lock_guard guard(bus.table.Lock);
        for (int i = 0; i < registers; ++i) {
            RegisterDefinition& reg = bus.table.Registers[size_t(i)];
            // Addresses cycle through 0..29, so with more than 30 registers some addresses repeat.
            reg.Address = i % 30;
            reg.Name = "Rejestr " + std::to_string(i + 1) + "     ";
            reg.Decp = 1;
        }
        bus.table.Count = registers;
    }
    RecordColumns all{true, true, true, true, {}};
    all.Registers.fill(true);
    Recorder real(bus.table, nullptr);
    // Both recorders read the same table; only the second one writes through the stalling files,
    // so the two recorded phases differ only in write delay.
    Recorder stalled(bus.table, nullptr,
                     std::make_shared<StallingFiles>(std::chrono::milliseconds(200)));
    for (Recorder* r : {&real, &stalled}) {
        r->SetColumns(all);
        r->SetRecordPeriod(0);
    }
    real.Start(QFile::encodeName(dir.filePath("real.csv")).toStdString());
    stalled.Start(QFile::encodeName(dir.filePath("stalled.csv")).toStdString());

    std::atomic<int> phase{Without};
    std::atomic<bool> measuring{false};
    std::vector<Clock::time_point> passEnds;
    passEnds.reserve(200000);
    bus.poll.RecordingActive = true; // the step below decides what a pass end does
    bus.poll.SetEndOfPassSteps(
        [&](const PollClock& clock) {
            // Only the recorder of the current phase records a step, so in the Without phase a
            // pass end does nothing but take its time.
            if (phase == Recording)
                real.RecordStep(clock);
            else if (phase == Stalled)
                stalled.RecordStep(clock);
            // The time is taken after the recording step, so the step's own cost is part of the
            // measured pass rate.
            if (measuring) passEnds.push_back(Clock::now());
        },
        nullptr);
    bus.Connect(sim.DevicePath());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    PhaseTimes times[PhaseCount];
    for (int turn = 0; turn < turns; ++turn) {
        for (int p = 0; p < PhaseCount; ++p) {
            {
                MainTimer::Pause pause(bus.timer); // the step's state changes between calls
                phase = p;
                passEnds.clear();
                measuring = true;
            }
            std::this_thread::sleep_for(std::chrono::duration<double>(secondsPerTurn));
            {
                // After measuring is cleared under the pause, the step no longer appends, so
                // passEnds can be read below without racing the poll side.
                MainTimer::Pause pause(bus.timer);
                measuring = false;
            }
            // With fewer than two pass ends there is no span, and that turn adds nothing; e.g. 301
            // ends over 2.95 s add 300 passes and 2.95 s.
            if (passEnds.size() >= 2) {
                times[p].passes += double(passEnds.size() - 1);
                times[p].seconds +=
                    std::chrono::duration<double>(passEnds.back() - passEnds.front()).count();
            }
        }
    }
    // The bus is disconnected first so that no further RecordStep runs, then both recorders stop,
    // then their writers get up to 30 s to finish the lines still queued before Health is read.
    bus.Disconnect();
    real.Stop();
    stalled.Stop();
    real.Writer().WaitUntilIdle(std::chrono::seconds(30));
    stalled.Writer().WaitUntilIdle(std::chrono::seconds(30));

    // Passes and seconds are summed over all turns before dividing, so a turn with many passes
    // weighs more than one with few.
    const double base = times[Without].passes / times[Without].seconds;
    std::printf("%2d registers: %.1f passes/s %s\n", registers, base, PhaseNames[Without]);
    for (Phase p : {Recording, Stalled}) {
        Recorder& r = p == Recording ? real : stalled;
        const RecordWriterHealth h = r.Writer().Health();
        // E.g. 500 passes/s without recording and 495 while recording print a ratio of 0.990.
        const double rate = times[p].passes / times[p].seconds;
        std::printf("    %-26s ratio %.3f (goal >= 0.98)   lines %u, dropped %llu, failed %llu\n",
                    PhaseNames[p], rate / base, r.LineNumber(),
                    static_cast<unsigned long long>(h.DroppedLines),
                    static_cast<unsigned long long>(h.FailedLines));
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 3.0;
    // The optional first argument sets the seconds of each turn; if it does not parse, the 3.0
    // default stays.
    if (argc > 1)
        std::from_chars(argv[1], argv[1] + std::char_traits<char>::length(argv[1]), seconds);
    std::printf("recording at \"Max \", every column, bus simulator at 115200 baud:\n"
                "pass rate while recording / pass rate without recording\n");
    // Each call runs 3 turns of 3 phases, so about nine times the turn length plus the settling
    // time.
    Measure(16, seconds, 3);
    Measure(1, seconds, 3);
    return 0;
}
