// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which registers of the table one request can read together: registers of
// one slave and one read function (3 or 4) whose words lie within one span of
// at most MaxGroupWords, with at most MaxGroupGap unused words between
// neighbours. A register that shares its span with no other is read alone.
// Only the request changes: each register of a group is decoded from its own
// words of the reply, as if it had been read alone.

#include <array>
#include <cstdint>
#include <span>

inline constexpr int MaxGroupWords = 125; // the most registers one read may ask for
inline constexpr int MaxGroupGap = 8;     // unused words read between two neighbours

// What a slot of the table asks for.
struct ReadSlot {
    int32_t slave = 0;
    uint8_t function = 0;
    int32_t address = 0;
    uint16_t wordCount = 1;
    bool polled = true; // false: the slot is not read at all
};

struct ReadGroup {
    int32_t slave = 0;
    uint8_t function = 0;
    int32_t address = 0;    // the lowest word of its members
    uint16_t wordCount = 0; // from there to the end of the highest member
    int first = -1;         // its member earliest in the table
    uint64_t members = 0;   // bit n: slot n
    int memberCount = 0;
};

struct ReadPlan {
    static constexpr int MaxSlots = 64;
    std::array<int8_t, MaxSlots> groupOf{}; // the slot's group, -1: read alone
    std::array<ReadGroup, MaxSlots / 2> groups{};
    int groupCount = 0;
};

// Groups the slots (at most ReadPlan::MaxSlots; the rest are read alone).
// Groups are numbered in the table order of their first members.
ReadPlan PlanReadGroups(std::span<const ReadSlot> asked);
