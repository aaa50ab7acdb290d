// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/number_format.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

// The lambda runs once, at the first call, and its result is kept in a function-local static, so a
// locale change later in the run is not seen. A separator longer than one character, or outside
// ASCII, gives '.'.
char DefaultDecimalSeparator() {
    static const char separator = [] {
        const QString point = QLocale::system().decimalPoint();
        if (point.size() == 1 && point.at(0).unicode() < 0x80) return point.at(0).toLatin1();
        return '.';
    }();
    return separator;
}

namespace {

// Adds one unit in the last place of a string of decimal digits; returns false
// when the carry runs out of the left end (all nines).
bool IncrementDigits(std::string& digits) {
    // Walks from the last digit leftwards, turning nines into zeros until one digit can go up:
    // "129" gives "130". For "999" every digit becomes '0' and false is returned, and the caller
    // supplies the leading 1.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return true;
        }
        *it = '0';
    }
    return false;
}

// A finite value rounded to six significant digits, ties away from zero like
// the decimal places: its sign, the six digits d.ddddd without the point, and
// the power of ten of the first digit. Ties are judged on the shortest decimal
// that reads back as the same double, i.e. on the number as it was typed or
// computed (123456.5 -> 123457, 1.234565 -> 1.23457).
struct SixDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Without a precision, to_chars in scientific form writes the shortest digits that read back as
// the same double, e.g. "1.234565e+00", so rounding below works on those digits and not on the
// binary value.
SixDigits SixSignificant(double value) {
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    SixDigits six;
    six.negative = sci.front() == '-';
    const std::string_view body = six.negative ? sci.substr(1) : sci;
    const size_t e = body.find('e');
    std::string all(1, body[0]);
    // e > 1 only when a point and fraction digits follow the first digit; "5e+00" has just the one
    // digit.
    if (e > 1) all.append(body.substr(2, e - 2));
    // from_chars for integers does not take a leading '+', so it is skipped; a '-' is left for
    // from_chars to read.
    const char* expBegin = body.data() + e + 1 + (body[e + 1] == '+');
    std::from_chars(expBegin, body.data() + body.size(), six.exponent);

    constexpr size_t kSignificant = 6;
    if (all.size() > kSignificant) {
        // Only the seventh digit decides, and the sign is kept apart, so ties go away from zero:
        // 123456.5 has digits "1234565", the seventh is '5', and the result is "123457".
        const bool roundUp = all[kSignificant] >= '5';
        all.resize(kSignificant);
        if (roundUp && !IncrementDigits(all)) {
            all = "1" + std::string(kSignificant - 1, '0'); // 999999.5 -> 1.00000E+06
            ++six.exponent;
        }
    }
    // Short mantissas are padded: 0.5 gives "5", stored as "500000" with exponent -1.
    all.resize(kSignificant, '0');
    six.digits = std::move(all);
    return six;
}

} // namespace

bool FormatNumber(double value, int decimals, char separator, std::string& out) {
    if (!std::isfinite(value)) return false;
    if (separator == 0) separator = DefaultDecimalSeparator();
    // More than 15 places would only add zeros past the six significant digits.
    decimals = std::clamp(decimals, 0, 15);

    const SixDigits six = SixSignificant(value);
    const bool negative = six.negative;
    const std::string& digits = six.digits;
    const int exponent = six.exponent;

    std::string text;
    // An exponent of 6 or more means seven or more integer digits: 4294967295 has digits "429497"
    // and exponent 9, giving "4.29497E+09".
    if (exponent >= 6) {
        text = digits.substr(0, 1);
        text += separator;
        text += digits.substr(1);
        text += exponent < 0 ? "E-" : "E+";
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) text += '0';
        text += std::to_string(magnitude);
    } else {
        std::string intPart, fraction;
        // 123.456 (digits "123456", exponent 2) splits into "123" and "456"; 0.0123 (exponent -2)
        // gets one leading zero in the fraction, "0123000", and integer part "0".
        if (exponent >= 0) {
            intPart = digits.substr(0, static_cast<size_t>(exponent) + 1);
            fraction = digits.substr(static_cast<size_t>(exponent) + 1);
        } else {
            intPart = "0";
            fraction = std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        }
        // The digit just past the last kept place decides the second rounding. For 9.99996 with 2
        // decimals the fraction "99996" is cut to "99", "999" carries out to "000", a '1' is put
        // in front, and the split gives "10" and "00".
        if (fraction.size() > static_cast<size_t>(decimals)) {
            const bool roundUp = fraction[static_cast<size_t>(decimals)] >= '5';
            fraction.resize(static_cast<size_t>(decimals));
            if (roundUp) {
                std::string all = intPart + fraction;
                if (!IncrementDigits(all)) all.insert(all.begin(), '1');
                // The split keeps the fraction at `decimals` digits, so a carry that adds a digit
                // lands in the integer part.
                intPart = all.substr(0, all.size() - fraction.size());
                fraction = all.substr(all.size() - fraction.size());
            }
        }
        fraction.resize(static_cast<size_t>(decimals), '0');
        text = intPart;
        if (decimals > 0) {
            text += separator;
            text += fraction;
        }
    }
    // A negative value that rounds to all zeros loses its sign: -0.001 with 2 decimals gives
    // "0.00", and -0.0 gives "0".
    const bool allZero = text.find_first_of("123456789") == std::string::npos;
    out = (negative && !allZero) ? "-" + text : text;
    return true;
}

std::string FormatNumber(double value, int decimals, char separator) {
    std::string out;
    if (!FormatNumber(value, decimals, separator, out)) {
        if (std::isnan(value)) return "NaN";
        return value > 0 ? "+Inf" : "-Inf";
    }
    return out;
}

std::string FormatGeneralNumber(double value, int exponentDigits, char separator) {
    if (!std::isfinite(value)) return FormatNumber(value, 0, separator);
    // Zero is handled before SixSignificant, so neither +0 nor -0 reaches the sign or exponent
    // logic.
    if (value == 0.0) return "0"; // also -0
    if (separator == 0) separator = DefaultDecimalSeparator();
    exponentDigits = std::clamp(exponentDigits, 0, 4);

    SixDigits six = SixSignificant(value);
    const bool negative = six.negative;
    std::string& digits = six.digits;
    // One digit always stays, so a digit string is never empty.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exponent = six.exponent;

    std::string text;
    // The exponent is padded with zeros to `exponentDigits`; with 0 no padding is added, so
    // 0.0000015 gives "1.5E-6".
    if (std::fabs(value) < 0.00001 || exponent >= 6) {
        text = digits.substr(0, 1);
        if (digits.size() > 1) {
            text += separator;
            text += digits.substr(1);
        }
        text += exponent < 0 ? "E-" : "E+";
        char expBuf[8];
        const auto expEnd = std::to_chars(expBuf, expBuf + sizeof expBuf, std::abs(exponent)).ptr;
        const std::string magnitude(expBuf, expEnd);
        if (magnitude.size() < static_cast<size_t>(exponentDigits))
            text.append(static_cast<size_t>(exponentDigits) - magnitude.size(), '0');
        text += magnitude;
    } else if (exponent >= 0) {
        // `whole` is the count of integer digits. 1200 has digits "12" and exponent 3, so two
        // zeros are added to give "1200"; 12.25 has digits "1225" and exponent 1, giving "12.25".
        const auto whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            text = digits + std::string(whole - digits.size(), '0');
        } else {
            text = digits.substr(0, whole);
            text += separator;
            text += digits.substr(whole);
        }
    } else {
        // 0.05 has digits "5" and exponent -2: one zero after the separator, then the digits,
        // giving "0.05".
        text = "0";
        text += separator;
        text += std::string(static_cast<size_t>(-exponent - 1), '0');
        text += digits;
    }
    return negative ? "-" + text : text;
}
