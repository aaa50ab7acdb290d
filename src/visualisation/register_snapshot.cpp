// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/register_snapshot.h"

#include "visualisation/widget_rules.h"

#include <algorithm>
#include <cmath>

void TakeVisualisationSnapshot(const RegisterTable& table, VisualisationSnapshot& snapshot) {
    // Names is refilled only up to Count(). Entries beyond it may keep an earlier tick's names,
    // but NextSlotNamed never looks at them.
    TakeTableSnapshot(table, snapshot.Table, VisualisationSlotCount);
    for (int i = 0; i < snapshot.Count(); ++i)
        snapshot.Names[static_cast<size_t>(i)] = WithoutTrailingBlanks(snapshot.Slot(i).Name);
}

uint32_t WidgetMisses(const SlotSnapshot& slot) {
    // A slot without a value reports WidgetTimeoutLimit misses, the same as a register that went
    // silent.
    return slot.HasValue() ? slot.TimeoutCount : WidgetTimeoutLimit;
}

bool WidgetValueValid(const SlotSnapshot& slot) {
    return slot.EverRead() && !std::isnan(slot.Value);
}

QString WithoutTrailingBlanks(const std::string& name) {
    size_t end = name.size();
    // Only spaces are stripped, not tabs, and a name of blanks alone becomes empty.
    while (end > 0 && name[end - 1] == ' ')
        --end;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(end));
}

int NextSlotNamed(const VisualisationSnapshot& snapshot, const QString& registerName, int from) {
    // A negative `from` starts the search at slot 0.
    for (int i = std::max(from, 0); i < snapshot.Count(); ++i)
        if (snapshot.Names[static_cast<size_t>(i)] == registerName) return i;
    return -1;
}
