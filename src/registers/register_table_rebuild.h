// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rebuilding the register table from the register list, and the list changes
// that end with a rebuild (deleting one register, deleting the whole list).

#include "registers/register_lines.h"

#include <optional>

struct RebuildResult {
    int Count = 0;                          // the table's Count afterwards
    std::optional<RegisterLineError> Error; // the first line that did not convert
    int NotPolled = 0;                      // registers marked not polled

    bool Ok() const { return !Error.has_value(); }
    // The first bad line's message, and that only the registers with a bad
    // line are left out of polling. Empty when every line converted.
    QString Message(Language language = Language::Polish) const;
};

// Reads every register of `list` (at most the table's 36) into the slots in
// list order and sets Count. Runtime fields of the slots are kept, and slots
// from Count on are not touched. A register with a line that does not convert
// costs only itself: it keeps its slot and is counted, but the slot is marked
// NotPolled (its name read from the root line, the rest of its definition as
// the slot had it) and its runtime fields are emptied, so no earlier value
// passes for its own. The error names the first such line; the list itself is
// not changed, and a later rebuild of the mended line polls the register again.
// The table's Lock is held only while the parsed definitions are copied in.
RebuildResult RebuildRegisterTable(const RegisterList& list, RegisterTable& table,
                                   char separator = 0);

// Removes the register that owns line `selectedLine` (any of its 14 lines) and
// rebuilds the table. Nothing happens, and nullopt is returned, when the index
// names no line (-1: nothing selected).
std::optional<RebuildResult> DeleteSelectedRegister(RegisterList& list, int selectedLine,
                                                    RegisterTable& table, char separator = 0);

// Empties the list and rebuilds the table, which leaves Count 0.
RebuildResult DeleteWholeList(RegisterList& list, RegisterTable& table);
