// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole link on a real serial device (a simulator's pseudo-terminal): the
// termios driver, CFtdi, the codec, the poll cycle and MainTimer, wired as the
// main window wires them. For end-to-end tests and benchmarks.

#include "link/converter_link.h"
#include "link/main_timer.h"
#include "link/modbus_codec.h"
#include "link/poll_cycle.h"
#include "link/posix_serial_driver.h"
#include "registers/register_definition.h"
#include "support/recording_link_observer.h"
#include "support/recording_preview_sink.h"

#include <chrono>
#include <functional>
#include <string>

struct LiveBus {
    PosixSerialDriver driver;
    RecordingLinkObserver observer;
    CFtdi link{driver, &observer};
    CModbus codec;
    RegisterTable table;
    SystemTimeSource time;
    PollCycle poll{table, codec, link, time};
    RecordingPreviewSink preview;
    MainTimer timer{[this] {
        poll.MainTimerTimer();
        return poll.NextCallDelay();
    }};

    LiveBus() {
        link.AttachTo(codec);
        poll.DecimalSeparator = '.';
        preview.active = false;
        poll.SetPreviewSink(&preview);
        timer.SetInterruptHook([this](bool on) { driver.CancelReads(on); });
    }
    ~LiveBus() {
        timer.SetEnabled(false);
        link.Close();
    }

    // Connect as the main window does: baud rate and open while no call runs, then the timer.
    void Connect(const std::string& device, int baudIndex = 4) {
        {
            MainTimer::Pause pause(timer);
            link.SelectBaudRate(baudIndex);
            link.Open(device);
        }
        timer.SetEnabled(true);
    }
    // The timer stops first, so the port is never closed under a running call.
    void Disconnect() {
        timer.SetEnabled(false);
        link.Close();
    }
    RegisterDefinition Slot(int slot) {
        std::lock_guard guard(table.Lock);
        return table.Registers[size_t(slot)];
    }

    // Waits for `condition`, at most `limit`; the limit only guards against a hang.
    static bool WaitUntil(const std::function<bool()>& condition,
                          std::chrono::milliseconds limit = std::chrono::seconds(10));
};
