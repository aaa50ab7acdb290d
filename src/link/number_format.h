#pragma once
// The one number formatter of the program: values, factors and offsets are all
// written through it, so a list file and the live page agree to the digit.

#include <string>

// The decimal separator of the user's locale (LC_NUMERIC, LC_ALL or LANG),
// read once. Falls back to '.' for separators that are not a single ASCII char.
char DefaultDecimalSeparator();

// Writes `value` rounded to 6 significant digits with exactly `decimals` digits
// after `separator` (0 = the user's). Ties round away from zero. A value whose
// integer part needs more than 6 digits is written as d.ddddd E+XX, e.g.
// 4294967295 -> "4.29497E+09". Returns false, leaving `out` alone, for NaN and
// infinities.
bool FormatNumber(double value, int decimals, char separator, std::string& out);

// Convenience form; non-finite values give "NaN", "+Inf" or "-Inf".
std::string FormatNumber(double value, int decimals, char separator = 0);
