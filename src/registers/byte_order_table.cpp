// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/byte_order_table.h"

#include "numbers/number_format.h"

#include <cfloat>
#include <cmath>
#include <mutex>

const char* LayoutName(ByteLayout layout) {
    switch (layout) {
    case ByteLayout::ABCD: return "ABCD";
    case ByteLayout::CDAB: return "CDAB";
    case ByteLayout::BADC: return "BADC";
    case ByteLayout::DCBA: return "DCBA";
    }
    // Reached only for a value outside the four named layouts.
    return "";
}

ByteOrder LayoutByteOrder(ByteLayout layout) {
    return layout == ByteLayout::ABCD || layout == ByteLayout::CDAB ? ByteOrder::HiLo
                                                                    : ByteOrder::LoHi;
}

WordOrder LayoutWordOrder(ByteLayout layout) {
    // The program's word order names the first register received: HI-LO when
    // it is the high word.
    return layout == ByteLayout::ABCD || layout == ByteLayout::BADC ? WordOrder::HiLo
                                                                    : WordOrder::LoHi;
}

ByteLayout LayoutOf(ByteOrder bytes, WordOrder words) {
    // This is the inverse of LayoutByteOrder and LayoutWordOrder: feeding it their two results for
    // any layout gives that layout back.
    if (bytes == ByteOrder::HiLo) return words == WordOrder::HiLo ? ByteLayout::ABCD : ByteLayout::CDAB;
    return words == WordOrder::HiLo ? ByteLayout::BADC : ByteLayout::DCBA;
}

bool IsSixteenBit(ValueType type) {
    return type == ValueType::Word || type == ValueType::Int;
}

bool IsSensibleValue(double value) {
    if (!std::isfinite(value)) return false;
    const double magnitude = std::fabs(value);
    // Exactly 0 is accepted even though it lies below the 1e-12 bound. So 0 is sensible while
    // 5e-13 and 1e13 are not.
    if (magnitude == 0.0) return true;
    // A float below FLT_MIN is a denormal; both bounds lie well inside.
    return magnitude <= 1e12 && magnitude >= 1e-12;
}

// The search is linear. It returns null for WORD or INT in CDAB or DCBA, because those cells are
// never built.
const ByteOrderCell* ByteOrderTable::Cell(ValueType type, ByteLayout layout) const {
    for (const ByteOrderCell& cell : Cells)
        if (cell.Type == type && cell.Layout == layout) return &cell;
    return nullptr;
}

ByteOrderTable BuildByteOrderTable(const std::array<uint8_t, 4>& raw, int rawCount,
                                   const RegisterDefinition& reg, char decimalSeparator) {
    ByteOrderTable table;
    table.Raw = raw;
    // The count is rounded down to a whole register: 3 becomes 2, 1 becomes 0, and anything from 4
    // up becomes 4.
    table.RawCount = rawCount >= 4 ? 4 : rawCount >= 2 ? 2 : 0;
    for (ValueType type : ByteOrderTableTypes) {
        for (ByteLayout layout : ByteLayouts) {
            const bool sixteen = IsSixteenBit(type);
            // The 16-bit rows get ABCD and BADC only, so every table has 16 cells: 2 for each of
            // WORD and INT, and 4 for each of DWORD, DINT and REAL.
            if (sixteen && (layout == ByteLayout::CDAB || layout == ByteLayout::DCBA)) continue;
            ByteOrderCell cell;
            cell.Type = type;
            cell.Layout = layout;
            // With only 2 bytes known, the 32-bit cells are still pushed but stay unavailable,
            // with a zero value and empty text.
            cell.Available = table.RawCount >= (sixteen ? 2 : 4);
            if (cell.Available) {
                // Decoding works on a copy, so the register's decimals, scaling and unit apply
                // while the register passed in stays unchanged.
                RegisterDefinition decoded = reg;
                decoded.RawData = raw;
                decoded.ValType = static_cast<int32_t>(type);
                decoded.WordCount = WordCountOf(decoded.ValType);
                decoded.ByteOrder = static_cast<uint8_t>(LayoutByteOrder(layout));
                decoded.RegsOrder = static_cast<uint8_t>(LayoutWordOrder(layout));
                DecodeValue(decoded, decimalSeparator);
                // Before decimals: what the device sent, as the type reads it.
                cell.Value = type == ValueType::Real
                                 ? double(decoded.Value)
                                 : double(decoded.Value) * std::pow(10.0, decoded.Decp);
                cell.Sensible = IsSensibleValue(cell.Value);
                // A value failing IsSensibleValue gets a general number format instead of the
                // register's own text.
                cell.Text = cell.Sensible ? decoded.ValueText
                                          : FormatGeneralNumber(cell.Value, 2, decimalSeparator);
            }
            table.Cells.push_back(std::move(cell));
        }
    }
    return table;
}

std::optional<HeldBytes> HeldRawBytes(const RegisterTable& table, int32_t slave, uint8_t function,
                                      int32_t address) {
    std::array<bool, 2> known{};
    HeldBytes held;
    std::lock_guard guard(table.Lock);
    // The count is capped at Capacity, so a Count larger than the array is never walked past.
    const int count = std::min(table.Count, RegisterTable::Capacity);
    for (int i = 0; i < count; ++i) {
        const RegisterDefinition& reg = table.Registers[size_t(i)];
        // A slot with a reply of its own: its value text is set by each good one.
        if (reg.NotPolled || reg.ValueText.empty() || reg.Slave != slave ||
            reg.RegType != function)
            continue;
        for (int word = 0; word < reg.WordCount && word < 2; ++word) {
            // at is the word's offset from the requested address. For a 2-word register at 99 and
            // a request at 100, word 0 gives -1 and is skipped, while word 1 gives 0 and supplies
            // bytes 0 and 1.
            const int64_t at = int64_t(reg.Address) + word - address;
            // A word already known is not overwritten, so the earliest slot in table order
            // supplies each word.
            if (at < 0 || at > 1 || known[size_t(at)]) continue;
            held.Raw[size_t(at) * 2] = reg.RawData[size_t(word) * 2];
            held.Raw[size_t(at) * 2 + 1] = reg.RawData[size_t(word) * 2 + 1];
            known[size_t(at)] = true;
        }
    }
    // Without the first register nothing is returned, even when the second one is held.
    if (!known[0]) return std::nullopt;
    held.Count = known[1] ? 4 : 2;
    return held;
}
