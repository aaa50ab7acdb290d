#pragma once
// Rebuilding the register table from the register list, and the list changes
// that end with a rebuild (deleting one register, deleting the whole list).

#include "registers/register_lines.h"

#include <optional>

struct RebuildResult {
    int Count = 0;                           // the table's Count afterwards
    std::optional<RegisterLineError> Error;  // the first line that did not convert

    bool Ok() const { return !Error.has_value(); }
};

// Reads every register of `list` (at most the table's 36) into the slots in
// list order and sets Count. Runtime fields of the slots are kept, and slots
// from Count on are not touched. A line that does not convert stops the
// rebuild there: the registers before it are in the table, Count stops before
// the failing one (so it and those after it are not polled), and the error
// names it; the list itself is not changed.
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
