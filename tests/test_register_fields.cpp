// SPDX-License-Identifier: GPL-3.0-or-later
// The editors' checks of a register's fields, the factor fields, and the
// general number notation the factor fields are written back in.
#include "numbers/number_format.h"
#include "registers/register_fields.h"

#include <QString>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// ---- General notation -------------------------------------------------------

struct GeneralCase {
    // The number to write, the least count of exponent digits to pad to, the decimal separator and
    // the exact text expected back.
    double value;
    int exponentDigits;
    char separator;
    const char* text;
};

class GeneralNotation : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(GeneralNotation, Writes) {
    const GeneralCase& c = GetParam();
    // The value is streamed after the check so that a failing row names its input.
    EXPECT_EQ(FormatGeneralNumber(c.value, c.exponentDigits, c.separator), c.text) << c.value;
}

// Six significant digits are kept and trailing zeros dropped, so 1234.5678 becomes 1234.57 and
// 0.123456789 becomes 0.123457. 0.1f widened to double, about 0.10000000149, rounds back to 0.1.
// Negative zero loses its sign. Values from 0.00001 up stay fixed; 0.0000015 switches to an
// exponent padded to the digits asked for, E-6 with 0 and E-06 with 2. 999999.7 rounds to 1000000,
// seven integer digits, so it is written as 1E+06.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralNotation,
    ::testing::Values(
        GeneralCase{1.0, 0, '.', "1"}, GeneralCase{1.0, 3, '.', "1"},
        GeneralCase{0.5, 0, '.', "0.5"}, GeneralCase{0.5, 0, ',', "0,5"},
        GeneralCase{-12.25, 2, '.', "-12.25"}, GeneralCase{0.0, 2, '.', "0"},
        GeneralCase{-0.0, 0, '.', "0"}, GeneralCase{100.0, 0, '.', "100"},
        GeneralCase{999999.0, 0, '.', "999999"}, GeneralCase{-999999.0, 0, '.', "-999999"},
        GeneralCase{1234.5678, 0, '.', "1234.57"}, GeneralCase{0.123456789, 0, '.', "0.123457"},
        GeneralCase{static_cast<double>(0.1f), 0, '.', "0.1"},
        GeneralCase{0.00001, 0, '.', "0.00001"}, GeneralCase{0.000123, 4, ',', "0,000123"},
        // below 0.00001: exponent, with at least as many digits as asked for
        GeneralCase{0.0000015, 0, '.', "1.5E-6"}, GeneralCase{0.0000015, 2, '.', "1.5E-06"},
        GeneralCase{-0.0000015, 4, ',', "-1,5E-0006"}, GeneralCase{1e-30, 1, '.', "1E-30"},
        // more than 6 integer digits
        GeneralCase{1234567.0, 0, '.', "1.23457E+6"}, GeneralCase{999999.7, 2, '.', "1E+06"},
        GeneralCase{std::numeric_limits<double>::quiet_NaN(), 0, '.', "NaN"}));

// ---- Factor and offset fields -----------------------------------------------

using Result = ScalingFieldReading::Result;

// One typed factor or offset text, the locale's separator, the expected outcome and, for a stored
// or clamped outcome, the float kept and the text shown back in the field.
struct ScalingCase {
    const char* text;
    char separator;
    Result result;
    float value; // when stored or clamped
    const char* shown;
};

class ScalingText : public ::testing::TestWithParam<ScalingCase> {};

TEST_P(ScalingText, ReadsOrRefuses) {
    const ScalingCase& c = GetParam();
    // The bounds are MaxScalingValue and MinScalingValue; the clamped rows show them as 999999 and
    // -999999.
    const ScalingFieldReading r = ReadScalingText(QString::fromUtf8(c.text), 2, MaxScalingValue,
                                                  MinScalingValue, c.separator);
    // ASSERT rather than EXPECT: a wrong outcome ends the case before Value and Text are compared,
    // since they mean nothing for a refusal.
    ASSERT_EQ(r.What, c.result) << c.text << " with '" << c.separator << "'";
    // Empty and NotNumber readings carry no value, so the placeholder 0.0f and the empty shown
    // text of those rows are never checked.
    if (c.result == Result::Stored || c.result == Result::Clamped) {
        EXPECT_FLOAT_EQ(r.Value, c.value);
        EXPECT_EQ(r.Text, QString::fromUtf8(c.shown));
    }
}

// Either separator is read as the decimal point, so "1.000" under ',' is 1, not a thousand, and
// "1,5e3" under '.' is 1500. The text shown back uses the locale's separator and general notation,
// so 0.0000015 returns as 1.5E-06. 1234567 and -1e9 lie outside the bounds and clamp, but 1e999
// overflows and is refused. An empty field is Empty while a lone blank is NotNumber, and two
// separators in one text are refused whichever they are.
INSTANTIATE_TEST_SUITE_P(Cases, ScalingText,
                         ::testing::Values(
                             // either separator is taken in either locale
                             ScalingCase{"0,5", '.', Result::Stored, 0.5f, "0.5"},
                             ScalingCase{"0.5", '.', Result::Stored, 0.5f, "0.5"},
                             ScalingCase{"0,5", ',', Result::Stored, 0.5f, "0,5"},
                             ScalingCase{"0.5", ',', Result::Stored, 0.5f, "0,5"},
                             ScalingCase{" -2.50 ", '.', Result::Stored, -2.5f, "-2.5"},
                             ScalingCase{"1.000", ',', Result::Stored, 1.0f, "1"},
                             ScalingCase{"1,5e3", '.', Result::Stored, 1500.0f, "1500"},
                             ScalingCase{"0.0000015", '.', Result::Stored, 0.0000015f, "1.5E-06"},
                             ScalingCase{"999999", '.', Result::Stored, 999999.0f, "999999"},
                             ScalingCase{"1234567", '.', Result::Clamped, 999999.0f, "999999"},
                             ScalingCase{"-1e9", ',', Result::Clamped, -999999.0f, "-999999"},
                             ScalingCase{"", '.', Result::Empty, 0.0f, ""},
                             ScalingCase{" ", '.', Result::NotNumber, 0.0f, ""},
                             ScalingCase{"abc", '.', Result::NotNumber, 0.0f, ""},
                             ScalingCase{"1.2.3", '.', Result::NotNumber, 0.0f, ""},
                             ScalingCase{"1,2.3", ',', Result::NotNumber, 0.0f, ""},
                             ScalingCase{"1e999", '.', Result::NotNumber, 0.0f, ""}));

// ---- The checks -------------------------------------------------------------

RegisterFieldInput ValidInput() {
    // Every field here passes the checks, so each case changes one or two of them to reach a given
    // refusal.
    RegisterFieldInput in;
    in.AddressText = "300";
    in.TimeoutText = "20";
    in.Slave = 12;
    in.ValTypeIndex = 4;
    in.ValTypeText = "REAL";
    // Register-kind index 1 is stored as RegType 4, which is what the field checks expect once the
    // list fields are stored.
    in.RegTypeIndex = 1;
    in.ByteOrderIndex = 1;
    in.RegsOrderIndex = 1;
    in.Name = "Pump";
    in.Unit = "m3/h";
    // DecpIndex 2 and Scaling true come back as Decp 2 and ScalingEnable 1 once the whole input is
    // stored.
    in.DecpIndex = 2;
    in.Scaling = true;
    return in;
}

// A working copy that differs from ValidInput() in every field.
RegisterDefinition OldCopy() {
    // ByteOrder, RegsOrder, ValTypeText and ScalingEnable keep their defaults, which the checks
    // expect to read 0, 0, empty and 0 when those fields are not stored.
    RegisterDefinition reg;
    reg.Slave = 1;
    reg.Address = 7;
    reg.Timeout = 5;
    reg.ValType = 0;
    reg.RegType = 3;
    reg.Name = "Old";
    reg.Unit = "V";
    reg.Decp = 0;
    return reg;
}

// How far the reading got: which values are already stored.
enum class Stored { Nothing, Address, UpToLists, All };

// The name labels the generated test, change edits ValidInput() into the case's input, refusal is
// what StoreRegisterFields must return, and stored says how far writing got before it stopped.
struct CheckCase {
    const char* name;
    void (*change)(RegisterFieldInput&);
    FieldRefusal refusal;
    Stored stored;
};

class FieldChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(FieldChecks, StoreUntilTheFirstRefusal) {
    const CheckCase& c = GetParam();
    RegisterFieldInput in = ValidInput();
    c.change(in);
    // Starting from OldCopy(), whose fields all differ from the input, lets each expectation tell
    // a stored field from one left alone.
    RegisterDefinition reg = OldCopy();
    EXPECT_EQ(StoreRegisterFields(in, reg), c.refusal);

    // Fields are checked and stored in a fixed order: address, then timeout, then the list fields
    // (slave, value type, register kind, byte and register orders), then the name, then unit,
    // decimal point and scaling. A timeout refusal leaves only the address stored; a name refusal
    // leaves the list fields stored too.
    const bool address = c.stored != Stored::Nothing;
    const bool lists = c.stored == Stored::UpToLists || c.stored == Stored::All;
    const bool all = c.stored == Stored::All;
    // With AddressHexDigits set, the same text "300" is read in hexadecimal, 0x300 = 768.
    const int32_t expectedAddress = in.AddressHexDigits ? 0x300 : 300;
    EXPECT_EQ(reg.Address, address ? expectedAddress : 7);
    EXPECT_EQ(reg.Slave, lists ? 12 : 1);
    EXPECT_EQ(reg.ValType, lists ? 4 : 0);
    EXPECT_EQ(reg.ValTypeText, lists ? "REAL" : "");
    EXPECT_EQ(reg.RegType, lists ? 4 : 3);
    EXPECT_EQ(reg.ByteOrder, lists ? 1 : 0);
    EXPECT_EQ(reg.RegsOrder, lists ? 1 : 0);
    EXPECT_EQ(reg.Unit, all ? "m3/h" : "V");
    EXPECT_EQ(reg.Decp, all ? 2 : 0);
    EXPECT_EQ(reg.ScalingEnable, all ? 1 : 0);
    // The name is compared only when the name was not stored, because a stored name is padded;
    // that padded form is checked in NameIsStoredPaddedTo17AndTimeoutAsTyped.
    if (!all) {
        EXPECT_EQ(reg.Name, "Old");
    }
}

// "3OO" holds capital letter O and is refused just like an empty address. The timeout bound is
// inclusive at 1000, so 1001 is too long, while -5 passes. A 16-character name passes and 17 is
// too long; an empty name is refused but three blanks are accepted. The last lambda turns each
// case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldChecks,
    ::testing::Values(
        CheckCase{"Valid", [](RegisterFieldInput&) {}, FieldRefusal::None, Stored::All},
        CheckCase{"AddressNotNumber", [](RegisterFieldInput& in) { in.AddressText = "3OO"; },
                  FieldRefusal::AddressNotNumber, Stored::Nothing},
        CheckCase{"AddressEmpty", [](RegisterFieldInput& in) { in.AddressText = ""; },
                  FieldRefusal::AddressNotNumber, Stored::Nothing},
        CheckCase{"AddressHexDigits", [](RegisterFieldInput& in) { in.AddressHexDigits = true; },
                  FieldRefusal::None, Stored::All},
        // The address comes first, even when the name is bad too.
        CheckCase{"AddressBeforeName",
                  [](RegisterFieldInput& in) {
                      in.AddressText = "x";
                      in.Name = "";
                  },
                  FieldRefusal::AddressNotNumber, Stored::Nothing},
        CheckCase{"Timeout1000", [](RegisterFieldInput& in) { in.TimeoutText = "1000"; },
                  FieldRefusal::None, Stored::All},
        CheckCase{"Timeout1001", [](RegisterFieldInput& in) { in.TimeoutText = "1001"; },
                  FieldRefusal::TimeoutTooLong, Stored::Address},
        CheckCase{"TimeoutAbc", [](RegisterFieldInput& in) { in.TimeoutText = "abc"; },
                  FieldRefusal::TimeoutNotNumber, Stored::Address},
        CheckCase{"TimeoutMinus5", [](RegisterFieldInput& in) { in.TimeoutText = "-5"; },
                  FieldRefusal::None, Stored::All},
        CheckCase{"Name16", [](RegisterFieldInput& in) { in.Name = "abcdefghijklmnop"; },
                  FieldRefusal::None, Stored::All},
        CheckCase{"Name17", [](RegisterFieldInput& in) { in.Name = "abcdefghijklmnopq"; },
                  FieldRefusal::NameTooLong, Stored::UpToLists},
        CheckCase{"NameEmpty", [](RegisterFieldInput& in) { in.Name = ""; },
                  FieldRefusal::NameEmpty, Stored::UpToLists},
        CheckCase{"NameBlanks", [](RegisterFieldInput& in) { in.Name = "   "; }, FieldRefusal::None,
                  Stored::All}),
    [](const auto& info) { return std::string(info.param.name); });

// A stored name is padded with blanks to 17 characters, so "Pump" gains 13 and a 16-character name
// gains one; the timeout keeps the typed value, negative included.
TEST(FieldChecks, NameIsStoredPaddedTo17AndTimeoutAsTyped) {
    const struct {
        const char* typed;
        const char* stored;
    } names[] = {{"Pump", "Pump             "},
                 {"abcdefghijklmnop", "abcdefghijklmnop "},
                 {"   ", "                 "},
                 {"Ciśnienie", "Ciśnienie        "}};
    for (const auto& n : names) {
        RegisterFieldInput in = ValidInput();
        in.Name = QString::fromUtf8(n.typed);
        in.TimeoutText = "-5";
        RegisterDefinition reg = OldCopy();
        ASSERT_EQ(StoreRegisterFields(in, reg), FieldRefusal::None) << n.typed;
        EXPECT_EQ(reg.Name, n.stored);
        EXPECT_EQ(reg.Timeout, -5);
    }
}

// A list with nothing chosen gives index -1: the slave is stored as -1 itself, while a
// register-kind index of -1 leaves the copy's kind as it stood.
TEST(FieldChecks, ANoneChosenListIsStoredAsItStands) {
    RegisterFieldInput in = ValidInput();
    in.Slave = -1;        // the dialog's slave list with no item
    in.RegTypeIndex = -1; // no register kind chosen: the kind stays
    RegisterDefinition reg = OldCopy();
    // Set to 4 so the expectation below shows the kind was kept, not reset to OldCopy's 3.
    reg.RegType = 4;
    ASSERT_EQ(StoreRegisterFields(in, reg), FieldRefusal::None);
    EXPECT_EQ(reg.Slave, -1);
    EXPECT_EQ(reg.RegType, 4);
}

} // namespace
