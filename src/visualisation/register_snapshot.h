#pragma once
// What the visualisation's update reads of the register table: one copy of
// the first 16 slots per tick, taken under the table's lock (poll_cycle.h),
// and the search of a widget's register by name.

#include "link/register_definition.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string>

inline constexpr int VisualisationSlotCount = 16;

struct VisualisationSlot {
    QString Name; // trailing blanks removed
    std::string ValueText;
    std::string Unit;
    float Value = 0.0f;
    uint32_t TimeoutCount = 0;
};

struct VisualisationSnapshot {
    std::array<VisualisationSlot, VisualisationSlotCount> Slots;
    int Count = 0; // slots in use: only these are matched
};

// Fills `snapshot` (reused from tick to tick, so its buffers are too).
void TakeVisualisationSnapshot(const RegisterTable& table, VisualisationSnapshot& snapshot);

// `name` without its trailing blanks.
QString WithoutTrailingBlanks(const std::string& name);

// The first / next slot from `from` whose name equals `registerName` exactly
// (same characters, same case), among the slots in use; -1 when there is none.
int NextSlotNamed(const VisualisationSnapshot& snapshot, const QString& registerName, int from = 0);
