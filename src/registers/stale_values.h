// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When a value stops being fresh. A value is stale from the first failed read
// after its last good one until its next good one: a time-out, a bad or an
// exception reply, its slave held, the link gone. A slave that does not
// answer one read is taken for dead at once, so all its registers go stale
// together instead of one per turn. The poll cycle marks these where it
// stores the outcomes, under the table's lock; readers see them through
// TakeTableSnapshot.

#include "registers/register_definition.h"

#include <cstdint>

// A good reply was stored in `reg` at `atUs`. Under the table's lock.
void NoteGoodRead(RegisterDefinition& reg, int64_t atUs);

// The read of slot `slot` failed. `slaveSilent`: its slave gave no usable
// reply (it is held), so every polled slot of that slave goes stale too.
// Under the table's lock.
void NoteFailedRead(RegisterTable& table, int slot, bool slaveSilent);

// The link went or was closed: every value is stale. Takes the table's lock.
void MarkAllStale(RegisterTable& table);
