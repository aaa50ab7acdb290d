// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/table_snapshot.h"

#include <algorithm>
#include <mutex>

void TakeTableSnapshot(const RegisterTable& table, TableSnapshot& snapshot, int slotCount) {
    // Clamping here keeps the copy loop inside the Slots array whatever the caller passes.
    const int limit = std::clamp(slotCount, 0, RegisterTable::Capacity);
    std::lock_guard guard(table.Lock);
    snapshot.TableCount = table.Count;
    // E.g. a table Count of 20 with 16 slots asked for gives Count 16 and TableCount 20.
    snapshot.Count = std::clamp(table.Count, 0, limit);
    for (int i = 0; i < snapshot.Count; ++i) {
        const RegisterDefinition& r = table.Registers[static_cast<size_t>(i)];
        SlotSnapshot& s = snapshot.Slots[static_cast<size_t>(i)];
        // assign reuses the snapshot string's buffer, so repeated snapshots need no new
        // allocation.
        s.Name.assign(r.Name);
        s.Unit.assign(r.Unit);
        s.Polled = !r.NotPolled;
        if (s.Polled)
            s.ValueText.assign(r.ValueText);
        else
            s.ValueText.clear();
        // A slot that is not polled reports a zero value, is never stale, and is never read
        // (LastGoodUs 0), whatever the table holds.
        s.Value = s.Polled ? r.Value : 0.0f;
        s.TimeoutCount = r.TimeoutCount;
        s.LateReplyMs = r.LateReplyMs;
        s.LateTimeoutMs = r.LateTimeoutMs;
        s.Slave = r.Slave;
        s.Timeout = r.Timeout;
        s.Stale = s.Polled && r.Stale;
        s.LastGoodUs = s.Polled ? r.LastGoodUs : 0;
    }
}

int64_t SlotSnapshot::AgeSeconds(int64_t nowUs) const {
    if (!EverRead()) return -1;
    // A clock going backwards counts as age 0; integer division rounds down, e.g. 2.9 s gives 2.
    return std::max<int64_t>(nowUs - LastGoodUs, 0) / 1'000'000;
}
