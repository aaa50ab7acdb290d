// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/register_table_rebuild.h"

#include <algorithm>
#include <array>
#include <mutex>

RebuildResult RebuildRegisterTable(const RegisterList& list, RegisterTable& table, char separator) {
    // The list refuses appends past the same Capacity, so this min only guards the parsed array
    // and the table's slots.
    const int registers = std::min(list.RegisterCount(), RegisterTable::Capacity);

    // Parsed outside the lock: the poll thread waits only for the copy. The
    // definition fields are written by this thread alone, so reading them
    // here without the lock races with nothing.
    std::array<RegisterDefinition, RegisterTable::Capacity> parsed;
    RebuildResult result;
    for (int k = 0; k < registers; ++k) {
        const auto slot = static_cast<size_t>(k);
        // Seeds the parsed copy with the slot's current definition, so whatever the parse leaves
        // unset keeps the slot's value; a register whose lines fail keeps its old definition apart
        // from its name.
        CopyDefinitionFields(table.Registers[slot], parsed[slot]);
        RegisterLineError error;
        const RegisterLineGroup& lines = list.Group(k);
        parsed[slot].NotPolled = !ParseRegisterLines(lines, parsed[slot], separator, &error, k);
        if (parsed[slot].NotPolled) {
            // Named as listed, so its columns, series and widgets say whose value is missing.
            parsed[slot].Name = NameFromRootLine(lines[0]).toStdString();
            ++result.NotPolled;
            // Only the first failing register's error is kept, while NotPolled counts every one.
            if (!result.Error) result.Error = error;
        }
    }
    result.Count = registers;

    // Taken only after all parsing, so the poll thread is held up just for the copy loop below.
    std::lock_guard guard(table.Lock);
    for (int k = 0; k < result.Count; ++k) {
        const auto slot = static_cast<size_t>(k);
        RegisterDefinition& reg = table.Registers[slot];
        CopyDefinitionFields(parsed[slot], reg);
        // Runtime fields are emptied only when a slot turns from polled to not polled; a slot
        // already not polled was emptied before, and a slot that stays polled keeps its value
        // across rebuilds.
        if (parsed[slot].NotPolled && !reg.NotPolled) {
            // What the slot holds was read for another definition.
            reg.RawData = {};
            reg.TimeoutCount = 0;
            reg.ValueText.clear();
            reg.Value = 0.0f;
            reg.LateReplyMs = 0;
            reg.LateTimeoutMs = 0;
            reg.Stale = false;
            reg.LastGoodUs = 0;
        }
        // Set after the test above, which must see the slot's old flag.
        reg.NotPolled = parsed[slot].NotPolled;
    }
    // Slots from Count on are left as they were; an empty list gives Count 0.
    table.Count = result.Count;
    return result;
}

QString RebuildResult::Message(Language language) const {
    if (!Error) return {};
    const bool english = language == Language::English;
    QString rest;
    // With Error set at least one register failed, so 1 takes the singular text; 3 gives
    // "Registers with a bad line: 3."
    if (NotPolled <= 1)
        rest = english ? QStringLiteral("This register is not polled; the others are.")
                       : QStringLiteral("Ten rejestr nie jest odpytywany; pozostałe są.");
    else
        rest = (english ? QStringLiteral("Registers with a bad line: %1. They are not polled; the "
                                         "others are.")
                        : QStringLiteral("Rejestrów z błędnym wierszem: %1. Nie są odpytywane; "
                                         "pozostałe są."))
                   .arg(NotPolled);
    return Error->Message(language) + QLatin1Char(' ') + rest;
}

std::optional<RebuildResult> DeleteSelectedRegister(RegisterList& list, int selectedLine,
                                                    RegisterTable& table, char separator) {
    // A refused index (negative, or past the last line) leaves both the list and the table
    // unchanged.
    if (!list.RemoveRegisterAt(selectedLine)) return std::nullopt;
    return RebuildRegisterTable(list, table, separator);
}

RebuildResult DeleteWholeList(RegisterList& list, RegisterTable& table) {
    list.Clear();
    // An empty list parses nothing, so the rebuild only sets Count to 0, and the separator does
    // not matter.
    return RebuildRegisterTable(list, table);
}
