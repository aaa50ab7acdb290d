// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/stale_values.h"

#include <algorithm>
#include <mutex>

void NoteGoodRead(RegisterDefinition& reg, int64_t atUs) {
    reg.Stale = false;
    reg.LastGoodUs = atUs;
}

void NoteFailedRead(RegisterTable& table, int slot, bool slaveSilent) {
    // Clamped so that an odd Count can never index past the slot array.
    const int count = std::clamp(table.Count, 0, RegisterTable::Capacity);
    if (slot < 0 || slot >= count) return;
    RegisterDefinition& failed = table.Registers[static_cast<size_t>(slot)];
    failed.Stale = true;
    // Without a silent slave, only the failed slot goes stale.
    if (!slaveSilent) return;
    for (int i = 0; i < count; ++i) {
        RegisterDefinition& reg = table.Registers[static_cast<size_t>(i)];
        // Slots that are not polled are skipped; the failed slot matches its own slave and is
        // simply marked again.
        if (!reg.NotPolled && reg.Slave == failed.Slave) reg.Stale = true;
    }
}

void MarkAllStale(RegisterTable& table) {
    std::lock_guard guard(table.Lock);
    const int count = std::clamp(table.Count, 0, RegisterTable::Capacity);
    for (int i = 0; i < count; ++i)
        table.Registers[static_cast<size_t>(i)].Stale = true;
}
