// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/alarm_table.h"

#include <limits>
#include <mutex>

namespace {

void QueueAlarmEvent(RegisterTable& table, AlarmEvent event) {
    auto& queue = table.AlarmEvents;
    // At 256 queued changes the oldest is erased before the push, so the queue never grows past
    // MaxQueuedAlarmEvents.
    if (queue.size() >= MaxQueuedAlarmEvents) queue.erase(queue.begin());
    queue.push_back(std::move(event));
}

} // namespace

double ShownValue(const RegisterDefinition& reg) {
    const double value = reg.Value;
    if (reg.ScalingEnable != 1) return value;
    // OffsetA is added before the coefficient and OffsetB after it. Value 100, OffsetA 2, Coef
    // 0.5, OffsetB 1 gives (102) * 0.5 + 1 = 52. Any ScalingEnable other than 1 leaves the raw
    // value.
    return (value + reg.OffsetA) * static_cast<double>(reg.Coef) + reg.OffsetB;
}

void JudgeAlarm(RegisterTable& table, int slot, std::chrono::system_clock::time_point now) {
    RegisterDefinition& reg = table.Registers[static_cast<size_t>(slot)];
    const double value = ShownValue(reg);
    const AlarmState next = NextAlarmState(reg.Alarm, value, reg.Limits);
    // Only transitions are queued: a value that keeps the state adds nothing.
    if (next == reg.Alarm) return;
    const AlarmState from = reg.Alarm;
    reg.Alarm = next;
    // The limit given is the new state's own limit. When the register returns to normal it is the
    // limit of the state left, so the end of an alarm still names the limit it had crossed.
    QueueAlarmEvent(table, {slot, reg.Name, from, next, value,
                  LimitOf(IsAbnormal(next) ? next : from, reg.Limits), reg.Decp, reg.Unit, now});
}

void ClearAlarm(RegisterTable& table, int slot, std::chrono::system_clock::time_point now) {
    RegisterDefinition& reg = table.Registers[static_cast<size_t>(slot)];
    if (!IsAbnormal(reg.Alarm)) return;
    const AlarmState from = reg.Alarm;
    reg.Alarm = AlarmState::Normal;
    // No reading caused this end, so the event's value is NaN.
    QueueAlarmEvent(table, {slot, reg.Name, from, AlarmState::Normal,
                  std::numeric_limits<double>::quiet_NaN(), LimitOf(from, reg.Limits), reg.Decp,
                  reg.Unit, now});
}

void TakeAlarmEvents(RegisterTable& table, std::vector<AlarmEvent>& events) {
    // This function takes the table's lock itself, unlike JudgeAlarm and ClearAlarm, whose callers
    // must hold it.
    std::lock_guard guard(table.Lock);
    events.insert(events.end(), std::make_move_iterator(table.AlarmEvents.begin()),
                  std::make_move_iterator(table.AlarmEvents.end()));
    table.AlarmEvents.clear();
}
