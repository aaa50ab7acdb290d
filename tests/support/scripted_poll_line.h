// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A poll cycle on the scripted line with a hand-driven clock (microseconds):
// the slave model answers every request, at baud rate index 4, not yet open.

#include "support/modbus_slave_model.h"
#include "support/poll_on_fake_line.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

struct ScriptedPollLine : PollOnFakeLine {
    ModbusSlaveModel slaves;

    ScriptedPollLine() {
        driver.SetResponder([this](const ByteVector& request) { return slaves(request); });
    }

    // Registers of these slaves, slot i at address 10 * i, named R0, R1, ...
    void SetRegisters(std::initializer_list<int> slaveIds) {
        std::lock_guard guard(table.Lock);
        int slot = 0;
        for (int slave : slaveIds) {
            RegisterDefinition& reg = table.Registers[size_t(slot)];
            reg.Slave = slave;
            reg.Address = 10 * slot;
            reg.Name = "R" + std::to_string(slot);
            ++slot;
        }
        table.Count = slot;
    }
    void Connect() {
        link.Open("FT232R USB UART");
        ASSERT_EQ(observer.Take(), std::vector<LinkState>{LinkState::Connected});
    }
    // One call of the timer after a pause.
    void Tick(int64_t pauseUs = 1000) {
        clock.Advance(pauseUs);
        poll.MainTimerTimer();
    }
    void Ticks(int n, int64_t pauseUs = 1000) {
        for (int i = 0; i < n; ++i)
            Tick(pauseUs);
    }
    RegisterDefinition Slot(int slot) {
        std::lock_guard guard(table.Lock);
        return table.Registers[size_t(slot)];
    }
};
