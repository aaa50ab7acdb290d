// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operator's list of what is abnormal: one entry per register, newest
// first. An entry stays while its register is abnormal or while it waits for
// an acknowledgement: an alarm that has gone but was not acknowledged stays
// listed as gone. Fed with the changes the poll thread queued
// (alarm_table.h); the GUI owns it.

#include "registers/alarm_state.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AlarmEntry {
    int Slot = 0;
    std::string Name;
    AlarmState State = AlarmState::Normal; // the last abnormal state (kept once gone)
    double Value = 0.0;                    // the value that made it
    double Limit = 0.0;
    uint8_t Decp = 0;
    std::string Unit;
    std::chrono::system_clock::time_point Time; // when it began or got worse
    bool Active = true;                         // false: gone
    bool Acknowledged = false;
};

class AlarmList {
public:
    // Takes one change of state.
    void Apply(const AlarmEvent& event);
    // Acknowledges the entry at `index` (newest first); a gone entry leaves
    // the list. The entry as acknowledged, none for an index out of range or
    // an entry acknowledged already.
    std::optional<AlarmEntry> Acknowledge(int index);
    // Acknowledges every entry not yet acknowledged; those, newest first.
    std::vector<AlarmEntry> AcknowledgeAll();

    const std::vector<AlarmEntry>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }
    // The place of the entry of `slot` and `name`; -1 when there is none.
    int IndexOf(int slot, const std::string& name) const;
    // Whether `slot` is abnormal and waits for an acknowledgement: its field blinks.
    bool Unacknowledged(int slot) const;
    // Grows with every change, so a view redraws only when there is news.
    uint64_t Version() const { return version_; }

private:
    std::vector<AlarmEntry> entries_;
    uint64_t version_ = 0;
};
