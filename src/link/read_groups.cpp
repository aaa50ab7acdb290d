// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/read_groups.h"

#include <algorithm>

namespace {

bool Groupable(const ReadSlot& s) {
    return s.polled && (s.function == 3 || s.function == 4) && s.wordCount >= 1 &&
           s.address >= 0 && int64_t(s.address) + s.wordCount <= 65536;
}

} // namespace

ReadPlan PlanReadGroups(std::span<const ReadSlot> asked) {
    ReadPlan plan;
    plan.groupOf.fill(-1);
    const int count = static_cast<int>(std::min<size_t>(asked.size(), ReadPlan::MaxSlots));

    // The slots that may join a group, by slave, function and address; a tie keeps table order.
    std::array<int, ReadPlan::MaxSlots> order{};
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (Groupable(asked[size_t(i)])) order[size_t(n++)] = i;
    std::stable_sort(order.begin(), order.begin() + n, [&](int a, int b) {
        const ReadSlot& x = asked[size_t(a)];
        const ReadSlot& y = asked[size_t(b)];
        if (x.slave != y.slave) return x.slave < y.slave;
        if (x.function != y.function) return x.function < y.function;
        return x.address < y.address;
    });

    // Runs of neighbours, cut where the slave or function changes, a gap is
    // too wide or the span would grow too long. Taking each register into the
    // run while it fits makes the fewest requests.
    std::array<ReadGroup, ReadPlan::MaxSlots> runs{};
    int runCount = 0;
    ReadGroup* run = nullptr;
    int32_t runEnd = 0; // one past the highest word of the run
    for (int k = 0; k < n; ++k) {
        const int slot = order[size_t(k)];
        const ReadSlot& s = asked[size_t(slot)];
        const int32_t end = s.address + s.wordCount;
        const bool joins = run && run->slave == s.slave && run->function == s.function &&
                           s.address - runEnd <= MaxGroupGap &&
                           std::max(end, runEnd) - run->address <= MaxGroupWords;
        if (!joins) {
            run = &runs[size_t(runCount++)];
            run->slave = s.slave;
            run->function = s.function;
            run->address = s.address;
            run->first = slot;
            runEnd = end;
        }
        runEnd = std::max(runEnd, end);
        run->wordCount = static_cast<uint16_t>(runEnd - run->address);
        run->first = std::min(run->first, slot);
        run->members |= uint64_t(1) << slot;
        ++run->memberCount;
    }

    std::sort(runs.begin(), runs.begin() + runCount,
              [](const ReadGroup& a, const ReadGroup& b) { return a.first < b.first; });
    for (int r = 0; r < runCount; ++r) {
        if (runs[size_t(r)].memberCount < 2) continue;
        const auto g = static_cast<int8_t>(plan.groupCount);
        plan.groups[size_t(plan.groupCount++)] = runs[size_t(r)];
        for (int slot = 0; slot < count; ++slot)
            if (runs[size_t(r)].members >> slot & 1) plan.groupOf[size_t(slot)] = g;
    }
    return plan;
}
