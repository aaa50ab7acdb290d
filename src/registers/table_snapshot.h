// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How every reader outside the poll thread sees the register table: one call
// copies what the displays, the recording and the chart read of the first
// slots, in one short hold of the table's lock, so a reader never sees a
// half-written value nor two table states at once. Which slots have a value
// is decided here and nowhere else:
// - a slot beyond Count is not copied: it holds no register;
// - a slot marked not polled (its list line did not convert) has no value:
//   its value text is empty and its value 0, whatever the slot held;
// - a value with five misses in a row since is no longer current: the value
//   fields and the visualisation no longer show it, while the recording and
//   the chart keep the last value read;
// - a value whose last read failed is stale (stale_values.h): shown dimmed
//   with its age, its text unchanged.

#include "registers/register_definition.h"

#include <array>
#include <cstdint>
#include <string>

// The displays, the recording and the chart serve the first 16 slots.
inline constexpr int DisplayedSlotCount = 16;
// Misses in a row after which a value is no longer shown as current.
inline constexpr uint32_t MissesBeforeValueLost = 5;

struct SlotSnapshot {
    std::string Name; // as listed, trailing blanks kept
    std::string Unit;
    std::string ValueText; // empty while the slot has no value
    float Value = 0.0f;
    uint32_t TimeoutCount = 0;
    // The last late reply to the slot's register (register_definition.h).
    uint32_t LateReplyMs = 0;
    uint32_t LateTimeoutMs = 0;
    int32_t Slave = 0;
    int32_t Timeout = 0;
    bool Polled = false; // false: its list line did not convert
    // Its last read failed, its slave stopped answering or the link went
    // since its last good read (stale_values.h); LastGoodUs: when that read
    // was on the poll cycle's monotonic clock, 0 before any.
    bool Stale = false;
    int64_t LastGoodUs = 0;

    // A value read for this slot's own register.
    bool HasValue() const { return Polled; }
    // A value read, with fewer than five misses since.
    bool ValueCurrent() const { return Polled && TimeoutCount < MissesBeforeValueLost; }
    // A good reply has been read for it.
    bool EverRead() const { return Polled && LastGoodUs != 0; }
    // Whole seconds since its last good read at `nowUs`, -1 before any.
    int64_t AgeSeconds(int64_t nowUs) const;
};

struct TableSnapshot {
    int Count = 0;      // slots copied: the table's Count, at most the slots asked for
    int TableCount = 0; // the table's own Count
    std::array<SlotSnapshot, RegisterTable::Capacity> Slots;
};

// Copies the first `slotCount` slots in use into `snapshot`, reused from call to
// call so its strings keep their buffers.
void TakeTableSnapshot(const RegisterTable& table, TableSnapshot& snapshot,
                       int slotCount = DisplayedSlotCount);
