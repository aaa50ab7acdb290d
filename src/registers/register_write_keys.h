// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The section keys of writing from the program: "WriteAllowed" (1 when
// allowed) and the limits "WriteMin" / "WriteMax" (numbers with a full stop,
// in the register's units). Only keys that are set are kept, so a register
// never allowed to be written keeps the section it always had.

#include "registers/register_list.h"

#include <array>

extern const std::array<const char*, 3> WriteKeyNames;

// Sets the write fields of `reg` from `keys`; an absent or unreadable key
// leaves its field at the default (not allowed, no limit).
void ReadWriteKeys(const RegisterSectionKeys& keys, RegisterDefinition& reg);
// Puts the write fields of `reg` into `keys`, keeping any other key there.
void StoreWriteKeys(const RegisterDefinition& reg, RegisterSectionKeys& keys);
// The same for register `registerIndex` of `list`.
void StoreWriteKeys(const RegisterDefinition& reg, RegisterList& list, int registerIndex);
