// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the visualisation's update reads of the register table: one snapshot
// of the first 16 slots per tick (registers/table_snapshot.h), their names
// without trailing blanks, and the search of a widget's register by name.

#include "registers/table_snapshot.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string>

inline constexpr int VisualisationSlotCount = DisplayedSlotCount;

struct VisualisationSnapshot {
    TableSnapshot Table; // Table.Count: the slots in use, only these are matched
    std::array<QString, VisualisationSlotCount> Names; // trailing blanks removed

    int Count() const { return Table.Count; }
    const SlotSnapshot& Slot(int slot) const { return Table.Slots[static_cast<size_t>(slot)]; }
};

// Fills `snapshot` (reused from tick to tick, so its buffers are too).
void TakeVisualisationSnapshot(const RegisterTable& table, VisualisationSnapshot& snapshot);

// The misses the widgets' rules (widget_rules.h) see for `slot`: a slot
// without a value of its own shows as a register that stopped answering.
uint32_t WidgetMisses(const SlotSnapshot& slot);

// Whether `slot` holds a value a bar or gauge can show: read at least once,
// and a number.
bool WidgetValueValid(const SlotSnapshot& slot);

// `name` without its trailing blanks.
QString WithoutTrailingBlanks(const std::string& name);

// The first / next slot from `from` whose name equals `registerName` exactly
// (same characters, same case), among the slots in use; -1 when there is none.
int NextSlotNamed(const VisualisationSnapshot& snapshot, const QString& registerName, int from = 0);
