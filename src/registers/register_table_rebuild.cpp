#include "registers/register_table_rebuild.h"

#include <algorithm>
#include <array>
#include <mutex>

RebuildResult RebuildRegisterTable(const RegisterList& list, RegisterTable& table,
                                   char separator) {
    const int registers = std::min(list.RegisterCount(), RegisterTable::Capacity);

    // Parsed outside the lock: the poll thread waits only for the copy. The
    // definition fields are written by this thread alone, so reading them
    // here without the lock races with nothing.
    std::array<RegisterDefinition, RegisterTable::Capacity> parsed;
    RebuildResult result;
    for (int k = 0; k < registers; ++k) {
        const auto slot = static_cast<size_t>(k);
        CopyDefinitionFields(table.Registers[slot], parsed[slot]);
        RegisterLineError error;
        if (!ParseRegisterLines(list.Group(k), parsed[slot], separator, &error, k)) {
            result.Error = error;
            break;
        }
        result.Count = k + 1;
    }

    std::lock_guard guard(table.Lock);
    for (int k = 0; k < result.Count; ++k) {
        const auto slot = static_cast<size_t>(k);
        CopyDefinitionFields(parsed[slot], table.Registers[slot]);
    }
    table.Count = result.Count;
    return result;
}

std::optional<RebuildResult> DeleteSelectedRegister(RegisterList& list, int selectedLine,
                                                    RegisterTable& table, char separator) {
    if (!list.RemoveRegisterAt(selectedLine))
        return std::nullopt;
    return RebuildRegisterTable(list, table, separator);
}

RebuildResult DeleteWholeList(RegisterList& list, RegisterTable& table) {
    list.Clear();
    return RebuildRegisterTable(list, table);
}
