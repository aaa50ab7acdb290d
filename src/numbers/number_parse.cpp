// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/number_parse.h"

#include "numbers/number_format.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Only space and tab count as blanks; other whitespace makes a number invalid.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// -1 marks a character that is not a hexadecimal digit, which the caller turns into a refusal.
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The ASCII bytes of a text, or false when it holds anything else (no number
// has a non-ASCII character, so such a text is refused as a whole).
bool ToAscii(QStringView text, std::string& out) {
    // `out` is cleared first, so a refused text leaves no partial bytes behind.
    out.clear();
    out.reserve(static_cast<size_t>(text.size()));
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) return false;
        out += static_cast<char>(c.unicode());
    }
    return true;
}

// Rough power of ten of a normalised number ("-123.4e5" gives 7), enough to
// tell an overflow from an underflow; the exponent saturates.
long DecimalExponent(std::string_view number) {
    // Only the sign of the result matters to the caller. "-123.4e5" reads exponent 5, and its
    // whole part "-123" has size 4 with the first non-zero at 1, so 5 + 4 - 1 - 1 = 7. "0.05" has
    // the first non-zero fraction digit two places after the point, giving -2; all zeros give
    // exponent - 1, which counts as below one. The exponent loop stops once it reaches 100000, so
    // long exponent strings cannot overflow it.
    long exponent = 0;
    const size_t e = number.find('e');
    if (e != std::string_view::npos) {
        size_t i = e + 1;
        const bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
        for (; i < number.size() && exponent < 100000; ++i)
            exponent = exponent * 10 + (number[i] - '0');
        if (negative) exponent = -exponent;
        number = number.substr(0, e);
    }
    const size_t point = number.find('.');
    const std::string_view whole = number.substr(0, point);
    const size_t firstNonZero = whole.find_first_of("123456789");
    if (firstNonZero != std::string_view::npos)
        return exponent + static_cast<long>(whole.size() - firstNonZero) - 1;
    if (point == std::string_view::npos) return exponent - 1;
    const size_t firstFraction = number.find_first_of("123456789", point);
    if (firstFraction == std::string_view::npos) return exponent - 1;
    return exponent - static_cast<long>(firstFraction - point);
}

} // namespace

// Blanks are skipped only in front; a trailing blank is not a digit and makes the text invalid.
// The prefix comes after the sign, so "-$10" is accepted, and a text that ends after the sign or
// prefix is refused.
bool ParseInt32(std::string_view text, int32_t& out, bool hexDigits) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = hexDigits;
    const std::string_view rest = text.substr(i);
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        hex = true;
        i += 1;
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        hex = true;
        i += 2;
    }
    if (i >= text.size()) return false;

    // Accumulated in 64 bits; anything beyond 32 bits stops at once.
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = hex ? HexValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
        if (digit < 0) return false;
        // The limit is tested after every digit, so the value before each multiply is at most
        // 0xFFFFFFFF and the product cannot overflow 64 bits.
        magnitude = magnitude * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
        if (magnitude > 0xFFFFFFFFull) return false;
    }
    // A negative hexadecimal number is negated in 32-bit unsigned arithmetic, so "-$1" becomes
    // 0xFFFFFFFF, which is -1, the same as "$FFFFFFFF".
    if (hex) {
        const uint32_t bits = static_cast<uint32_t>(magnitude);
        out = static_cast<int32_t>(negative ? 0u - bits : bits);
        return true;
    }
    // The negative limit is one larger, so "-2147483648" is accepted and "2147483648" is refused.
    const uint64_t limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
    if (magnitude > limit) return false;
    // Negating in 64 bits keeps 0x80000000 from overflowing before the cast down to int32_t.
    out = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude))
                   : static_cast<int32_t>(magnitude);
    return true;
}

bool ParseInt32(QStringView text, int32_t& out, bool hexDigits) {
    std::string ascii;
    return ToAscii(text, ascii) && ParseInt32(std::string_view(ascii), out, hexDigits);
}

// The text is rewritten into from_chars syntax: a '-' is kept, a '+' is dropped because from_chars
// refuses it, and the separator becomes '.'. With ',' as the separator, " -1,5e3 " becomes
// "-1.5e3", which reads as -1500.
bool ParseDouble(std::string_view text, double& out, char separator) {
    if (separator == 0) separator = DefaultDecimalSeparator();
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;

    // Checked here by hand: from_chars would also take "inf", "nan" and hex
    // floats, and knows only the full stop.
    std::string number;
    size_t i = begin;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') number += '-';
        ++i;
    }
    size_t mantissaDigits = 0;
    bool seenSeparator = false;
    for (; i < end; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            number += c;
            ++mantissaDigits;
        } else if (c == separator && !seenSeparator) {
            number += '.';
            seenSeparator = true;
        } else {
            break;
        }
    }
    // Only digits count, so "-" or a lone separator is refused while ",5" with a comma separator
    // is accepted.
    if (mantissaDigits == 0) return false;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        number += 'e';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-')) number += text[i++];
        size_t exponentDigits = 0;
        for (; i < end && IsDigit(text[i]); ++i, ++exponentDigits)
            number += text[i];
        // An 'e' with no digits after it, as in "1e" or "1e+", is refused instead of being read as
        // 1.
        if (exponentDigits == 0) return false;
    }
    // Anything left over, such as a second separator or the other separator, refuses the whole
    // text.
    if (i != end) return false;

    double value = 0.0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars reports overflow and underflow with the same error, so the rough exponent decides
    // between them: "1e-400" gives 0, while "1e400" is refused.
    if (res.ec == std::errc::result_out_of_range) {
        // Too small reads as zero; too large is an error.
        if (DecimalExponent(number) >= 0) return false;
        value = 0.0;
    } else if (res.ec != std::errc() || res.ptr != number.data() + number.size()) {
        return false;
    }
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

bool ParseDouble(QStringView text, double& out, char separator) {
    std::string ascii;
    return ToAscii(text, ascii) && ParseDouble(std::string_view(ascii), out, separator);
}

// The range test comes before the cast, so 1e39 is refused instead of being converted.
bool ParseFloat(QStringView text, float& out, char separator) {
    double value = 0.0;
    if (!ParseDouble(text, value, separator)) return false;
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(value);
    return true;
}
