// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/preview_lines.h"

#include <charconv>

namespace {

// Appends into `out` as it stands; a reused string keeps its capacity, so a
// steady stream of lines allocates nothing.
void AppendBytes(std::string& out, const uint8_t* bytes, size_t count) {
    // Each byte adds three characters, two hex digits and a blank, so 0x1F appends "1F " and the
    // line always ends in a blank.
    static constexpr char Hex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < count; ++i) {
        out.push_back(Hex[bytes[i] >> 4]);
        out.push_back(Hex[bytes[i] & 0x0F]);
        out.push_back(' ');
    }
}

} // namespace

void BuildTxLine(std::string& out, std::string_view name, const uint8_t* bytes, size_t count) {
    out.assign(name);
    out.append(" Tx:");
    AppendBytes(out, bytes, count);
}

void BuildTimeoutLine(std::string& out, std::string_view name) {
    out.assign(name);
    out.append(" Rx: Timeout");
}

void BuildRxLine(std::string& out, std::string_view name, const uint8_t* bytes, size_t count,
                 bool bad) {
    out.assign(name);
    out.append(" Rx:");
    AppendBytes(out, bytes, count);
    if (bad) out.append("  (ERR)");
}

void BuildLateLine(std::string& out, std::string_view name, const uint8_t* bytes, size_t count,
                   uint32_t afterMs) {
    out.assign(name);
    out.append(" Rx:");
    AppendBytes(out, bytes, count);
    out.append("  (LATE");
    // An afterMs of 0 stands for an unknown request and gives "  (LATE)"; 37 gives "  (LATE 37
    // ms)".
    if (afterMs > 0) {
        // Twelve characters hold any uint32_t, which has at most ten digits; to_chars writes no
        // terminator, so the append stops at the returned end pointer.
        char digits[12];
        const auto end = std::to_chars(digits, digits + sizeof digits, afterMs).ptr;
        out.push_back(' ');
        out.append(digits, end);
        out.append(" ms");
    }
    out.push_back(')');
}
