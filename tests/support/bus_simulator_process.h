// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the bus simulator (tools/telmaro-bussim) as a child process for the
// end-to-end tests and the benchmarks: starts it, reads the device path it
// prints, and stops it (SIGTERM, then SIGKILL) when done, so nothing is left.

#include <string>
#include <sys/types.h>
#include <vector>

class BusSimulatorProcess {
public:
    // Path of the simulator: $TELMARO_BUSSIM, else the one this tree built.
    static std::string ExecutablePath();

    explicit BusSimulatorProcess(const std::vector<std::string>& arguments);
    ~BusSimulatorProcess();
    BusSimulatorProcess(const BusSimulatorProcess&) = delete;
    BusSimulatorProcess& operator=(const BusSimulatorProcess&) = delete;

    bool Started() const { return !devicePath_.empty(); }
    const std::string& DevicePath() const { return devicePath_; }
    // Waits up to `timeoutMs` for the process to end by itself; true if it did.
    bool WaitForExit(int timeoutMs);
    // Stops the simulator and returns everything it printed after the device path.
    std::string Stop();
    // A "name: number" line of the statistics printed at exit, -1 if absent.
    static long Statistic(const std::string& output, const std::string& name);

private:
    void CollectOutput(int timeoutMs);

    pid_t pid_ = -1;
    int out_ = -1;
    std::string devicePath_;
    std::string output_;
};
