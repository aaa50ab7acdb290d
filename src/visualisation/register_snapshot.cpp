#include "visualisation/register_snapshot.h"

#include <algorithm>
#include <limits>
#include <mutex>

void TakeVisualisationSnapshot(const RegisterTable& table, VisualisationSnapshot& snapshot) {
    std::array<std::string, VisualisationSlotCount> names;
    {
        // One short hold for all slots: the poll thread waits for a few
        // string copies at most, and a tick never mixes two table states.
        std::lock_guard guard(table.Lock);
        snapshot.Count = std::clamp(table.Count, 0, VisualisationSlotCount);
        for (int i = 0; i < snapshot.Count; ++i) {
            const RegisterDefinition& r = table.Registers[static_cast<size_t>(i)];
            VisualisationSlot& s = snapshot.Slots[static_cast<size_t>(i)];
            names[static_cast<size_t>(i)] = r.Name;
            s.ValueText = r.ValueText;
            s.Unit = r.Unit;
            s.Value = r.Value;
            // A slot marked not polled has no value: its widgets show what
            // they show for a register that stopped answering.
            s.TimeoutCount = r.NotPolled ? std::numeric_limits<uint32_t>::max() : r.TimeoutCount;
        }
    }
    for (int i = 0; i < snapshot.Count; ++i)
        snapshot.Slots[static_cast<size_t>(i)].Name =
            WithoutTrailingBlanks(names[static_cast<size_t>(i)]);
}

QString WithoutTrailingBlanks(const std::string& name) {
    size_t end = name.size();
    while (end > 0 && name[end - 1] == ' ')
        --end;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(end));
}

int NextSlotNamed(const VisualisationSnapshot& snapshot, const QString& registerName, int from) {
    for (int i = std::max(from, 0); i < snapshot.Count; ++i)
        if (snapshot.Slots[static_cast<size_t>(i)].Name == registerName) return i;
    return -1;
}
