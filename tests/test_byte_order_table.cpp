// SPDX-License-Identifier: GPL-3.0-or-later
// The byte-order assistant's table: raw words against the values each type
// and layout gives, checked against the decoding the poll cycle stores.
#include "registers/byte_order_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

using Bytes = std::array<uint8_t, 4>;

// One known answer: four raw bytes, the type and layout they were written in, and the text the
// register shows for them.
struct KnownAnswer {
    const char* what;
    Bytes raw;
    ValueType type;
    ByteLayout layout;
    const char* text; // as the register shows it, no decimals, no scaling
};

// 123456.0 is 0x47F12000; 123456789 is 0x075BCD15; -123456789 is 0xF8A432EB.
const KnownAnswer Answers[] = {
    {"REAL ABCD", {0x47, 0xF1, 0x20, 0x00}, ValueType::Real, ByteLayout::ABCD, "123456"},
    {"REAL CDAB", {0x20, 0x00, 0x47, 0xF1}, ValueType::Real, ByteLayout::CDAB, "123456"},
    {"REAL BADC", {0xF1, 0x47, 0x00, 0x20}, ValueType::Real, ByteLayout::BADC, "123456"},
    {"REAL DCBA", {0x00, 0x20, 0xF1, 0x47}, ValueType::Real, ByteLayout::DCBA, "123456"},
    {"DWORD ABCD", {0x07, 0x5B, 0xCD, 0x15}, ValueType::DWord, ByteLayout::ABCD, "1.23457E+08"},
    {"DWORD CDAB", {0xCD, 0x15, 0x07, 0x5B}, ValueType::DWord, ByteLayout::CDAB, "1.23457E+08"},
    {"DWORD BADC", {0x5B, 0x07, 0x15, 0xCD}, ValueType::DWord, ByteLayout::BADC, "1.23457E+08"},
    {"DWORD DCBA", {0x15, 0xCD, 0x5B, 0x07}, ValueType::DWord, ByteLayout::DCBA, "1.23457E+08"},
    {"DINT ABCD", {0xF8, 0xA4, 0x32, 0xEB}, ValueType::DInt, ByteLayout::ABCD, "-1.23457E+08"},
    {"DINT DCBA", {0xEB, 0x32, 0xA4, 0xF8}, ValueType::DInt, ByteLayout::DCBA, "-1.23457E+08"},
    {"WORD AB", {0x01, 0x2C, 0xFF, 0xFF}, ValueType::Word, ByteLayout::ABCD, "300"},
    {"WORD BA", {0x2C, 0x01, 0xFF, 0xFF}, ValueType::Word, ByteLayout::BADC, "300"},
    {"INT AB", {0xFB, 0x2E, 0x00, 0x00}, ValueType::Int, ByteLayout::ABCD, "-1234"},
    {"INT BA", {0x2E, 0xFB, 0x00, 0x00}, ValueType::Int, ByteLayout::BADC, "-1234"},
};

// What the poll cycle stores for these bytes with this layout's settings.
std::string PollCycleText(const Bytes& raw, ValueType type, ByteLayout layout,
                          const RegisterDefinition& settings) {
    // Starts from a copy of the caller's settings, so the scaling and decimals match those used to
    // build the table.
    RegisterDefinition reg = settings;
    reg.RawData = raw;
    reg.ValType = static_cast<int32_t>(type);
    // The layout is split into the program's separate byte order and word order, the two fields
    // the poll cycle decodes with.
    reg.ByteOrder = static_cast<uint8_t>(LayoutByteOrder(layout));
    reg.RegsOrder = static_cast<uint8_t>(LayoutWordOrder(layout));
    // DecodeValue fills ValueText using '.' as the decimal separator, the same separator passed to
    // BuildByteOrderTable, so the two texts can be compared directly.
    DecodeValue(reg, '.');
    return reg.ValueText;
}

TEST(ByteOrderTable, KnownAnswersInTheirLayout) {
    for (const KnownAnswer& a : Answers) {
        // A byte count of 4 means both registers were read, so every row has bytes available.
        // Default settings mean no scaling and no decimals.
        const ByteOrderTable table = BuildByteOrderTable(a.raw, 4, RegisterDefinition{}, '.');
        const ByteOrderCell* cell = table.Cell(a.type, a.layout);
        ASSERT_NE(cell, nullptr) << a.what;
        EXPECT_EQ(cell->Text, a.text) << a.what;
        EXPECT_TRUE(cell->Sensible) << a.what;
        // The cell's text must equal what the poll cycle stores for the same bytes, type and
        // layout. This ties the table to the decoding the program uses.
        EXPECT_EQ(cell->Text, PollCycleText(a.raw, a.type, a.layout, RegisterDefinition{}))
            << a.what;
    }
}

TEST(ByteOrderTable, EveryCellIsWhatThePollCycleWouldShow) {
    // Scaled settings: one decimal, a factor of 2 and an offset of 1. Each sensible cell must
    // still match the poll cycle under these settings as well.
    RegisterDefinition scaled;
    scaled.Decp = 1;
    scaled.ScalingEnable = 1;
    scaled.Coef = 2.0f;
    scaled.OffsetB = 1.0f;
    for (const RegisterDefinition& settings : {RegisterDefinition{}, scaled}) {
        for (const KnownAnswer& a : Answers) {
            const ByteOrderTable table = BuildByteOrderTable(a.raw, 4, settings, '.');
            // 16 cells in all: two 16-bit types with two layouts each (2 × 2) and three 32-bit
            // types with four layouts each (3 × 4).
            ASSERT_EQ(table.Cells.size(), 2u * 2 + 3u * 4) << "16-bit rows have two cells";
            for (const ByteOrderCell& cell : table.Cells) {
                // Cells marked not sensible are skipped here; their content is checked in
                // ValuesNoDeviceMeansAreNotSensible.
                if (!cell.Sensible) continue;
                EXPECT_EQ(cell.Text, PollCycleText(a.raw, cell.Type, cell.Layout, settings))
                    << a.what << " as " << int(cell.Type) << " " << LayoutName(cell.Layout);
            }
        }
    }
}

TEST(ByteOrderTable, LayoutsMapToTheProgramsOrders) {
    struct Row {
        ByteLayout layout;
        ByteOrder bytes;
        WordOrder words;
    };
    // ABCD is high-low for both bytes and words; CDAB swaps the words; BADC swaps the bytes within
    // each word; DCBA swaps both.
    for (const Row& r : {Row{ByteLayout::ABCD, ByteOrder::HiLo, WordOrder::HiLo},
                         Row{ByteLayout::CDAB, ByteOrder::HiLo, WordOrder::LoHi},
                         Row{ByteLayout::BADC, ByteOrder::LoHi, WordOrder::HiLo},
                         Row{ByteLayout::DCBA, ByteOrder::LoHi, WordOrder::LoHi}}) {
        EXPECT_EQ(LayoutByteOrder(r.layout), r.bytes) << LayoutName(r.layout);
        EXPECT_EQ(LayoutWordOrder(r.layout), r.words) << LayoutName(r.layout);
        // LayoutOf must invert the two mappings above, so a register's stored orders lead back to
        // the same layout.
        EXPECT_EQ(LayoutOf(r.bytes, r.words), r.layout);
    }
}

TEST(ByteOrderTable, ValuesNoDeviceMeansAreNotSensible) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Bit pattern 0x00000001 is the smallest positive denormal float, widened to double here.
    const double denormal = double(std::bit_cast<float>(uint32_t{0x00000001}));
    // The two lists bound the accepted magnitudes. 1e12 and 1e-12 pass while 1.5e12 and 3e-13 do
    // not. Zero of either sign passes even though it is smaller than 1e-12.
    for (double v : {nan, inf, -inf, denormal, 1.5e12, -2e13, 3e-13, 1e30})
        EXPECT_FALSE(IsSensibleValue(v)) << v;
    for (double v : {0.0, -0.0, 1.0, -1234.5, 1e12, 1e-12, 4294967295.0})
        EXPECT_TRUE(IsSensibleValue(v)) << v;

    // 47 F1 20 00 read the wrong way round: 20 00 47 F1 as REAL ABCD is 1.1e-19.
    const ByteOrderTable table =
        BuildByteOrderTable({0x20, 0x00, 0x47, 0xF1}, 4, RegisterDefinition{}, '.');
    EXPECT_FALSE(table.Cell(ValueType::Real, ByteLayout::ABCD)->Sensible);
    // A cell that is not sensible still shows its text. Only its sensible flag changes.
    EXPECT_FALSE(table.Cell(ValueType::Real, ByteLayout::ABCD)->Text.empty()) << "still shown";
    EXPECT_TRUE(table.Cell(ValueType::Real, ByteLayout::CDAB)->Sensible);
    // 7F C0 00 00 read as an IEEE float is a quiet NaN. Read as a DWORD it is an ordinary number.
    const ByteOrderTable nanBytes =
        BuildByteOrderTable({0x7F, 0xC0, 0x00, 0x00}, 4, RegisterDefinition{}, '.');
    EXPECT_FALSE(nanBytes.Cell(ValueType::Real, ByteLayout::ABCD)->Sensible);
    EXPECT_TRUE(nanBytes.Cell(ValueType::DWord, ByteLayout::ABCD)->Sensible)
        << "every 32-bit pattern is some DWORD";
}

TEST(ByteOrderTable, OnlyTheFirstRegisterGivesOnlyTheSixteenBitRows) {
    const ByteOrderTable table =
        BuildByteOrderTable({0x01, 0x2C, 0, 0}, 2, RegisterDefinition{}, '.');
    EXPECT_TRUE(table.Cell(ValueType::Word, ByteLayout::ABCD)->Available);
    // Word BADC swaps the two bytes: 01 2C becomes 0x2C01, which is 44 × 256 + 1 = 11265.
    EXPECT_EQ(table.Cell(ValueType::Word, ByteLayout::BADC)->Text, "11265");
    // REAL and DWORD need four bytes, so with two they are marked unavailable.
    EXPECT_FALSE(table.Cell(ValueType::Real, ByteLayout::CDAB)->Available);
    EXPECT_FALSE(table.Cell(ValueType::DWord, ByteLayout::ABCD)->Available);
}

// HeldRawBytes is called with the table, the slave, the function code and the address. It gathers
// bytes only from slots whose ValueText is not empty.
TEST(ByteOrderTable, HeldBytesComeFromTheSlotsThatHaveAReply) {
    RegisterTable table;
    const auto put = [&](int slot, int slave, int address, uint16_t words, Bytes raw,
                         const char* text) {
        RegisterDefinition& reg = table.Registers[size_t(slot)];
        reg.Slave = slave;
        reg.Address = address;
        reg.WordCount = words;
        reg.RawData = raw;
        reg.ValueText = text;
    };
    put(0, 1, 10, 1, {0x11, 0x22, 0, 0}, "1");       // address 10
    put(1, 1, 11, 2, {0x33, 0x44, 0x55, 0x66}, "2"); // 11 and 12
    put(2, 2, 10, 2, {0xAA, 0xBB, 0xCC, 0xDD}, "3"); // another slave
    put(3, 1, 20, 1, {0x77, 0x88, 0, 0}, "");        // no reply yet
    table.Count = 4;

    // Address 10 comes from slot 0 (11 22) and address 11 from the first word of slot 1 (33 44).
    // Both registers are found, so Count is 4.
    const auto both = HeldRawBytes(table, 1, 3, 10);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->Count, 4);
    EXPECT_EQ(both->Raw, (Bytes{0x11, 0x22, 0x33, 0x44}));
    // Address 12 is the second word of slot 1. Nothing is held at 13, so only 2 bytes are
    // returned, starting with 55.
    const auto second = HeldRawBytes(table, 1, 3, 12);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Count, 2);
    EXPECT_EQ(second->Raw[0], 0x55);
    EXPECT_EQ(HeldRawBytes(table, 2, 3, 10)->Raw, (Bytes{0xAA, 0xBB, 0xCC, 0xDD}));
    // Slot 3 holds bytes but its ValueText is empty, so it counts as having no reply.
    EXPECT_FALSE(HeldRawBytes(table, 1, 3, 20)) << "no reply held";
    EXPECT_FALSE(HeldRawBytes(table, 1, 4, 10)) << "another function";
    // With Count set to 0 every slot lies beyond the table. The reply at address 10 is no longer
    // found even though its slot is still filled in.
    table.Count = 0;
    EXPECT_FALSE(HeldRawBytes(table, 1, 3, 10)) << "beyond the table";
}

} // namespace
