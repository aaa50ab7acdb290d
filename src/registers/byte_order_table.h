// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The byte-order assistant's table: four raw bytes as two registers read at a
// register's address, decoded as each value type in each layout of bytes and
// words, by the very decoding the poll cycle uses (DecodeValue), so a cell
// shows what the register would show with those settings.
//
// Layouts carry the names other tools use, A being the most significant byte
// of the 32-bit value, in the order the bytes arrive:
//   ABCD = bytes HI-LO, words HI-LO     CDAB = bytes HI-LO, words LO-HI
//   BADC = bytes LO-HI, words HI-LO     DCBA = bytes LO-HI, words LO-HI
// WORD and INT read the first register only, in its two byte orders: their
// cells span AB (ABCD, CDAB) and BA (BADC, DCBA), and the word order does not
// matter to them (a pick leaves it as it was).

#include "registers/register_definition.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class ByteLayout : uint8_t { ABCD = 0, CDAB = 1, BADC = 2, DCBA = 3 };
inline constexpr std::array<ByteLayout, 4> ByteLayouts = {ByteLayout::ABCD, ByteLayout::CDAB,
                                                          ByteLayout::BADC, ByteLayout::DCBA};
// The types in the table's row order.
inline constexpr std::array<ValueType, 5> ByteOrderTableTypes = {
    ValueType::Word, ValueType::Int, ValueType::DWord, ValueType::DInt, ValueType::Real};

const char* LayoutName(ByteLayout layout);
ByteOrder LayoutByteOrder(ByteLayout layout);
WordOrder LayoutWordOrder(ByteLayout layout);
// The layout of a byte order and word order.
ByteLayout LayoutOf(ByteOrder bytes, WordOrder words);
// The 16-bit types read the first register alone.
bool IsSixteenBit(ValueType type);

// A decoded value no device is likely to mean: NaN, infinities, denormals,
// and magnitudes above 1e12 or, other than 0, below 1e-12.
bool IsSensibleValue(double value);

struct ByteOrderCell {
    ValueType Type = ValueType::Word;
    ByteLayout Layout = ByteLayout::ABCD;
    bool Available = false; // its bytes were read
    bool Sensible = false;
    double Value = 0.0;   // as decoded, before decimals and scaling
    std::string Text;     // as the register would show it
};

struct ByteOrderTable {
    std::array<uint8_t, 4> Raw{};
    int RawCount = 0; // 2: only the first register is known; 4: both
    // Row by row in ByteOrderTableTypes order, ByteLayouts within a row. The
    // 16-bit rows have cells in ABCD and BADC only (spanning the next column).
    std::vector<ByteOrderCell> Cells;

    const ByteOrderCell* Cell(ValueType type, ByteLayout layout) const;
};

// Decodes `raw` (`rawCount` 2 or 4 bytes, as received) with the decimals and
// scaling of `reg` and its `decimalSeparator`.
ByteOrderTable BuildByteOrderTable(const std::array<uint8_t, 4>& raw, int rawCount,
                                   const RegisterDefinition& reg, char decimalSeparator = 0);

// The last reply held for the two registers at `address` of `slave` read with
// `function`, from the table's slots that have one: 4 bytes when both are
// held, 2 when only the first is; nothing when not even that is.
struct HeldBytes {
    std::array<uint8_t, 4> Raw{};
    int Count = 0;
};
std::optional<HeldBytes> HeldRawBytes(const RegisterTable& table, int32_t slave, uint8_t function,
                                      int32_t address);
