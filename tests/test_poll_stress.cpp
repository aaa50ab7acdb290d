// SPDX-License-Identifier: GPL-3.0-or-later
// The sharing design under load: while the poll thread runs, the test thread
// rebuilds the table, reads values and opens and closes the link. Meant for
// the ThreadSanitizer build; in every build the values must end up right.
#include "link/converter_link.h"
#include "link/main_timer.h"
#include "link/modbus_codec.h"
#include "link/poll_cycle.h"
#include "registers/table_snapshot.h"
#include "support/bus_simulator_process.h"
#include "support/fake_serial_driver.h"
#include "support/live_bus.h"
#include "support/modbus_slave_model.h"
#include "support/recording_link_observer.h"
#include "support/recording_preview_sink.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Slot i asks slave 1 + i % 3 at address `base` + i; bit i of `notPolled`
// marks it as a register whose list line did not convert.
void Rebuild(RegisterTable& table, int count, int base, uint32_t notPolled = 0) {
    std::lock_guard guard(table.Lock);
    for (int i = 0; i < count; ++i) {
        RegisterDefinition& reg = table.Registers[size_t(i)];
        reg.Slave = 1 + i % 3;
        reg.Address = base + i;
        reg.ValType = static_cast<int32_t>((base + i) % 2 ? ValueType::Word : ValueType::DWord);
        reg.WordCount = WordCountOf(reg.ValType);
        reg.Name = "Stress " + std::to_string(base + i);
        reg.NotPolled = (notPolled >> i) & 1u;
    }
    table.Count = count;
}

// True when every slot in use holds the value of the register it asks for now.
bool ValuesMatchDefinitions(RegisterTable& table) {
    std::lock_guard guard(table.Lock);
    for (int i = 0; i < table.Count; ++i) {
        const RegisterDefinition& reg = table.Registers[size_t(i)];
        const uint32_t first = ModbusSlaveModel::ValueOf(reg.Slave, reg.Address);
        const uint32_t second = ModbusSlaveModel::ValueOf(reg.Slave, reg.Address + 1);
        // DWORD, standard word order: the first register is the low word.
        const float expected = reg.WordCount == 2 ? float(second << 16 | first) : float(first);
        if (reg.Value != expected) return false;
    }
    return true;
}

TEST(PollStress, RebuildsReadsAndReconnectsWhilePolling) {
    FakeTimeSource clock;
    FakeSerialDriver driver{clock};
    driver.RecordWrites(false);
    ModbusSlaveModel slaves;
    slaves.silent = {3};
    slaves.delayUs = 300;
    driver.SetResponder([&slaves](const ByteVector& request) { return slaves(request); });
    RecordingLinkObserver observer;
    CFtdi link{driver, &observer};
    CModbus codec;
    link.AttachTo(codec);
    RegisterTable table;
    PollCycle poll{table, codec, link, clock};
    RecordingPreviewSink preview;
    poll.SetPreviewSink(&preview);
    std::atomic<int> passes{0};
    poll.SetEndOfPassSteps(
        [&, values = TableSnapshot()](const PollClock&) mutable {
            TakeTableSnapshot(table, values); // a recording step copies values under the lock
            ++passes;
        },
        [&](const PollClock&) { ++passes; });
    poll.RecordingActive = true;
    MainTimer timer{[&] {
                        poll.MainTimerTimer();
                        return poll.NextCallDelay();
                    },
                    std::chrono::microseconds(50)};
    timer.SetInterruptHook([&](bool on) { driver.CancelReads(on); });

    Rebuild(table, 6, 0);
    {
        MainTimer::Pause pause(timer);
        link.Open("FT232R USB UART");
    }
    timer.SetEnabled(true);

    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        switch (rng() % 4) {
        case 0:
            // Now and then every slot marked: the cycle must neither spin nor send.
            Rebuild(table, 1 + int(rng() % 16), int(rng() % 50),
                    rng() % 5 == 0 ? ~0u : uint32_t(rng() & rng()));
            break;
        case 1: {
            TableSnapshot shown;
            TakeTableSnapshot(table, shown);
            (void)poll.FreqMesTimerTimer();
            break;
        }
        case 2: {
            MainTimer::Pause pause(timer);
            link.Close();
            link.Open("FT232R USB UART");
            break;
        }
        default:
            poll.MaxReadFreq = int(rng() % 3);
            poll.ChartRunning = rng() % 2;
            preview.active = rng() % 2;
            preview.Take();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    // Once the table stays as it is, every value comes from its own register.
    slaves.delayUs = 300;
    Rebuild(table, 8, 20);
    {
        std::lock_guard guard(table.Lock);
        for (int i = 0; i < table.Count; ++i)
            table.Registers[size_t(i)].Slave = 1 + i % 2; // no silent slave
    }
    poll.MaxReadFreq = 0;
    EXPECT_TRUE(LiveBus::WaitUntil([&] { return ValuesMatchDefinitions(table); }));
    timer.SetEnabled(false);
    link.Close();
    EXPECT_GT(passes.load(), 0);
}

TEST(PollStress, ConnectAndDisconnectOnARealDeviceWhilePolling) {
    BusSimulatorProcess sim({"--slaves", "1-3", "--silent", "2"});
    ASSERT_TRUE(sim.Started());
    LiveBus bus;
    Rebuild(bus.table, 3, 0);
    {
        std::lock_guard guard(bus.table.Lock);
        bus.table.Registers[1].Timeout = 1000; // a slow register: disconnect must not wait for it
    }
    for (int round = 0; round < 30; ++round) {
        bus.Connect(sim.DevicePath());
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 7));
        TableSnapshot shown;
        TakeTableSnapshot(bus.table, shown);
        bus.Disconnect();
        EXPECT_EQ(bus.link.Online, 0u);
    }
    bus.Connect(sim.DevicePath());
    // Slot 0 reads registers 0 and 1 of the simulator (300 and 300 byte-swapped) as one DWORD.
    const float expected = float(uint32_t(0x2C01) << 16 | 300);
    EXPECT_TRUE(LiveBus::WaitUntil([&] { return bus.Slot(0).Value == expected; }));
    bus.Disconnect();
}

} // namespace
