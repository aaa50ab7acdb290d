// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/alarm_book.h"

#include "registers/alarm_table.h"

#include <utility>

// events_ is emptied and refilled on each call. Each event is applied to the list before its line
// is logged, in the order TakeAlarmEvents queued them.
void AlarmBook::Update(RegisterTable& table) {
    events_.clear();
    TakeAlarmEvents(table, events_);
    for (const AlarmEvent& event : events_) {
        list_.Apply(event);
        Log(AlarmLogLine(event, Who()));
    }
}

// When the list has nothing to acknowledge at `index`, nothing is logged and the result is false.
bool AlarmBook::Acknowledge(int index) {
    const auto entry = list_.Acknowledge(index);
    if (!entry) return false;
    Log(AcknowledgementLogLine(*entry, Now(), Who()));
    return true;
}

void AlarmBook::AcknowledgeAll() {
    // Taken once, so every entry acknowledged together is logged with the same time.
    const auto time = Now();
    for (const AlarmEntry& entry : list_.AcknowledgeAll())
        Log(AcknowledgementLogLine(entry, time, Who()));
}

void AlarmBook::Log(const std::string& line) {
    // With no path set, lines are dropped silently and no failure is kept.
    if (logPath_.isEmpty()) return;
    const FileResult result = AppendAlarmLogLine(logPath_, line);
    // Told once: a folder that cannot be written would otherwise say so on every change.
    if (!result.Ok && !failureTold_ && failure_.Ok) failure_ = result;
}

// Returns Ok without changing anything while there is no failure. Once a failure has been taken,
// failureTold_ stays set, so Log keeps no later failure for the rest of this book's life.
FileResult AlarmBook::TakeLogFailure() {
    if (failure_.Ok) return failure_;
    failureTold_ = true;
    return std::exchange(failure_, FileResult::Success());
}
