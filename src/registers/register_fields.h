// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a register's settings from an editor's fields into the working copy:
// the checks shared by the editor panel and the register dialog, in the order
// the user meets their messages. The widgets colour fields and show messages;
// this decides what is stored and what is refused.

#include "registers/register_definition.h"

#include <QString>

// Longest name the editors accept, and the most registers they add.
inline constexpr int MaxRegisterNameLength = 16;
inline constexpr int MaxEditorRegisters = 16;
// Longest reply time-out the editors accept, in ms.
inline constexpr int MaxRegisterTimeout = 1000;
// Range of a factor or an offset.
inline constexpr float MaxScalingValue = 999999.0f;
inline constexpr float MinScalingValue = -999999.0f;

// What an editor's fields hold, combo boxes as item indexes (-1 = none chosen).
struct RegisterFieldInput {
    QString AddressText;
    bool AddressHexDigits = false; // digits are hexadecimal even without a prefix
    QString TimeoutText;
    int32_t Slave = 1; // already mapped from the editor's slave list
    int ValTypeIndex = 0;
    QString ValTypeText;
    int RegTypeIndex = 0; // 0 holding, 1 input
    int ByteOrderIndex = 0;
    int RegsOrderIndex = 0;
    QString Name; // exactly as typed
    QString Unit;
    int DecpIndex = 0;
    bool Scaling = false;
};

// Why the fields were refused, in check order.
enum class FieldRefusal {
    None,
    AddressNotNumber,
    TimeoutNotNumber,
    TimeoutTooLong,
    NameTooLong,
    NameEmpty,
};

// Address, time-out, the lists, name, unit, decimals and scaling switch, in that
// order. Each value is stored into `target` as soon as it is read, so a refusal
// leaves the earlier ones stored; the first refusal ends the reading. The name
// is stored padded with blanks to 17 characters. Factor and offsets are not
// read here (see ReadScalingText).
FieldRefusal StoreRegisterFields(const RegisterFieldInput& in, RegisterDefinition& target);

// One factor or offset field.
struct ScalingFieldReading {
    enum class Result {
        Empty,     // nothing typed: the old value stays, nothing is said
        NotNumber, // refused: the old value stays
        Stored,
        Clamped, // stored at the nearer end of the range
    };
    Result What = Result::Empty;
    float Value = 0.0f;
    QString Text; // what the field shows afterwards (Stored, Clamped)
};

// Takes a comma or a full stop as the decimal separator whatever `separator`
// (0 = the user's) is, rounds to a 32-bit float, clamps to [minimum, maximum],
// and gives the number back in general notation with `decimals` as the least
// number of exponent digits.
ScalingFieldReading ReadScalingText(const QString& text, uint8_t decimals, float maximum,
                                    float minimum, char separator = 0);
