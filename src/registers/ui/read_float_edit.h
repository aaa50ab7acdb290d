// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a factor or an offset from an edit field (both register editors).

#include "texts/message_table.h"

#include <cstdint>

class QLineEdit;
struct RegisterDefinition;

// True when the field held a number, which is then stored in `target`, clamped
// to [minimum, maximum] (the field turning orange), and written back into the
// field in general notation ("1", "0.5"; exponent digits at least `decimals`).
// False when the field is empty (nothing changes, no message) or holds no
// number (the field turns light red and a warning in `language` says so); `target` keeps its
// value then. A comma and a full stop are both taken as the decimal separator;
// `separator` (0 = the user's) is the one the field is written back with.
bool ReadFloatEdit(QLineEdit* field, float& target, uint8_t decimals, float maximum, float minimum,
                   char separator = 0, Language language = Language::Polish);

// Factor, then offset A, then offset B of `reg`, each by ReadFloatEdit with the
// register's decimals and the range -999999 to 999999. None of them stops the
// reading: a field that is empty or no number keeps the old value.
void ReadScalingFields(QLineEdit* coef, QLineEdit* offsetA, QLineEdit* offsetB,
                       RegisterDefinition& reg, char separator, Language language);
