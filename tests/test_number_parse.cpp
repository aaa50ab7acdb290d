// SPDX-License-Identifier: GPL-3.0-or-later
// Integer and floating-point conversion of list lines, edit fields and INI values.
#include "numbers/number_parse.h"

#include <QString>
#include <gtest/gtest.h>

#include <limits>

namespace {

// One row of the integer table: the text, whether it must convert, the value it must give when it
// does, and whether it is read as the editors' hexadecimal address field, where bare digits are
// hexadecimal.
struct IntCase {
    const char* text;
    bool ok;
    int32_t value;
    bool hexDigits = false;
};

class ParseInt32Test : public ::testing::TestWithParam<IntCase> {};

TEST_P(ParseInt32Test, ConvertsOrRefuses) {
    const IntCase& c = GetParam();
    // 4242 is a value no row expects, so any write to the target on a refused text shows in the
    // next check.
    int32_t out = 4242;
    ASSERT_EQ(ParseInt32(std::string_view(c.text), out, c.hexDigits), c.ok) << c.text;
    EXPECT_EQ(out, c.ok ? c.value : 4242) << "a refused text must leave the target alone";
    int32_t viaQt = 4242;
    // The QStringView overload, fed the same text widened from Latin-1, must agree with the
    // std::string_view one on both the verdict and the value.
    EXPECT_EQ(ParseInt32(QStringView(QString::fromLatin1(c.text)), viaQt, c.hexDigits), c.ok);
    EXPECT_EQ(viaQt, out);
}

// The rows fix the grammar. Leading spaces and tabs are skipped, trailing ones refused. One sign
// may come before the prefix, never after it ("$-1"). Hexadecimal wraps into the signed range:
// "$FFFFFFFF" gives -1 and "$80000000" gives INT32_MIN, while nine significant digits
// ("$100000000") are refused. Leading zeros do not count, so "0x00000000C8" gives 200. Without
// hexDigits "C8" is refused; with it "10" gives 16 and "$C8" still works.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseInt32Test,
    ::testing::Values(
        IntCase{"0", true, 0}, IntCase{"100", true, 100}, IntCase{"007", true, 7},
        IntCase{"   12", true, 12}, IntCase{"\t5", true, 5}, IntCase{"+5", true, 5},
        IntCase{"-5", true, -5}, IntCase{"  -300", true, -300},
        IntCase{"2147483647", true, INT32_MAX}, IntCase{"-2147483648", true, INT32_MIN},
        // hexadecimal prefixes
        IntCase{"$1F", true, 31}, IntCase{"x1f", true, 31}, IntCase{"X1F", true, 31},
        IntCase{"0x1F", true, 31}, IntCase{"0X1f", true, 31}, IntCase{"-$10", true, -16},
        IntCase{" +0x10", true, 16}, IntCase{"$FFFFFFFF", true, -1},
        IntCase{"$80000000", true, INT32_MIN}, IntCase{"0x00000000C8", true, 200},
        // the editors' hexadecimal address field
        IntCase{"00C8", true, 200, true}, IntCase{"c8", true, 200, true},
        IntCase{"$C8", true, 200, true}, IntCase{"10", true, 16, true},
        IntCase{"G1", false, 0, true},
        // refused
        IntCase{"", false, 0}, IntCase{"   ", false, 0}, IntCase{"+", false, 0},
        IntCase{"-", false, 0}, IntCase{"$", false, 0}, IntCase{"0x", false, 0},
        IntCase{"12 ", false, 0}, IntCase{"1 2", false, 0}, IntCase{"- 1", false, 0},
        IntCase{"+-1", false, 0}, IntCase{"1.0", false, 0}, IntCase{"1e3", false, 0},
        IntCase{"abc", false, 0}, IntCase{"C8", false, 0}, IntCase{"$G", false, 0},
        IntCase{"2147483648", false, 0}, IntCase{"-2147483649", false, 0},
        IntCase{"99999999999999999999", false, 0}, IntCase{"$100000000", false, 0},
        IntCase{"0x", false, 0}, IntCase{"$-1", false, 0}, IntCase{"$$1", false, 0}));

// Only ASCII digits count: full-width digits and a trailing no-break space are refused like any
// stray character, and out keeps its 7.
TEST(ParseInt32, NonAsciiTextIsRefused) {
    int32_t out = 7;
    EXPECT_FALSE(ParseInt32(QStringView(u"１２"), out)); // full-width digits
    EXPECT_FALSE(ParseInt32(QStringView(u"12\u00a0"), out));
    EXPECT_EQ(out, 7);
}

// One row of the floating-point table: the separator is the only decimal mark the row accepts, so
// the same text may convert under one separator and be refused under the other.
struct FloatCase {
    const char* text;
    char separator;
    bool ok;
    double value;
};

class ParseDoubleTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(ParseDoubleTest, ConvertsWithTheGivenSeparator) {
    const FloatCase& c = GetParam();
    // 42.0 marks a target left untouched by a refused text.
    double out = 42.0;
    ASSERT_EQ(ParseDouble(std::string_view(c.text), out, c.separator), c.ok)
        << c.text << " with '" << c.separator << "'";
    EXPECT_DOUBLE_EQ(out, c.ok ? c.value : 42.0);
}

// Unlike the integers, spaces are skipped on both sides. Exponents are read under either
// separator. An underflow such as "1e-400" gives 0, while an overflow such as "1e400" is refused.
// Infinity, NaN, hexadecimal and digit grouping are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseDoubleTest,
    ::testing::Values(
        FloatCase{"1", '.', true, 1.0}, FloatCase{"1.00", '.', true, 1.0},
        FloatCase{"1,00", ',', true, 1.0}, FloatCase{"0.12", '.', true, 0.12},
        FloatCase{"-0,5", ',', true, -0.5}, FloatCase{"+2.5", '.', true, 2.5},
        FloatCase{"  3.25  ", '.', true, 3.25}, FloatCase{"\t7\t", ',', true, 7.0},
        FloatCase{".5", '.', true, 0.5}, FloatCase{"5.", '.', true, 5.0},
        FloatCase{"4.29497E+09", '.', true, 4.29497e9},
        FloatCase{"4,29497E+09", ',', true, 4.29497e9}, FloatCase{"1e-3", '.', true, 0.001},
        FloatCase{"2E5", ',', true, 2e5}, FloatCase{"1e-400", '.', true, 0.0},
        FloatCase{"-999999", '.', true, -999999.0},
        // the other machine's separator is refused, as the platform did
        FloatCase{"1.5", ',', false, 0}, FloatCase{"1,5", '.', false, 0},
        FloatCase{"", '.', false, 0}, FloatCase{"  ", '.', false, 0},
        FloatCase{".", '.', false, 0}, FloatCase{"-", '.', false, 0},
        FloatCase{"1.2.3", '.', false, 0}, FloatCase{"1e", '.', false, 0},
        FloatCase{"1e+", '.', false, 0}, FloatCase{"e5", '.', false, 0},
        FloatCase{"inf", '.', false, 0}, FloatCase{"nan", '.', false, 0},
        FloatCase{"0x10", '.', false, 0}, FloatCase{"1 000", '.', false, 0},
        FloatCase{"1,000.5", '.', false, 0}, FloatCase{"1e400", '.', false, 0},
        FloatCase{"- 1", '.', false, 0}, FloatCase{"1 e5", '.', false, 0}));

// ParseFloat refuses what lies beyond float's range in either sign instead of giving infinity, and
// leaves out at 1.5f; 3e38 still lies under the float maximum of about 3.4e38 and converts.
TEST(ParseFloat, RefusesNumbersBeyondTheFloatRange) {
    float out = 1.5f;
    EXPECT_FALSE(ParseFloat(QStringView(u"1e39"), out, '.'));
    EXPECT_FALSE(ParseFloat(QStringView(u"-4e38"), out, '.'));
    EXPECT_EQ(out, 1.5f);
    ASSERT_TRUE(ParseFloat(QStringView(u"3e38"), out, '.'));
    EXPECT_FLOAT_EQ(out, 3e38f);
    ASSERT_TRUE(ParseFloat(QStringView(u"0,37"), out, ','));
    // Exact equality: the text must come out as the float nearest 0.37, the same float the literal
    // names.
    EXPECT_EQ(out, 0.37f);
}

} // namespace
