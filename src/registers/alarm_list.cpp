// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/alarm_list.h"

#include <algorithm>

void AlarmList::Apply(const AlarmEvent& event) {
    // An entry is identified by slot and name together.
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const AlarmEntry& e) {
        return e.Slot == event.Slot && e.Name == event.Name;
    });
    // The version rises on every event, even one that changes nothing.
    ++version_;
    // On a return to a normal state, an acknowledged entry goes. An unacknowledged one stays,
    // inactive, until acknowledged.
    if (!IsAbnormal(event.To)) {
        if (found == entries_.end()) return;
        if (found->Acknowledged)
            entries_.erase(found);
        else
            found->Active = false;
        return;
    }
    AlarmEntry entry;
    AlarmState before = AlarmState::Normal;
    if (found != entries_.end()) {
        entry = *found;
        // An inactive entry's old state counts as Normal, so a fresh excursion is judged as coming
        // from normal.
        if (entry.Active) before = entry.State;
        entries_.erase(found);
    }
    // Only when acknowledgement is needed do the time and the acknowledged flag reset. Otherwise
    // the entry keeps its old time and flag.
    const bool news = NeedsAcknowledgement(before, event.To);
    entry.Slot = event.Slot;
    entry.Name = event.Name;
    entry.State = event.To;
    entry.Value = event.Value;
    entry.Limit = event.Limit;
    entry.Decp = event.Decp;
    entry.Unit = event.Unit;
    entry.Active = true;
    if (news) {
        entry.Time = event.Time;
        entry.Acknowledged = false;
    }
    // Newest first: an entry with news goes to the top, a milder state of an
    // entry keeps its place among the others by its time.
    const auto place = std::find_if(entries_.begin(), entries_.end(), [&](const AlarmEntry& e) {
        return e.Time <= entry.Time;
    });
    entries_.insert(place, std::move(entry));
}

std::optional<AlarmEntry> AlarmList::Acknowledge(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return std::nullopt;
    const auto at = entries_.begin() + index;
    // An entry that is already acknowledged returns nothing and leaves the version as it is.
    if (at->Acknowledged) return std::nullopt;
    at->Acknowledged = true;
    AlarmEntry acknowledged = *at;
    // Acknowledging an inactive entry removes it. The returned copy still shows Acknowledged set.
    if (!at->Active) entries_.erase(at);
    ++version_;
    return acknowledged;
}

std::vector<AlarmEntry> AlarmList::AcknowledgeAll() {
    std::vector<AlarmEntry> acknowledged;
    // The index advances only when the entry at i stays in the list.
    for (int i = 0; i < static_cast<int>(entries_.size());) {
        if (auto entry = Acknowledge(i)) {
            const bool stays = entry->Active;
            acknowledged.push_back(std::move(*entry));
            if (!stays) continue; // the next entry moved into place i
        }
        ++i;
    }
    return acknowledged;
}

int AlarmList::IndexOf(int slot, const std::string& name) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].Slot == slot && entries_[i].Name == name) return static_cast<int>(i);
    return -1;
}

bool AlarmList::Unacknowledged(int slot) const {
    // True while the slot has an alarm that is still active and not yet acknowledged.
    return std::any_of(entries_.begin(), entries_.end(), [slot](const AlarmEntry& e) {
        return e.Slot == slot && e.Active && !e.Acknowledged;
    });
}
