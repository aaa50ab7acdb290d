// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one text-to-number conversion of the program: list lines, the editors'
// fields, INI integers and project files all read numbers through it, so a
// number the program writes is always one it reads back.

#include <QStringView>
#include <cstdint>
#include <string_view>

// Integer: leading blanks, an optional "+" or "-", an optional "$", "x", "X",
// "0x" or "0X" that makes the digits hexadecimal, then digits up to the end.
// Decimal numbers must fit in signed 32 bits. Hexadecimal ones may use all 32
// bits and are taken as the bit pattern ("$FFFFFFFF" is -1), as Windows
// programs have always written them. With `hexDigits` the digits are
// hexadecimal even without a prefix (the editors' hexadecimal address field).
// Returns false, leaving `out` alone, for anything else.
bool ParseInt32(std::string_view text, int32_t& out, bool hexDigits = false);
bool ParseInt32(QStringView text, int32_t& out, bool hexDigits = false);

// Floating point: blanks around the number, an optional sign, digits with at
// most one `separator` (0 = the user's, see DefaultDecimalSeparator) and an
// optional exponent "e"/"E" with optional sign and digits. Nothing else: a full
// stop is refused where the separator is a comma and the other way round,
// since a list file carries the separator of the machine that wrote it.
// Returns false, leaving `out` alone, for anything else or an overflow.
bool ParseDouble(std::string_view text, double& out, char separator = 0);
bool ParseDouble(QStringView text, double& out, char separator = 0);

// As ParseDouble, for a 32-bit field: a number beyond the float range is
// refused (the cast would be undefined), one below its smallest becomes 0.
bool ParseFloat(QStringView text, float& out, char separator = 0);
