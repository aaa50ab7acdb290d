// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The alarm states of the table's slots. The poll thread judges every value it
// decodes, so no value between two display ticks goes unseen; each change of
// state is queued in the table for the GUI, which takes the queue on its tick
// (docs/threads.md).

#include "registers/register_definition.h"

#include <chrono>
#include <vector>

// Changes queued and not taken beyond this are dropped, oldest first: a GUI
// that takes none (a session without windows) costs no memory.
inline constexpr size_t MaxQueuedAlarmEvents = 256;

// The value as the register shows it: scaling applied when it is on.
double ShownValue(const RegisterDefinition& reg);

// Judges the value `reg` now holds against its limits; a change of state is
// queued in `table` stamped `now`. The caller holds the table's lock.
void JudgeAlarm(RegisterTable& table, int slot,
                std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// Puts a slot back to normal, queueing the end of an abnormal state: the slot
// no longer holds the register it was judged for. The caller holds the lock.
void ClearAlarm(RegisterTable& table, int slot,
                std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// Moves the queued changes, oldest first, to the end of `events`.
void TakeAlarmEvents(RegisterTable& table, std::vector<AlarmEvent>& events);
