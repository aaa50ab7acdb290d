// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/merged_reads.h"

#include "registers/register_definition.h"

#include <algorithm>

void MergedReads::Follow(const RegisterTable& table) {
    // Replanning only on a new generation keeps each group's mode and pass across calls for the
    // same table.
    if (planned_ && generation_ == table.Generation) return;
    // Slots beyond both the table's capacity and the plan's limit are not planned; a negative
    // count plans nothing.
    const int count = std::clamp(table.Count, 0, std::min(RegisterTable::Capacity, ReadPlan::MaxSlots));
    for (int i = 0; i < count; ++i) {
        const RegisterDefinition& reg = table.Registers[size_t(i)];
        slots_[size_t(i)] = {reg.Slave, reg.RegType, reg.Address, reg.WordCount, !reg.NotPolled};
    }
    plan_ = PlanReadGroups(std::span<const ReadSlot>(slots_.data(), size_t(count)));
    // Every group starts merged with pass 0; only refused keys are put back to Single, so trials
    // in progress are dropped.
    state_.fill({});
    for (int g = 0; g < plan_.groupCount; ++g) {
        const Key key = KeyOf(plan_.groups[size_t(g)]);
        // refused_ holds at most MaxRefused keys; once more were refused, every entry is in use.
        const auto end = refused_.begin() + long(std::min(refusedCount_, MaxRefused));
        if (std::find(refused_.begin(), end, key) != end) state_[size_t(g)].mode = Mode::Single;
    }
    generation_ = table.Generation;
    planned_ = true;
}

void MergedReads::Forget() {
    plan_ = ReadPlan{};
    // groupOf at -1 leaves no slot in a group should planning resume.
    plan_.groupOf.fill(-1);
    planned_ = false;
}

int MergedReads::MergedGroupOf(uint32_t slot) const {
    if (!planned_ || slot >= ReadPlan::MaxSlots) return -1;
    const int g = plan_.groupOf[slot];
    // Groups on trial or read singly give -1, so their members are read alone.
    return g >= 0 && state_[size_t(g)].mode == Mode::Merged ? g : -1;
}

int MergedReads::GroupAt(uint32_t slot) const {
    return planned_ && slot < ReadPlan::MaxSlots ? plan_.groupOf[slot] : -1;
}

int MergedReads::TrialGroupOf(uint32_t slot) const {
    const int g = GroupAt(slot);
    return g >= 0 && state_[size_t(g)].mode == Mode::Trial ? g : -1;
}

bool MergedReads::IsFollower(uint32_t slot) const {
    const int g = MergedGroupOf(slot);
    return g >= 0 && plan_.groups[size_t(g)].first != int(slot);
}

void MergedReads::Refuse(int group, int code, const std::string& name) {
    GroupState& state = state_[size_t(group)];
    // A group is refused at most once, so its key and note are written only once.
    if (state.mode == Mode::Single) return;
    state.mode = Mode::Single;
    const ReadGroup& g = plan_.groups[size_t(group)];
    // The key list wraps: the 65th refusal overwrites the oldest key, which a later rebuild then
    // merges again.
    refused_[refusedCount_++ % MaxRefused] = KeyOf(g);
    // Beyond MaxNotes untaken notes, further refusals still take effect but are not noted.
    if (noteCount_ < MaxNotes)
        notes_[noteCount_++] = {name, g.slave, g.function, g.address, g.wordCount, code};
}

void MergedReads::RefusedWithException(int group, int code, const std::string& name) {
    Refuse(group, code, name);
}

void MergedReads::MergedUnanswered(int group) {
    GroupState& state = state_[size_t(group)];
    // Only a merged group goes on trial; one already on trial or single is left as it is.
    if (state.mode != Mode::Merged) return;
    state.mode = Mode::Trial;
    state.tried = 0;
}

void MergedReads::MergedAnsweredLate(int group) {
    // A single group stays single even if its merged reply comes late.
    if (state_[size_t(group)].mode == Mode::Trial) state_[size_t(group)].mode = Mode::Merged;
}

void MergedReads::SingleRead(uint32_t slot, bool answered, const std::string& groupName) {
    if (!planned_ || slot >= ReadPlan::MaxSlots) return;
    const int group = plan_.groupOf[slot];
    if (group < 0) return;
    GroupState& state = state_[size_t(group)];
    if (state.mode != Mode::Trial) return;
    if (answered) {
        // One answered single read settles the trial: the slave answers singly, so the merged
        // request is refused and noted with code 0 (silence).
        Refuse(group, 0, groupName);
        return;
    }
    // `tried` marks members by slot number; e.g. members at slots 3, 4 and 5 give the mask
    // 0b111000, and once all three went unanswered the group is merged again.
    state.tried |= uint64_t(1) << slot;
    if (state.tried == plan_.groups[size_t(group)].members) state.mode = Mode::Merged;
}

bool MergedReads::TakeNote(Note& note) {
    if (noteCount_ == 0) return false;
    // Notes come out oldest first; the rest shift down by one.
    note = std::move(notes_[0]);
    std::move(notes_.begin() + 1, notes_.begin() + long(noteCount_), notes_.begin());
    --noteCount_;
    return true;
}
