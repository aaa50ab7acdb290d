// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A register's limits and the state its value puts it in. Pure: the poll
// thread judges each decoded value with it (alarm_table.h), tests drive it
// with numbers alone.
//
// A state is entered when the value reaches its limit and left only when the
// value is back past that limit by the hysteresis, so a value sitting on a
// limit does not flicker. Alarms (low-low, high-high) go before warnings.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

enum class AlarmState : uint8_t { Normal = 0, Low = 1, LowLow = 2, High = 3, HighHigh = 4 };

// Limits in the register's units (the value as shown, scaling applied); each
// optional. Hysteresis unset: the default (EffectiveHysteresis).
struct AlarmLimits {
    std::optional<double> LowLow;
    std::optional<double> Low;
    std::optional<double> High;
    std::optional<double> HighHigh;
    std::optional<double> Hysteresis;

    bool AnyLimit() const { return LowLow || Low || High || HighHigh; }
    bool operator==(const AlarmLimits&) const = default;
};

// The hysteresis set, or 1 % of the span between the lowest and the highest
// limit set; with one limit alone (no span) 1 % of its magnitude.
double EffectiveHysteresis(const AlarmLimits& limits);

// The state `value` leaves a register in that was in `current`. A NaN keeps
// the state: it is no reading, and neither an alarm nor its end may be made
// of it. Without limits every value is normal.
AlarmState NextAlarmState(AlarmState current, double value, const AlarmLimits& limits);

// The limit a state was entered at (NaN for Normal or a limit not set).
double LimitOf(AlarmState state, const AlarmLimits& limits);

inline bool IsAlarm(AlarmState s) {
    return s == AlarmState::LowLow || s == AlarmState::HighHigh;
}
inline bool IsWarning(AlarmState s) {
    return s == AlarmState::Low || s == AlarmState::High;
}
inline bool IsAbnormal(AlarmState s) {
    return s != AlarmState::Normal;
}

// Whether going from `from` to `to` is news the operator must acknowledge:
// into an abnormal state from normal, into a worse one, or to the other side.
bool NeedsAcknowledgement(AlarmState from, AlarmState to);

// The state's code in files: "NORMAL", "L", "LL", "H", "HH".
const char* AlarmStateCode(AlarmState state);
// The symbol that tells the state without colour (UTF-8): "▲▲" high-high,
// "▲" high, "▼" low, "▼▼" low-low; empty for normal.
const char* AlarmSymbol(AlarmState state);

// One change of a register's state, as the poll thread saw it.
struct AlarmEvent {
    int Slot = 0;
    std::string Name; // as listed, trailing blanks kept
    AlarmState From = AlarmState::Normal;
    AlarmState To = AlarmState::Normal;
    double Value = 0.0; // the value that made the change
    double Limit = 0.0; // the limit of To (of From when back to normal)
    uint8_t Decp = 0;   // the register's decimals, for showing both
    std::string Unit;
    std::chrono::system_clock::time_point Time;
};
