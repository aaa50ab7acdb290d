// SPDX-License-Identifier: GPL-3.0-or-later
// Merged reads end to end: the poll cycle on the poll thread against the bus
// simulator, each register holding a value of its own (--own-values: 1000 + address).
#include "registers/table_snapshot.h"
#include "support/bus_simulator_process.h"
#include "support/live_bus.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <thread>

namespace {

constexpr int OwnValueBase = 1000;

// The bytes of a frame monitor line after "Tx:" or "Rx:".
std::vector<unsigned> FrameBytes(const std::string& line) {
    std::vector<unsigned> bytes;
    const size_t at = line.find("x:");
    if (at == std::string::npos) return bytes;
    std::istringstream in(line.substr(at + 2));
    unsigned byte = 0;
    while (in >> std::hex >> byte)
        bytes.push_back(byte);
    return bytes;
}

class MergedReadsEndToEnd : public ::testing::Test {
protected:
    LiveBus bus;

    // A time-out long enough that a loaded machine does not make one.
    void SetWord(int slot, int address, int timeoutMs = 200, uint8_t function = 3, int slave = 1) {
        std::lock_guard guard(bus.table.Lock);
        RegisterDefinition& reg = bus.table.Registers[size_t(slot)];
        reg.Slave = slave;
        reg.Address = address;
        reg.ValType = static_cast<int32_t>(ValueType::Word);
        reg.WordCount = 1;
        reg.RegType = function;
        reg.Timeout = timeoutMs;
        reg.Name = "A" + std::to_string(address) + (function == 4 ? "i" : "");
        bus.table.Count = std::max(bus.table.Count, slot + 1);
    }
    // Every slot shows its own register's value.
    bool AllOwn() {
        std::lock_guard guard(bus.table.Lock);
        for (int i = 0; i < bus.table.Count; ++i) {
            const RegisterDefinition& reg = bus.table.Registers[size_t(i)];
            if (reg.ValueText != std::to_string(OwnValueBase + reg.Address)) return false;
        }
        return true;
    }
    // How many registers each request asked for, over the lines taken so far.
    std::multiset<unsigned> RequestSizes(const std::vector<std::pair<PreviewLineKind, std::string>>& lines) {
        std::multiset<unsigned> sizes;
        for (const auto& [kind, text] : lines) {
            if (kind != PreviewLineKind::Tx) continue;
            const std::vector<unsigned> bytes = FrameBytes(text);
            EXPECT_EQ(bytes.size(), 8u) << text;
            if (bytes.size() == 8) sizes.insert(bytes[4] << 8 | bytes[5]);
        }
        return sizes;
    }
    std::vector<std::string> Notes(const std::vector<std::pair<PreviewLineKind, std::string>>& lines) {
        std::vector<std::string> notes;
        for (const auto& [kind, text] : lines)
            if (kind == PreviewLineKind::Note) notes.push_back(text);
        return notes;
    }
    // Lines of the frame monitor over `ms` of polling.
    std::vector<std::pair<PreviewLineKind, std::string>> LinesFor(int ms) {
        std::vector<std::pair<PreviewLineKind, std::string>> lines;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            for (auto& line : bus.preview.Take())
                lines.push_back(std::move(line));
        }
        return lines;
    }
};

// Registers listed out of address order, of two functions: one request per
// function, each register decoded from its own words.
TEST_F(MergedReadsEndToEnd, EachRegisterOfAGroupTakesItsOwnWords) {
    BusSimulatorProcess sim({"--own-values", "--baud", "115200"});
    ASSERT_TRUE(sim.Started());
    int slot = 0;
    for (int address = 115; address >= 100; address -= 2)
        SetWord(slot++, address);
    SetWord(slot++, 101, 200, 4);
    for (int address = 114; address >= 100; address -= 2)
        SetWord(slot++, address);
    SetWord(slot++, 100, 200, 4);
    bus.poll.MergeReads = true;
    bus.preview.active = true;
    bus.Connect(sim.DevicePath());
    ASSERT_TRUE(LiveBus::WaitUntil([&] { return AllOwn(); }));
    const auto lines = LinesFor(300);
    bus.Disconnect();
    EXPECT_TRUE(AllOwn());
    for (int i = 0; i < slot; ++i)
        EXPECT_EQ(bus.Slot(i).TimeoutCount, 0u) << i;
    const std::multiset<unsigned> sizes = RequestSizes(lines);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(std::set<unsigned>(sizes.begin(), sizes.end()), (std::set<unsigned>{2, 16}))
        << "one request of 16 words for function 3, one of 2 for function 4";
    EXPECT_TRUE(Notes(lines).empty());
}

TEST_F(MergedReadsEndToEnd, OffSendsOneRequestPerRegister) {
    BusSimulatorProcess sim({"--own-values", "--baud", "115200"});
    ASSERT_TRUE(sim.Started());
    for (int i = 0; i < 16; ++i)
        SetWord(i, 100 + i);
    bus.preview.active = true;
    bus.Connect(sim.DevicePath());
    ASSERT_TRUE(LiveBus::WaitUntil([&] { return AllOwn(); }));
    const auto lines = LinesFor(200);
    bus.Disconnect();
    const std::multiset<unsigned> sizes = RequestSizes(lines);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.count(1), sizes.size()) << "every request asks for one register";
    // Every register of the list is asked in turn, in list order.
    std::vector<int> order;
    for (const auto& [kind, text] : lines)
        if (kind == PreviewLineKind::Tx) order.push_back(int(FrameBytes(text)[3]) - 100);
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_EQ(order[i], (order[i - 1] + 1) % 16);
}

struct Refusal {
    const char* name;
    std::vector<std::string> simulator; // what makes the slave refuse merged reads
    const char* polish;                 // the reason the note gives
};

class MergedReadsRefused : public MergedReadsEndToEnd,
                           public ::testing::WithParamInterface<Refusal> {};

// Registers 100..103 and 105..108 around an unreadable 104, or behind a slave
// that cannot read more than one at a time: asked singly, once refused, each
// with its own value, and the frame monitor says why once.
TEST_P(MergedReadsRefused, FallsBackToSingleReads) {
    std::vector<std::string> arguments = {"--own-values", "--baud", "115200"};
    arguments.insert(arguments.end(), GetParam().simulator.begin(), GetParam().simulator.end());
    BusSimulatorProcess sim(arguments);
    ASSERT_TRUE(sim.Started());
    int slot = 0;
    for (int address : {100, 101, 102, 103, 105, 106, 107, 108})
        SetWord(slot++, address);
    bus.poll.MergeReads = true;
    bus.preview.active = true;
    bus.Connect(sim.DevicePath());
    ASSERT_TRUE(LiveBus::WaitUntil([&] { return AllOwn(); }));
    auto lines = LinesFor(400);
    for (auto& line : bus.preview.Take())
        lines.push_back(std::move(line));
    bus.Disconnect();
    for (auto& line : bus.preview.Take())
        lines.push_back(std::move(line));
    EXPECT_TRUE(AllOwn());
    for (int i = 0; i < slot; ++i)
        EXPECT_EQ(bus.Slot(i).TimeoutCount, 0u) << i;

    const std::vector<std::string> notes = Notes(lines);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("A100..A108: "), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find(GetParam().polish), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find("adresy 100–108"), std::string::npos) << notes[0];
    // After the note only single reads go out.
    size_t afterNote = 0;
    while (afterNote < lines.size() && lines[afterNote].first != PreviewLineKind::Note)
        ++afterNote;
    const std::multiset<unsigned> sizes =
        RequestSizes({lines.begin() + long(afterNote), lines.end()});
    ASSERT_GE(sizes.size(), 16u);
    EXPECT_EQ(sizes.count(1), sizes.size());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, MergedReadsRefused,
    ::testing::Values(Refusal{"Hole", {"--holes", "104"}, "odrzucony wyjątkiem 2"},
                      Refusal{"TooLong", {"--max-words", "4"}, "odrzucony wyjątkiem 3"},
                      Refusal{"Silent", {"--silent-over", "1"}, "brak odpowiedzi na odczyt łączony"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two groups of one slave whose replies are alike in length: a late reply of
// one must never pass for the other's answer, nor make the slave look like
// one that refuses merged reads.
class LateMergedReplies : public MergedReadsEndToEnd,
                          public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(LateMergedReplies, AreNeverCredited) {
    const std::string every = GetParam().first;
    const std::string lateMs = GetParam().second;
    BusSimulatorProcess sim(
        {"--own-values", "--baud", "115200", "--late-every", every, "--late-ms", lateMs});
    ASSERT_TRUE(sim.Started());
    int slot = 0;
    for (int address : {100, 101, 102, 103, 200, 201, 202, 203})
        SetWord(slot++, address, 5); // a 20 ms read plus the reply's wire time
    bus.poll.MergeReads = true;
    bus.preview.active = true;
    bus.Connect(sim.DevicePath());

    int wrong = 0;
    int late = 0;
    int values = 0;
    std::vector<std::string> notes;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
    while (std::chrono::steady_clock::now() < until) {
        TableSnapshot snapshot;
        TakeTableSnapshot(bus.table, snapshot);
        for (int i = 0; i < slot; ++i) {
            const std::string& shown = snapshot.Slots[size_t(i)].ValueText;
            if (shown.empty()) continue;
            ++values;
            if (shown != std::to_string(OwnValueBase + bus.Slot(i).Address)) {
                ++wrong;
                ADD_FAILURE() << "slot " << i << " shows " << shown;
            }
        }
        for (const auto& [kind, text] : bus.preview.Take()) {
            late += kind == PreviewLineKind::RxLate;
            if (kind == PreviewLineKind::Note) notes.push_back(text);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    bus.Disconnect();
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(late, 0) << "the late replies came and were seen";
    EXPECT_TRUE(notes.empty()) << notes.front();
    if (every == "1") {
        EXPECT_EQ(values, 0) << "a late reply is never a value";
        uint32_t seen = 0;
        for (int i = 0; i < slot; ++i)
            seen = std::max(seen, bus.Slot(i).LateReplyMs);
        EXPECT_GE(seen, uint32_t(std::stoi(lateMs))) << "its registers know how late their slave answers";
    } else {
        EXPECT_GT(values, 0);
    }
}

// Lateness: within the next read of the slave, or after it.
INSTANTIATE_TEST_SUITE_P(Lateness, LateMergedReplies,
                         ::testing::Values(std::pair{"1", "80"}, std::pair{"3", "30"},
                                           std::pair{"3", "45"}),
                         [](const auto& info) {
                             return std::string("Every") + info.param.first + "After" +
                                    info.param.second + "ms";
                         });

} // namespace
