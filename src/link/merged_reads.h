// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The poll cycle's merged reads: the groups of the table (read_groups.h),
// planned anew whenever the table is rebuilt, and how each group is read now.
//
// A group starts merged: the first of its members that a pass reaches sends
// one request for the whole group, and its other members conclude with that
// read. A slave may refuse such a request:
// - with exception 2 or 3: the group is read singly from then on;
// - with silence: the group is tried singly once (each member once); if one
//   of those single reads answers, the group is read singly from then on;
//   if none does (a dead slave), or the merged reply turns up late after all,
//   it is merged again.
// A refused group stays refused over rebuilds while its request stays the
// same, and is noted once (TakeNote) for the frame monitor.
//
// Poll thread only, like the rest of the poll state (docs/threads.md).

#include "link/read_groups.h"

#include <array>
#include <cstdint>
#include <string>

struct RegisterTable;

class MergedReads {
public:
    enum class Mode : uint8_t { Merged, Trial, Single };

    struct Note {
        std::string name; // the group's name in the frame monitor
        int32_t slave = 0;
        uint8_t function = 0;
        int32_t address = 0;
        uint16_t wordCount = 0;
        int exception = 0; // the refusing exception code; 0: silence
    };

    // Plans the groups of `table` if it was rebuilt since the last plan (or
    // none is held). Call with the table's lock held.
    void Follow(const RegisterTable& table);
    // No groups: every slot is read alone (merging off).
    void Forget();
    bool Planned() const { return planned_; }

    // The group whose merged request `slot` belongs to now, -1 when the slot
    // is read alone (no group, or its group is read singly).
    int MergedGroupOf(uint32_t slot) const;
    // A member of a merged group other than its first: its reads are the group's.
    bool IsFollower(uint32_t slot) const;
    // The planned group of `slot`, however it is read now; -1: none.
    int GroupAt(uint32_t slot) const;
    // The group of `slot` if it is being tried singly, else -1.
    int TrialGroupOf(uint32_t slot) const;
    const ReadGroup& Group(int group) const { return plan_.groups[size_t(group)]; }
    // What `slot` asked when the plan was made.
    const ReadSlot& PlannedSlot(uint32_t slot) const { return slots_[slot]; }
    int GroupCount() const { return plan_.groupCount; }
    Mode ModeOf(int group) const { return state_[size_t(group)].mode; }

    // Passes: a merged group is read once a pass.
    void NewPass() { ++pass_; }
    bool ReadThisPass(int group) const { return state_[size_t(group)].pass == pass_; }
    void MarkRead(int group) { state_[size_t(group)].pass = pass_; }

    // The group's merged request got exception `code` (2 or 3): read singly.
    void RefusedWithException(int group, int code, const std::string& name);
    // The group's merged request got no reply: try its members singly.
    void MergedUnanswered(int group);
    // A late reply to the group's merged request came after all.
    void MergedAnsweredLate(int group);
    // A single read of `slot` ended: `answered` with data. Settles a trial.
    void SingleRead(uint32_t slot, bool answered, const std::string& groupName);

    // The oldest note not yet taken; false when there is none.
    bool TakeNote(Note& note);

private:
    struct GroupState {
        Mode mode = Mode::Merged;
        uint32_t pass = 0;
        uint64_t tried = 0; // members read singly during a trial
    };
    struct Key {
        int32_t slave = 0;
        uint8_t function = 0;
        int32_t address = 0;
        uint16_t wordCount = 0;
        bool operator==(const Key&) const = default;
    };
    static Key KeyOf(const ReadGroup& g) { return {g.slave, g.function, g.address, g.wordCount}; }
    void Refuse(int group, int code, const std::string& name);

    ReadPlan plan_;
    std::array<ReadSlot, ReadPlan::MaxSlots> slots_{};
    std::array<GroupState, ReadPlan::MaxSlots / 2> state_{};
    bool planned_ = false;
    uint32_t generation_ = 0;
    uint32_t pass_ = 1;

    static constexpr size_t MaxRefused = 64;
    std::array<Key, MaxRefused> refused_{};
    size_t refusedCount_ = 0; // the newest MaxRefused are kept

    static constexpr size_t MaxNotes = 8;
    std::array<Note, MaxNotes> notes_{};
    size_t noteCount_ = 0;
};
