// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one number formatter of the program: values, factors and offsets are all
// written through it, so a list file and the live page agree to the digit.

#include <string>

// The decimal separator of the user's locale (LC_NUMERIC, LC_ALL or LANG),
// read once. Falls back to '.' for separators that are not a single ASCII char.
char DefaultDecimalSeparator();

// Writes `value` rounded to 6 significant digits with exactly `decimals` digits
// after `separator` (0 = the user's). Ties round away from zero, both at the
// sixth significant digit and at the last decimal place; a tie is judged on the
// shortest decimal that reads back as the same double. A value whose
// integer part needs more than 6 digits is written as d.ddddd E+XX, e.g.
// 4294967295 -> "4.29497E+09". Returns false, leaving `out` alone, for NaN and
// infinities.
bool FormatNumber(double value, int decimals, char separator, std::string& out);

// Convenience form; non-finite values give "NaN", "+Inf" or "-Inf".
std::string FormatNumber(double value, int decimals, char separator = 0);

// General notation, as an edit field shows a number it has just read: at most
// 6 significant digits, no trailing zeros, the separator only when a fraction
// follows ("1", "0.5", "-12.25"). A value other than 0 below 0.00001 in
// magnitude, or one that needs more than 6 integer digits, is written as a
// mantissa and an exponent with a sign and at least `exponentDigits` digits
// (0 to 4): 0.0000015 with 2 gives "1.5E-06". Ties as above. Non-finite
// values as above.
std::string FormatGeneralNumber(double value, int exponentDigits, char separator = 0);
