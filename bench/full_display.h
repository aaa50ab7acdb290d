// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program as a long full display runs it, for the benchmarks of the
// whole program: 16 registers (the demo's ten and six more of the bus
// simulator's map), polled at "Max.", recorded at "Max " with every column
// and the preview on, the chart on "niesk" with all 16 series checked and
// running, and the demo visualisation shown at start. The windows are real
// and shown (offscreen); config.ini and the default project live in a
// temporary folder.

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

class TelmaroProgram;

class FullDisplay {
public:
    // `device`: the converter the program connects to on Connect (the bus
    // simulator's device), `recordingFile`: where the recording goes.
    FullDisplay(const QString& device, const QString& recordingFile);
    ~FullDisplay();

    TelmaroProgram& Program() { return *program_; }

    // Connects to `device` as the connect button does.
    void Connect();
    // Shows a page of the main window by its name ("TabSheet_Chart", "TabSheet1", ...).
    void ShowPage(const char* name);

    // Stands in for a pass's reads without a bus: every register gets the
    // value (and its text) of its slow wave at pass `pass`.
    void SetValues(uint64_t pass);

    // The process's CPU time (all threads, user and system) in seconds.
    static double ProcessCpuSeconds();
    // The same for the GUI thread (the process's first) alone.
    static double GuiThreadCpuSeconds();
    // VmRSS and VmHWM of the process in MB.
    static double RssMb();
    static double PeakRssMb();
    // Bytes the heap has handed out and not got back, in MB.
    static double HeapMb();

private:
    QTemporaryDir dir_;
    std::unique_ptr<TelmaroProgram> program_;
};
