// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Alarm limits as text: in the register's section of a list file (their own
// keys, written only when set) and in the editors' fields.

#include "registers/alarm_state.h"

#include <QString>

#include <array>
#include <optional>

// Keys of the register section, in the order LL, L, H, HH, hysteresis.
extern const std::array<const char*, 5> AlarmLimitKeys;

// The five optional numbers of `limits` in key order, and back.
std::array<std::optional<double>, 5> LimitValues(const AlarmLimits& limits);
AlarmLimits LimitsFromValues(const std::array<std::optional<double>, 5>& values);

// A number with up to 15 significant digits, `separator` as the decimal
// separator ('.' in files; 0 = the user's).
QString LimitText(double value, char separator = '.');

// A field or key: empty (blanks only) is "not set"; either decimal separator
// is taken. False for a text that is no finite number.
bool ParseLimitText(const QString& text, std::optional<double>& value);

// Why limits as entered cannot be kept, in the order they are checked.
enum class LimitsRefusal { None, Unordered, NegativeHysteresis };
// The limits set must not fall: LL <= L <= H <= HH (equal is allowed).
LimitsRefusal CheckLimits(const AlarmLimits& limits);
