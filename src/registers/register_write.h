// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turning a value typed in a register's own units back into the words the
// device holds: the inverse of DecodeValue's scaling and decimals, rounded to
// the nearest value the type can hold, laid out in the register's byte and
// word order. Pure logic: the frame and the bus are the link's business.

#include "registers/register_definition.h"

#include <QString>

#include <array>
#include <cstdint>

// Why a value may not be written, in check order.
enum class WriteRefusal {
    None,
    NotHolding,   // only holding registers (function 3) are written
    NotAllowed,   // the register's list entry does not allow writing
    NotPolled,    // its list lines do not convert
    NotNumber,    // the text typed is no number
    NotFinite,    // NaN or infinity
    BelowLimit,   // under the register's lower write limit
    AboveLimit,   // over its upper write limit
    NoInverse,    // scaling by a factor of 0 cannot be undone
    OutOfRange,   // the raw value does not fit the type
};

struct WritePlan {
    WriteRefusal Refusal = WriteRefusal::None;
    uint8_t Function = 6;       // 6 for one register, 16 for two
    uint16_t WordCount = 1;
    std::array<uint16_t, 2> Words{};  // register values in address order, as sent
    std::array<uint8_t, 4> RawData{}; // the bytes a read of the register returns
    double Typed = 0.0;               // the value asked for, in units
    QString ValueText; // the value the written words show, formatted as the register shows it

    bool Ok() const { return Refusal == WriteRefusal::None; }
};

// Whether `reg` may be written at all (holding, allowed, polled).
WriteRefusal WritableRefusal(const RegisterDefinition& reg);

// The words for `value` in `reg`'s units; refused as WriteRefusal says.
// `separator` is the decimal separator of ValueText (0: the user's).
WritePlan PlanRegisterWrite(const RegisterDefinition& reg, double value, char separator = 0);
// The same for a typed text: blanks around it, a comma or a full stop as the
// decimal separator.
WritePlan PlanRegisterWrite(const RegisterDefinition& reg, const QString& text,
                            char separator = 0);

// Whether a read of the register returned exactly the words written.
bool ReadBackMatches(const WritePlan& plan, const std::array<uint8_t, 4>& rawData);
