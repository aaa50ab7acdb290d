// SPDX-License-Identifier: GPL-3.0-or-later
// The link end to end: the termios driver, CFtdi and the poll cycle on the
// poll thread, against the bus simulator on a pseudo-terminal.
#include "registers/table_snapshot.h"
#include "support/bus_simulator_process.h"
#include "support/live_bus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

// One row per register layout: simulator address, type, byte order, register order, decimal places
// and the decoded value expected.
struct Expected {
    const char* name;
    int address;
    ValueType type;
    int byteOrder;
    int regsOrder;
    int decp;
    float value;
};

// The simulator's fixed test values (tools/README.md), in every layout.
const Expected FixedValues[] = {
    {"WordHiLo", 0, ValueType::Word, 0, 0, 1, 30.0f},
    {"WordLoHi", 1, ValueType::Word, 1, 0, 1, 30.0f},
    {"IntHiLo", 2, ValueType::Int, 0, 0, 0, -1234.0f},
    {"IntLoHi", 3, ValueType::Int, 1, 0, 2, -12.34f},
    {"DWord0", 4, ValueType::DWord, 0, 0, 0, 123456789.0f},
    {"DWord1", 6, ValueType::DWord, 0, 1, 0, 123456789.0f},
    {"DWord2", 8, ValueType::DWord, 1, 0, 0, 123456789.0f},
    {"DWord3", 10, ValueType::DWord, 1, 1, 0, 123456789.0f},
    {"DInt0", 12, ValueType::DInt, 0, 0, 0, -123456789.0f},
    {"DInt1", 14, ValueType::DInt, 0, 1, 0, -123456789.0f},
    {"DInt2", 16, ValueType::DInt, 1, 0, 0, -123456789.0f},
    {"DInt3", 18, ValueType::DInt, 1, 1, 4, -12345.6789f},
    {"Real0", 20, ValueType::Real, 0, 0, 1, 123456.0f},
    {"Real1", 22, ValueType::Real, 0, 1, 1, 123456.0f},
    {"Real2", 24, ValueType::Real, 1, 0, 1, 123456.0f},
    {"Real3", 26, ValueType::Real, 1, 1, 1, 123456.0f},
    {"WordMax", 28, ValueType::Word, 0, 0, 0, 65535.0f},
    {"IntMin", 29, ValueType::Int, 0, 0, 0, -32768.0f},
};

// The fixture drives a LiveBus. It edits the register table only under table.Lock, since the poll
// thread shares it.
class LinkEndToEnd : public ::testing::Test {
protected:
    LiveBus bus;

    // Fills one slot and derives its word count from the type. Count is raised to cover the slot:
    // for example, SetRegister(2, …) on an empty table gives Count 3, so slots 0 to 2 are polled.
    void SetRegister(int slot, int slave, int address, ValueType type = ValueType::Word,
                     uint8_t function = 3) {
        std::lock_guard guard(bus.table.Lock);
        RegisterDefinition& reg = bus.table.Registers[size_t(slot)];
        reg.Slave = slave;
        reg.Address = address;
        reg.ValType = static_cast<int32_t>(type);
        reg.WordCount = WordCountOf(reg.ValType);
        reg.RegType = function;
        reg.Name = "S" + std::to_string(slot);
        bus.table.Count = std::max(bus.table.Count, slot + 1);
    }
    // True once every counted slot shows text; one slot that never gets a value keeps this false.
    bool AllPolled() {
        std::lock_guard guard(bus.table.Lock);
        for (int i = 0; i < bus.table.Count; ++i)
            if (bus.table.Registers[size_t(i)].ValueText.empty()) return false;
        return true;
    }
};

TEST_F(LinkEndToEnd, EveryTypeAndLayoutDecodes) {
    BusSimulatorProcess sim({"--baud", "115200"});
    ASSERT_TRUE(sim.Started());
    int slot = 0;
    for (const Expected& e : FixedValues) {
        // Holding and input registers hold the same: alternate the functions.
        SetRegister(slot, 1, e.address, e.type, slot % 2 ? 4 : 3);
        // SetRegister released the lock, so it is taken again to set the layout fields.
        std::lock_guard guard(bus.table.Lock);
        RegisterDefinition& reg = bus.table.Registers[size_t(slot++)];
        reg.ByteOrder = static_cast<uint8_t>(e.byteOrder);
        reg.RegsOrder = static_cast<uint8_t>(e.regsOrder);
        reg.Decp = static_cast<uint8_t>(e.decp);
    }
    // The table is complete before connecting, so the first cycle already polls every slot.
    bus.Connect(sim.DevicePath());
    ASSERT_TRUE(LiveBus::WaitUntil([&] { return AllPolled(); }));
    // The link reports Connected once and never drops.
    EXPECT_EQ(bus.observer.Take(), std::vector<LinkState>{LinkState::Connected});
    for (int i = 0; i < slot; ++i) {
        const RegisterDefinition reg = bus.Slot(i);
        EXPECT_FLOAT_EQ(reg.Value, FixedValues[i].value) << FixedValues[i].name;
        EXPECT_EQ(reg.TimeoutCount, 0u) << FixedValues[i].name;
    }
    // Slot indices follow FixedValues: slot 12 is Real0 with one decimal, and slot 16 is WordMax
    // with none.
    EXPECT_EQ(bus.Slot(0).ValueText, "30.0");
    EXPECT_EQ(bus.Slot(3).ValueText, "-12.34");
    EXPECT_EQ(bus.Slot(12).ValueText, "123456.0");
    EXPECT_EQ(bus.Slot(16).ValueText, "65535");
}

TEST_F(LinkEndToEnd, ChangingValuesMove) {
    BusSimulatorProcess sim({});
    ASSERT_TRUE(sim.Started());
    SetRegister(0, 1, 34, ValueType::DWord); // seconds since the simulator started
    SetRegister(1, 1, 30);                   // ramp
    bus.Connect(sim.DevicePath());
    ASSERT_TRUE(LiveBus::WaitUntil([&] { return AllPolled(); }));
    const float ramp = bus.Slot(1).Value;
    const float seconds = bus.Slot(0).Value;
    // Both values must move while the link keeps polling: the ramp changes, the seconds rise.
    EXPECT_TRUE(LiveBus::WaitUntil([&] { return bus.Slot(1).Value != ramp; }));
    EXPECT_TRUE(LiveBus::WaitUntil([&] { return bus.Slot(0).Value > seconds; }));
}

TEST_F(LinkEndToEnd, ASilentSlaveTimesOutWhileTheOthersArePolled) {
    BusSimulatorProcess sim({"--slaves", "1-3", "--silent", "2", "--baud", "57600"});
    ASSERT_TRUE(sim.Started());
    SetRegister(0, 1, 0);
    SetRegister(1, 2, 0);
    SetRegister(2, 3, 29, ValueType::Int);
    bus.Connect(sim.DevicePath(), 3);
    // Slot 1 reads slave 2, which the simulator keeps silent; wait for five time-outs.
    ASSERT_TRUE(LiveBus::WaitUntil([&] { return bus.Slot(1).TimeoutCount >= 5; }));
    EXPECT_EQ(bus.Slot(0).TimeoutCount, 0u);
    EXPECT_EQ(bus.Slot(2).TimeoutCount, 0u);
    // Address 0 holds 300, read here without decimals; address 29 read as Int is -32768.
    EXPECT_EQ(bus.Slot(0).ValueText, "300");
    EXPECT_EQ(bus.Slot(2).ValueText, "-32768");
    // A slave that never answers leaves its slot without text.
    EXPECT_TRUE(bus.Slot(1).ValueText.empty());
}

TEST_F(LinkEndToEnd, ABadCrcLeavesTheValueAndShowsErr) {
    BusSimulatorProcess sim({"--bad-crc-every", "3"});
    ASSERT_TRUE(sim.Started());
    SetRegister(0, 1, 0);
    // Turns on the frame monitor, so each frame shows as a preview line.
    bus.preview.active = true;
    bus.Connect(sim.DevicePath());
    size_t bad = 0;
    size_t good = 0;
    ASSERT_TRUE(LiveBus::WaitUntil([&] {
        for (const auto& [kind, text] : bus.preview.Take()) {
            bad += kind == PreviewLineKind::RxBad;
            good += kind == PreviewLineKind::RxValid;
            EXPECT_NE(kind, PreviewLineKind::Timeout) << text;
        }
        // Any time-out line fails the test; the wait ends after three bad frames.
        return bad >= 3;
    }));
    // With every third reply spoiled, good frames are at least 2 × bad − 2. For example, 3 bad
    // frames mean at least 4 good ones.
    EXPECT_GE(good, 2 * bad - 2);
    // A bad CRC changes neither the value nor the time-out count.
    EXPECT_EQ(bus.Slot(0).ValueText, "300");
    EXPECT_EQ(bus.Slot(0).TimeoutCount, 0u);
}

TEST_F(LinkEndToEnd, AClosedDeviceDisconnectsAndANewOpenRecovers) {
    char folder[] = "/tmp/telmaro-e2e-XXXXXX";
    // mkdtemp replaces the X's, giving a fresh directory for the device link.
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string device = std::string(folder) + "/bus";
    SetRegister(0, 1, 34, ValueType::DWord);
    {
        // The simulator serves the link at this path and closes it after 0.5 s.
        BusSimulatorProcess sim({"--link", device, "--close-after", "0.5"});
        ASSERT_TRUE(sim.Started());
        bus.preview.active = true;
        bus.Connect(device);
        ASSERT_TRUE(LiveBus::WaitUntil([&] { return sim.WaitForExit(0); }));
        // After the simulator exits, the link goes offline.
        ASSERT_TRUE(LiveBus::WaitUntil([&] { return bus.link.Online == 0; }));
        const auto states = bus.observer.Take();
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.front(), LinkState::Connected);
    }
    // The timer runs on: every tick shows Disconnected again and sends nothing.
    bus.preview.Take();
    std::vector<LinkState> shown;
    ASSERT_TRUE(LiveBus::WaitUntil([&] {
        for (LinkState s : bus.observer.Take())
            shown.push_back(s);
        return shown.size() >= 20;
    }));
    // Every state shown since the close is Disconnected.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), LinkState::Disconnected), long(shown.size()));
    EXPECT_TRUE(bus.preview.Take().empty()) << "polling stops at the gate";
    const float before = bus.Slot(0).Value;

    // A new simulator on the same path; connecting again must restart polling.
    BusSimulatorProcess again({"--link", device});
    ASSERT_TRUE(again.Started());
    bus.Connect(device);
    // The seconds counter moving proves values flow again.
    ASSERT_TRUE(LiveBus::WaitUntil([&] { return bus.Slot(0).Value != before; }));
    EXPECT_EQ(bus.link.Online, 1u);
    bus.Disconnect();
    again.Stop();
    EXPECT_FALSE(std::filesystem::exists(device)) << "the simulator removes its link";
    // Removes the temporary directory.
    std::filesystem::remove_all(folder);
}

// The values passed to the simulator for its late replies, as text.
struct LateScenario {
    const char* name;
    const char* every; // --late-every
    const char* ms;    // --late-ms
};

class LateRepliesEndToEnd : public LinkEndToEnd,
                            public ::testing::WithParamInterface<LateScenario> {};

// Slave 1 answers late, slave 2 in time, slave 3 never; register time-out 5
// (a 20 ms read). Every register holds its own value, so a value credited to
// another register shows, in the table and in the frame monitor.
TEST_P(LateRepliesEndToEnd, NoValueIsEverCreditedToAnotherRegister) {
    // Slave 3 is silent and slave 1 answers late.
    BusSimulatorProcess sim({"--slaves", "1-3", "--silent", "3", "--baud", "115200",
                             "--late-slaves", "1", "--late-every", GetParam().every, "--late-ms",
                             GetParam().ms});
    ASSERT_TRUE(sim.Started());
    struct Slot {
        int slave;
        int address;
        const char* value; // tools/README.md
    };
    // The text each slot must show when read as Word without decimals. For example, address 1
    // holds 300 byte-swapped (0x2C01 = 11265), and address 2 holds -1234 read unsigned (64302).
    const Slot wanted[] = {{1, 0, "300"},   {1, 1, "11265"},  {1, 28, "65535"},
                          {2, 2, "64302"}, {2, 29, "32768"}, {3, 0, "300"}};
    for (int i = 0; i < 6; ++i) {
        SetRegister(i, wanted[i].slave, wanted[i].address);
        std::lock_guard guard(bus.table.Lock);
        bus.table.Registers[size_t(i)].Timeout = 5;
    }
    bus.preview.active = true;
    bus.Connect(sim.DevicePath());

    int wrong = 0;
    int late = 0;
    int healthy = 0;
    // Samples the table and the monitor for 2.5 s.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    while (std::chrono::steady_clock::now() < until) {
        TableSnapshot snapshot;
        TakeTableSnapshot(bus.table, snapshot);
        for (int i = 0; i < 6; ++i) {
            const std::string& shown = snapshot.Slots[size_t(i)].ValueText;
            // An empty slot passes; only a shown value that differs fails.
            if (!shown.empty() && shown != wanted[i].value) {
                ++wrong;
                ADD_FAILURE() << "slot " << i << " shows " << shown;
            }
        }
        for (const auto& [kind, text] : bus.preview.Take()) {
            late += kind == PreviewLineKind::RxLate;
            if (kind != PreviewLineKind::RxValid) continue;
            // The slot is read from one digit after 'S', which holds for slots 0 to 5.
            const int slot = text[1] - '0'; // "S<slot> Rx:..."
            const RegisterDefinition reg = bus.Slot(slot);
            // Counts valid frames from slave 2, the slave that answers in time.
            healthy += reg.Slave == 2;
            // The expected data bytes in hex, found after byte count 02. For example, 300 gives
            // "02 01 2C".
            const unsigned value = unsigned(std::stoi(wanted[slot].value)) & 0xFFFF;
            char hex[16];
            std::snprintf(hex, sizeof hex, "%02X %02X", value >> 8, value & 0xFF);
            if (text.find(std::string("02 ") + hex) == std::string::npos) {
                ++wrong;
                ADD_FAILURE() << text;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    bus.Disconnect();
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(late, 0) << "the simulator answered late and the late replies were seen";
    EXPECT_GT(healthy, 100) << "the slave answering in time kept being polled";
    // When every reply of slave 1 is late, its three slots must never show a value.
    if (std::string(GetParam().every) == "1") {
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(bus.Slot(i).ValueText.empty()) << "a late reply is never a value";
    }
}

INSTANTIATE_TEST_SUITE_P(Lateness, LateRepliesEndToEnd,
                         ::testing::Values(LateScenario{"Every40", "1", "40"},
                                           LateScenario{"Every60", "1", "60"},
                                           LateScenario{"Every100", "1", "100"},
                                           LateScenario{"Tenth45", "10", "45"},
                                           LateScenario{"Tenth100", "10", "100"}),
                         [](const auto& info) { return info.param.name; });

} // namespace
