// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding of register words into Value and ValueText, and the number formatter.
#include "numbers/number_format.h"
#include "registers/register_definition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// One FormatNumber input with its expected text under each decimal separator; the two strings
// differ only in that one character, so rows without a fractional part hold identical strings.
struct FormatCase {
    double value;
    int decimals;
    const char* dot;   // expected with '.'
    const char* comma; // expected with ','
};

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

// Runs the string-returning overload once per separator, so every row proves the separator swaps
// the point and nothing else, also in exponent form such as 4,29497E+09.
TEST_P(FormatNumberTest, BothSeparators) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatNumber(c.value, c.decimals, '.'), c.dot);
    EXPECT_EQ(FormatNumber(c.value, c.decimals, ','), c.comma);
}

// Worked examples: 1234.56789 at 4 decimals is first cut to six significant digits, 1234.57, then
// padded to 1234.5700; 999999.7 at 0 decimals rounds to 1000000, which has seven integer digits
// and so switches to 1.00000E+06; -0.04 at 1 decimal rounds to zero and the expected text has no
// minus sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatNumberTest,
    ::testing::Values(FormatCase{30.0, 1, "30.0", "30,0"}, FormatCase{1126.5, 1, "1126.5", "1126,5"},
                      FormatCase{17.0, 1, "17.0", "17,0"}, FormatCase{12345, 0, "12345", "12345"},
                      FormatCase{1.2345, 4, "1.2345", "1,2345"},
                      FormatCase{3.14159, 2, "3.14", "3,14"}, FormatCase{3.14159, 0, "3", "3"},
                      // six significant digits first, then the fixed decimals
                      FormatCase{1234.56789, 4, "1234.5700", "1234,5700"},
                      FormatCase{123456.7891, 2, "123457.00", "123457,00"},
                      FormatCase{999999.0, 0, "999999", "999999"},
                      // more than six integer digits: exponent form
                      FormatCase{4294967295.0, 0, "4.29497E+09", "4,29497E+09"},
                      FormatCase{-2147483648.0, 1, "-2.14748E+09", "-2,14748E+09"},
                      FormatCase{999999.7, 0, "1.00000E+06", "1,00000E+06"},
                      FormatCase{1234567.0, 3, "1.23457E+06", "1,23457E+06"},
                      // ties away from zero, carries across the point
                      FormatCase{2.5, 0, "3", "3"}, FormatCase{-2.5, 0, "-3", "-3"},
                      FormatCase{0.125, 2, "0.13", "0,13"}, FormatCase{99.96, 1, "100.0", "100,0"},
                      FormatCase{9.99999, 0, "10", "10"},
                      // small numbers and signs
                      FormatCase{0.0001234, 4, "0.0001", "0,0001"},
                      FormatCase{0.00005, 4, "0.0001", "0,0001"},
                      FormatCase{-0.04, 1, "0.0", "0,0"}, FormatCase{-32768, 0, "-32768", "-32768"},
                      FormatCase{0.0, 3, "0.000", "0,000"}, FormatCase{-1.5, 2, "-1.50", "-1,50"}));

// Ties round away from zero at both places where digits are dropped: the sixth
// significant digit (where to_chars alone would round to even) and the last
// decimal place; negative numbers mirror positive ones.
struct TieCase {
    // A value checked four ways: FormatNumber with its own decimals, FormatGeneralNumber with the
    // fixed arguments the test passes, and both again on the negated value.
    double value;
    int decimals;
    const char* fixed;   // FormatNumber
    const char* general; // FormatGeneralNumber
};

class FormatTieTest : public ::testing::TestWithParam<TieCase> {};

// The negative checks expect exactly a '-' put in front of the positive text, so every row must be
// positive and must not round to a text of zero.
TEST_P(FormatTieTest, AwayFromZero) {
    const TieCase& c = GetParam();
    EXPECT_EQ(FormatNumber(c.value, c.decimals, '.'), c.fixed) << c.value;
    EXPECT_EQ(FormatGeneralNumber(c.value, 2, '.'), c.general) << c.value;
    EXPECT_EQ(FormatNumber(-c.value, c.decimals, '.'), std::string("-") + c.fixed) << -c.value;
    EXPECT_EQ(FormatGeneralNumber(-c.value, 2, '.'), std::string("-") + c.general) << -c.value;
}

// Example: 123456.5 at one decimal first rounds to six significant digits, giving 123457 where
// round-half-even would keep 123456, and then gains .0; 123458.5 must become 123459. At the last
// decimal place, 2.5 at 0 decimals becomes 3 in the fixed form while the general form keeps 2.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTieTest,
    ::testing::Values(
        // sixth significant digit; 123456.5 and 123458.5 are even/odd neighbours
        TieCase{123456.5, 1, "123457.0", "123457"}, TieCase{123458.5, 0, "123459", "123459"},
        TieCase{1.234565, 6, "1.234570", "1.23457"},
        TieCase{0.0001234565, 10, "0.0001234570", "0.000123457"},
        TieCase{999999.5, 0, "1.00000E+06", "1E+06"},
        TieCase{1234565.0, 0, "1.23457E+06", "1.23457E+06"},
        // last decimal place
        TieCase{2.5, 0, "3", "2.5"}, TieCase{0.125, 2, "0.13", "0.125"},
        TieCase{1126.25, 1, "1126.3", "1126.25"}, TieCase{9.5, 0, "10", "9.5"},
        TieCase{0.45, 1, "0.5", "0.45"}));

// The two overloads fail differently: the one taking an output string returns false for NaN and
// infinity and must not touch the string, while the string-returning one yields a text, keeping
// the sign of negative infinity.
TEST(FormatNumber, NonFiniteIsRefusedAndLeavesOutputAlone) {
    std::string out = "old";
    EXPECT_FALSE(FormatNumber(std::numeric_limits<double>::quiet_NaN(), 1, '.', out));
    EXPECT_FALSE(FormatNumber(std::numeric_limits<double>::infinity(), 1, '.', out));
    EXPECT_EQ(out, "old");
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), 1, '.'), "NaN");
    EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity(), 1, '.'), "-Inf");
}

// The type is stored as its integer code and WordCount comes from WordCountOf, not from the byte
// count; the optional arguments default to no decimals and no byte or word swapping.
RegisterDefinition Reg(ValueType type, std::vector<uint8_t> bytes, uint8_t decp = 0,
                       uint8_t byteOrder = 0, uint8_t regsOrder = 0) {
    RegisterDefinition r;
    r.ValType = static_cast<int32_t>(type);
    r.WordCount = WordCountOf(r.ValType);
    // At most four bytes are copied; extra bytes are dropped and a two-byte vector leaves the rest
    // of RawData as the default-constructed register has it.
    for (size_t i = 0; i < bytes.size() && i < 4; ++i)
        r.RawData[i] = bytes[i];
    r.Decp = decp;
    r.ByteOrder = byteOrder;
    r.RegsOrder = regsOrder;
    return r;
}

// label becomes the generated test name; value is compared with EXPECT_EQ, so it must be the exact
// float the decoder yields, such as 16777216 for 2^24+1.
struct DecodeCase {
    const char* label;
    ValueType type;
    std::vector<uint8_t> bytes;
    uint8_t decp, byteOrder, regsOrder;
    float value;
    const char* text; // with '.'
};

class DecodeValueTest : public ::testing::TestWithParam<DecodeCase> {};

// Worked examples: word {0x01,0x2C} is 300 and Decp 1 gives 30.0, while ByteOrder 1 reads 0x2C01 =
// 11265 and gives 1126.5; dint {00 01 00 02} with RegsOrder 0 takes the first word as low,
// 0x00020001 = 131073, and with RegsOrder 1 as high, 0x00010002 = 65538. For Real, Decp only sets
// the shown decimals.
TEST_P(DecodeValueTest, ValueAndText) {
    const DecodeCase& c = GetParam();
    RegisterDefinition r = Reg(c.type, c.bytes, c.decp, c.byteOrder, c.regsOrder);
    DecodeValue(r, '.');
    EXPECT_EQ(r.Value, c.value) << c.label;
    EXPECT_EQ(r.ValueText, c.text) << c.label;
}

// 123456.0f is 0x47F12000; its four layouts on the wire.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeValueTest,
    ::testing::Values(
        DecodeCase{"word", ValueType::Word, {0x01, 0x2C}, 1, 0, 0, 30.0f, "30.0"},
        DecodeCase{"word swapped bytes", ValueType::Word, {0x01, 0x2C}, 1, 1, 0, 1126.5f, "1126.5"},
        DecodeCase{"word max", ValueType::Word, {0xFF, 0xFF}, 0, 0, 0, 65535.0f, "65535"},
        DecodeCase{"word 4 decimals", ValueType::Word, {0x30, 0x39}, 4, 0, 0, 1.2345f, "1.2345"},
        DecodeCase{"word 0 decimals", ValueType::Word, {0x30, 0x39}, 0, 0, 0, 12345.0f, "12345"},
        DecodeCase{"int -1", ValueType::Int, {0xFF, 0xFF}, 0, 0, 0, -1.0f, "-1"},
        DecodeCase{"int min", ValueType::Int, {0x80, 0x00}, 0, 0, 0, -32768.0f, "-32768"},
        DecodeCase{"int swapped", ValueType::Int, {0x00, 0x80}, 0, 1, 0, -32768.0f, "-32768"},
        DecodeCase{"dint lo-hi", ValueType::DInt, {0x00, 0x01, 0x00, 0x02}, 0, 0, 0, 131073.0f,
                   "131073"},
        DecodeCase{"dint swapped bytes", ValueType::DInt, {0x00, 0x01, 0x00, 0x02}, 0, 1, 0,
                   static_cast<float>(0x02000100), "3.35547E+07"},
        DecodeCase{"dint hi-lo", ValueType::DInt, {0x00, 0x01, 0x00, 0x02}, 0, 0, 1, 65538.0f,
                   "65538"},
        DecodeCase{"dint min", ValueType::DInt, {0x00, 0x00, 0x80, 0x00}, 0, 0, 0, -2147483648.0f,
                   "-2.14748E+09"},
        DecodeCase{"dint 2^24+1 held as float", ValueType::DInt, {0x00, 0x01, 0x01, 0x00}, 0, 0,
                   0, 16777216.0f, "1.67772E+07"},
        DecodeCase{"dword max", ValueType::DWord, {0xFF, 0xFF, 0xFF, 0xFF}, 0, 0, 0,
                   4294967295.0f, "4.29497E+09"},
        DecodeCase{"dword hi-lo", ValueType::DWord, {0x00, 0x01, 0x00, 0x00}, 0, 0, 1, 65536.0f,
                   "65536"},
        DecodeCase{"dword swapped both", ValueType::DWord, {0x01, 0x00, 0x00, 0x00}, 0, 1, 1,
                   65536.0f, "65536"},
        DecodeCase{"real 10", ValueType::Real, {0x00, 0x00, 0x41, 0x20}, 1, 0, 0, 10.0f, "10.0"},
        DecodeCase{"real ABCD hi-lo", ValueType::Real, {0x47, 0xF1, 0x20, 0x00}, 1, 0, 1,
                   123456.0f, "123456.0"},
        DecodeCase{"real CDAB lo-hi", ValueType::Real, {0x20, 0x00, 0x47, 0xF1}, 1, 0, 0,
                   123456.0f, "123456.0"},
        DecodeCase{"real BADC hi-lo", ValueType::Real, {0xF1, 0x47, 0x00, 0x20}, 1, 1, 1,
                   123456.0f, "123456.0"},
        DecodeCase{"real DCBA lo-hi", ValueType::Real, {0x00, 0x20, 0xF1, 0x47}, 1, 1, 0,
                   123456.0f, "123456.0"},
        DecodeCase{"real decp does not divide", ValueType::Real, {0x0F, 0xD0, 0x40, 0x49}, 2, 0,
                   0, 3.14159f, "3.14"},
        DecodeCase{"real 0 decimals", ValueType::Real, {0x0F, 0xD0, 0x40, 0x49}, 0, 0, 0,
                   3.14159f, "3"},
        DecodeCase{"real -inf", ValueType::Real, {0x00, 0x00, 0xFF, 0x80}, 1, 0, 0,
                   -std::numeric_limits<float>::infinity(), "-Inf"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "word swapped bytes"
        // becomes word_swapped_bytes; labels must stay unique after this replacement.
        std::string name = info.param.label;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// NaN never compares equal, so it cannot be a row of the table above and is checked with
// std::isnan instead.
TEST(DecodeValue, RealNaN) {
    RegisterDefinition r = Reg(ValueType::Real, {0x00, 0x00, 0x7F, 0xC0}, 1);
    DecodeValue(r, '.');
    EXPECT_TRUE(std::isnan(r.Value));
    EXPECT_EQ(r.ValueText, "NaN");
}

// ScalingEnable is off at first, so the factors set before the first decode must leave the text at
// the raw 30,0.
TEST(DecodeValue, ScalingChangesTextOnly) {
    RegisterDefinition r = Reg(ValueType::Word, {0x01, 0x2C}, 1);
    r.OffsetA = 2.0f;
    r.Coef = 0.5f;
    r.OffsetB = 1.0f;
    DecodeValue(r, ',');
    EXPECT_EQ(r.ValueText, "30,0") << "scaling off ignores the factors";
    // With scaling on, only ValueText changes, to 17,0; Value keeps the unscaled 30 decoded from
    // the word.
    r.ScalingEnable = 1;
    DecodeValue(r, ',');
    EXPECT_EQ(r.Value, 30.0f);
    EXPECT_EQ(r.ValueText, "17,0");
}

// The expected text carries an explicit '+', and the factor 2 leaves it unchanged.
TEST(DecodeValue, NonFiniteRealShowsItsTextEvenWithScaling) {
    RegisterDefinition r = Reg(ValueType::Real, {0x00, 0x00, 0x7F, 0x80}, 1); // +inf
    r.ScalingEnable = 1;
    r.Coef = 2.0f;
    DecodeValue(r, '.');
    EXPECT_EQ(r.ValueText, "+Inf");
}

} // namespace
