// SPDX-License-Identifier: GPL-3.0-or-later
// Register list lines: building, reading back, the table rebuild and deletes.
#include "registers/register_lines.h"
#include "registers/register_table_rebuild.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// Builds a definition with only name, slave and address set; the other fields keep
// RegisterDefinition's defaults, which the built lines show as a WORD holding register with
// timeout 5, factor 1 and scaling off.
RegisterDefinition Register(const char* name, int slave, int address) {
    RegisterDefinition r;
    r.Name = name;
    r.Slave = slave;
    r.Address = address;
    return r;
}

// Fills the group's slots in order from the given texts; slots past the last text keep their
// default value.
RegisterLineGroup Lines(std::initializer_list<const char*> texts) {
    RegisterLineGroup group;
    size_t k = 0;
    for (const char* t : texts)
        group.at(k++) = QString::fromUtf8(t);
    return group;
}

TEST(BuildRegisterLines, LinesOfTheEditorPanelDefaults) {
    // The editor stores names padded to 17 characters; two blanks and the bracket follow the name.
    RegisterDefinition r = Register("Rejestr A        ", 1, 0); // padded by the editor
    r.ValTypeText = "WORD";
    const RegisterLineGroup expected = Lines(
        {"Rejestr A          [Slave:1, Adr:0]", "Slave nr: 1", "Adres: 0", "Val type: WORD",
         "Timeout: 5", "Reg type: HOLDING(0x03)", "Byte order: HI-LO", "Regs order: LO-HI",
         "Unit:  ", "Decimal point: 0", "Coef: 1", "Offset A: 0", "Offset B: 0", "Scaling: OFF"});
    EXPECT_EQ(BuildRegisterLines(r, '.'), expected);
    // 17 name characters, two blanks and the 16 characters of "[Slave:1, Adr:0]" make 35.
    EXPECT_EQ(expected[0].size(), 35);
}

TEST(BuildRegisterLines, EveryFieldInItsLine) {
    RegisterDefinition r = Register("Łódź", 247, -3);
    r.ValType = 4; // no ValTypeText: taken from the value type
    r.Timeout = 1000;
    r.RegType = 4;
    r.ByteOrder = 1;
    r.RegsOrder = 1;
    r.Unit = "°C ";
    r.Decp = 2;
    r.Coef = 0.123f;
    r.OffsetA = -1.5f;
    r.OffsetB = 1234567.0f;
    r.ScalingEnable = 1;
    // With Decp 2 the factors get two decimals in the ',' locale, 0.123 as 0,12 and -1.5 as -1,50.
    // OffsetB has seven integer digits and falls back to general notation with a two-digit
    // exponent. ValType 4 yields REAL and RegType 4 yields INPUT(0x04). Order value 1 reads LO-HI
    // for bytes but HI-LO for registers.
    const RegisterLineGroup expected =
        Lines({"Łódź               [Slave:247, Adr:-3]", "Slave nr: 247", "Adres: -3",
               "Val type: REAL", "Timeout: 1000", "Reg type: INPUT(0x04)", "Byte order: LO-HI",
               "Regs order: HI-LO", "Unit: °C ", "Decimal point: 2", "Coef: 0,12",
               "Offset A: -1,50", "Offset B: 1,23457E+06", "Scaling: ON"});
    EXPECT_EQ(BuildRegisterLines(r, ','), expected);
}

TEST(BuildRegisterLines, RootLineColumns) {
    // The bracket starts at character 19 whatever the slave's digit count: an unpadded "Pump" gets
    // 15 blanks, and a one-character name gets 18 before the bracket.
    EXPECT_EQ(BuildRegisterLines(Register("Pump", 12, 300), '.')[0],
              "Pump" + QString(15, ' ') + "[Slave:12, Adr:300]");
    EXPECT_EQ(BuildRegisterLines(Register("Temp", 1, 100), '.')[0],
              "Temp" + QString(13, ' ') + "  [Slave:1, Adr:100]");
    // 16 characters: one blank of padding before the two
    EXPECT_EQ(BuildRegisterLines(Register("ABCDEFGHIJKLMNOP", 1, 0), '.')[0],
              "ABCDEFGHIJKLMNOP   [Slave:1, Adr:0]");
    EXPECT_EQ(BuildRegisterLines(Register("X", 1, 0), '.')[0],
              "X" + QString(16, ' ') + "  [Slave:1, Adr:0]");
}

// Name read back from a root line: 16, 17 or 18 characters by slave digits.
struct NameCase {
    // The name built into the root line, the slave whose digit count decides the read-back length,
    // and the name expected back.
    const char* name;
    int slave;
    const char* readBack;
};

class NameReadBackTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameReadBackTest, LengthFollowsTheSlaveDigits) {
    const NameCase& c = GetParam();
    const RegisterLineGroup lines = BuildRegisterLines(Register(c.name, c.slave, 7), '.');
    RegisterDefinition read;
    ASSERT_TRUE(ParseRegisterLines(lines, read, '.'));
    EXPECT_EQ(read.Name, c.readBack);
    EXPECT_EQ(read.Slave, c.slave);
    // and the name read back builds the same root line again
    EXPECT_EQ(BuildRegisterLines(read, '.')[0], lines[0]);
}

// Slaves 1, 42 and 123 give 16, 17 and 18 characters back for the same "Temp", the extra ones
// being blanks; a 16-character name read with slave 9 comes back exactly.
INSTANTIATE_TEST_SUITE_P(Cases, NameReadBackTest,
                         ::testing::Values(NameCase{"Temp", 1, "Temp            "},
                                           NameCase{"Temp", 42, "Temp             "},
                                           NameCase{"Temp", 123, "Temp              "},
                                           NameCase{"ABCDEFGHIJKLMNOP", 9, "ABCDEFGHIJKLMNOP"},
                                           NameCase{"ABCDEFGHIJKLMNOP", 10, "ABCDEFGHIJKLMNOP "},
                                           NameCase{"ABCDEFGHIJKLMNOP", 246, "ABCDEFGHIJKLMNOP  "},
                                           NameCase{"Rejestr A", 1, "Rejestr A       "},
                                           NameCase{"Zużycie ąę", 99, "Zużycie ąę       "}));

// An empty line and a bare "Name: " both give an empty name.
TEST(NameFromRootLine, OddRootLines) {
    EXPECT_EQ(NameFromRootLine(""), "");
    EXPECT_EQ(NameFromRootLine("Name: "), "");                              // a missing Name key
    EXPECT_EQ(NameFromRootLine("Short name        [Slave:5]"), "Short na"); // p is the colon
    // Forty characters with no colon and no bracket give nothing back, not a cut of the text.
    EXPECT_EQ(NameFromRootLine(QString(40, 'z')), "");
}

// The target starts with runtime values and a ValTypeText that the read must leave as they are.
TEST(ParseRegisterLines, ReadsEveryFieldAndLeavesRuntimeAlone) {
    RegisterDefinition target;
    target.RawData = {1, 2, 3, 4};
    target.TimeoutCount = 9;
    target.Value = 12.5f;
    target.ValueText = "12.5";
    target.ValTypeText = "kept";
    const RegisterLineGroup lines =
        Lines({"Flow               [Slave:12, Adr:300]", "Slave nr: 12", "Adres: $12C",
               "Val type: DINT", "Timeout: -5", "Reg type: COILS(0x01)", "Byte order: LO-HI",
               "Regs order: HI-LO", "Unit: m3/h  ", "Decimal point: 3", "Coef: 2.500",
               "Offset A: -0.125", "Offset B: 1e3", "Scaling: yes"});
    // "$12C" is hexadecimal 300, DINT gives ValType 3 and two words, COILS(0x01) gives 1, "2.500"
    // reads as 2.5 whatever Decp says, and "1e3" reads as 1000.
    ASSERT_TRUE(ParseRegisterLines(lines, target, '.'));
    // Slave 12 has two digits, so the name comes back as "Flow" plus 13 blanks, 17 characters.
    EXPECT_EQ(target.Name, "Flow             ");
    EXPECT_EQ(target.Slave, 12);
    EXPECT_EQ(target.Address, 300);
    EXPECT_EQ(target.ValType, 3);
    EXPECT_EQ(target.WordCount, 2);
    EXPECT_EQ(target.Timeout, -5);
    EXPECT_EQ(target.RegType, 1);
    EXPECT_EQ(target.ByteOrder, 1);
    EXPECT_EQ(target.RegsOrder, 1);
    // The unit keeps its trailing blanks.
    EXPECT_EQ(target.Unit, "m3/h  ");
    EXPECT_EQ(target.Decp, 3);
    EXPECT_EQ(target.Coef, 2.5f);
    EXPECT_EQ(target.OffsetA, -0.125f);
    EXPECT_EQ(target.OffsetB, 1000.0f);
    EXPECT_EQ(target.ScalingEnable, 1);
    EXPECT_EQ(target.RawData, (std::array<uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(target.TimeoutCount, 9u);
    EXPECT_EQ(target.Value, 12.5f);
    EXPECT_EQ(target.ValueText, "12.5");
    EXPECT_EQ(target.ValTypeText, "kept");
}

// A line with a text the reader does not know leaves its field as it was; a
// known text always sets it, whatever the slot held.
struct TextLineCase {
    // The line index to replace, its new text, and the six field values expected in the slot
    // afterwards.
    int line;
    const char* text;
    int valType, wordCount, regType, byteOrder, regsOrder, scaling;
};

class TextLineTest : public ::testing::TestWithParam<TextLineCase> {};

TEST_P(TextLineTest, SetsOrKeepsTheField) {
    const TextLineCase& c = GetParam();
    // The slot starts with non-default values, so a field the read keeps can be told from one it
    // resets.
    RegisterDefinition slot;
    slot.ValType = 3;
    slot.WordCount = 2;
    slot.RegType = 4;
    slot.ByteOrder = 1;
    slot.RegsOrder = 1;
    slot.ScalingEnable = 1;
    // The source carries the same values, so every line except the edited one agrees with the
    // slot.
    RegisterDefinition source = Register("R", 1, 0);
    source.ValType = 3;
    source.RegType = 4;
    source.ByteOrder = 1;
    source.RegsOrder = 1;
    source.ScalingEnable = 1;
    RegisterLineGroup lines = BuildRegisterLines(source, '.');
    lines.at(static_cast<size_t>(c.line)) = QString::fromLatin1(c.text);
    ASSERT_TRUE(ParseRegisterLines(lines, slot, '.'));
    EXPECT_EQ(slot.ValType, c.valType);
    EXPECT_EQ(slot.WordCount, c.wordCount);
    EXPECT_EQ(slot.RegType, c.regType);
    EXPECT_EQ(slot.ByteOrder, c.byteOrder);
    EXPECT_EQ(slot.RegsOrder, c.regsOrder);
    EXPECT_EQ(slot.ScalingEnable, c.scaling);
}

// Text matching is exact: lowercase "word", an empty value and "HOLDING" without its code are
// unknown and keep the field. "INT" sets ValType 2 with one word, and "INPUTS(0x02)" sets RegType
// 2. "Scaling: OFF" clears scaling, while "off" and an empty value keep it.
INSTANTIATE_TEST_SUITE_P(Cases, TextLineTest,
                         ::testing::Values(TextLineCase{3, "Val type: FOO", 3, 2, 4, 1, 1, 1},
                                           TextLineCase{3, "Val type: word", 3, 2, 4, 1, 1, 1},
                                           TextLineCase{3, "Val type: ", 3, 2, 4, 1, 1, 1},
                                           TextLineCase{3, "Val type: INT", 2, 1, 4, 1, 1, 1},
                                           TextLineCase{5, "Reg type: EMPTY", 3, 2, 4, 1, 1, 1},
                                           TextLineCase{5, "Reg type: HOLDING", 3, 2, 4, 1, 1, 1},
                                           TextLineCase{5, "Reg type: INPUTS(0x02)", 3, 2, 2, 1, 1,
                                                        1},
                                           TextLineCase{6, "Byte order: XX", 3, 2, 4, 1, 1, 1},
                                           TextLineCase{6, "Byte order: HI-LO", 3, 2, 4, 0, 1, 1},
                                           TextLineCase{7, "Regs order: ", 3, 2, 4, 1, 1, 1},
                                           TextLineCase{7, "Regs order: LO-HI", 3, 2, 4, 1, 0, 1},
                                           TextLineCase{13, "Scaling: OFF", 3, 2, 4, 1, 1, 0},
                                           TextLineCase{13, "Scaling: off", 3, 2, 4, 1, 1, 1},
                                           TextLineCase{13, "Scaling: ", 3, 2, 4, 1, 1, 1}));

// Factor lines carry the separator of the machine that wrote them.
TEST(ParseRegisterLines, FactorLinesInBothSeparators) {
    // Coef 0.123 is written with Decp's two decimals, so it reads back as 0.12; OffsetA 0.37
    // survives as 0.37.
    RegisterDefinition r = Register("F", 1, 0);
    r.Decp = 2;
    r.Coef = 0.123f;
    r.OffsetA = 0.37f;
    for (const char sep : {'.', ','}) {
        const RegisterLineGroup lines = BuildRegisterLines(r, sep);
        EXPECT_EQ(lines[10], QStringLiteral("Coef: 0") + QLatin1Char(sep) + QStringLiteral("12"));
        RegisterDefinition read;
        ASSERT_TRUE(ParseRegisterLines(lines, read, sep));
        EXPECT_EQ(read.Coef, 0.12f);
        EXPECT_EQ(read.OffsetA, 0.37f);

        // Unlike ReadScalingText, the line reader takes only the separator it is given. The other
        // separator therefore fails on the Coef line, index 10, before Offset A is reached.
        const char other = sep == '.' ? ',' : '.';
        RegisterDefinition untouched;
        RegisterLineError error;
        // The last argument is the register's index, and it is passed into the error unchanged.
        EXPECT_FALSE(ParseRegisterLines(lines, untouched, other, &error, 4));
        EXPECT_EQ(error.Line, 10);
        EXPECT_EQ(error.Register, 4);
        EXPECT_EQ(error.What, RegisterLineError::Kind::NotFloat);
        // "Register A" and 1.0 are the defaults of a fresh definition; seeing them shows the
        // failed read wrote nothing.
        EXPECT_EQ(untouched.Name, "Register A") << "a failed read changes nothing";
        EXPECT_EQ(untouched.Coef, 1.0f);
    }
}

// Which numeric line stops the read, and how the error names it.
struct BadLineCase {
    // The line index to replace, its text, the value part the error should quote and the kind of
    // number that was expected.
    int line;
    const char* text;
    const char* value;
    RegisterLineError::Kind kind;
};

class BadLineTest : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(BadLineTest, NamesRegisterAndLine) {
    const BadLineCase& c = GetParam();
    // Built with default fields, so each row breaks exactly one line.
    RegisterLineGroup lines = BuildRegisterLines(Register("Pompa 3", 12, 300), '.');
    lines.at(static_cast<size_t>(c.line)) = QString::fromLatin1(c.text);
    RegisterDefinition target;
    RegisterLineError error;
    // Register index 1 is shown to the user counting from one, as "Rejestr 2" in the message.
    EXPECT_FALSE(ParseRegisterLines(lines, target, '.', &error, 1));
    EXPECT_EQ(error.Line, c.line);
    EXPECT_EQ(error.What, c.kind);
    EXPECT_EQ(error.Name, "Pompa 3");
    EXPECT_EQ(error.Value, QString::fromLatin1(c.value));
    const QString message = error.Message();
    EXPECT_TRUE(message.contains("Rejestr 2")) << message.toStdString();
    EXPECT_TRUE(message.contains("Pompa 3")) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromLatin1(c.text))) << message.toStdString();
}

// The quoted value is the text after the key: an empty slave and a "Timeout" line with no colon
// both quote an empty value. "1.5" is no integer for the decimal point, and "1,5" fails under '.'.
// 1e99 lies outside float range, so it too is NotFloat.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLineTest,
    ::testing::Values(
        BadLineCase{1, "Slave nr: ", "", RegisterLineError::Kind::NotInteger},
        BadLineCase{2, "Adres: 12a", "12a", RegisterLineError::Kind::NotInteger},
        BadLineCase{4, "Timeout", "", RegisterLineError::Kind::NotInteger},
        BadLineCase{9, "Decimal point: 1.5", "1.5", RegisterLineError::Kind::NotInteger},
        BadLineCase{10, "Coef: 1,5", "1,5", RegisterLineError::Kind::NotFloat},
        BadLineCase{11, "Offset A: x", "x", RegisterLineError::Kind::NotFloat},
        BadLineCase{12, "Offset B: 1e99", "1e99", RegisterLineError::Kind::NotFloat}));

// A bad line names its register as the list shows it, whatever the root line
// of a hand-edited file looks like.
struct ShownNameCase {
    // A root line as a user might have typed it, and the register label the message must begin
    // with.
    const char* rootLine;
    const char* polish; // the start of the message
};

class BadLineOfAHandEditedRoot : public ::testing::TestWithParam<ShownNameCase> {};

TEST_P(BadLineOfAHandEditedRoot, NamesTheRegisterAsListed) {
    RegisterLineGroup lines = BuildRegisterLines(Register("x", 1, 0), '.');
    lines[0] = QString::fromUtf8(GetParam().rootLine);
    // "20 ms" carries a unit, so the Timeout line fails and produces the message under test.
    lines[4] = "Timeout: 20 ms";
    RegisterDefinition target;
    RegisterLineError error;
    ASSERT_FALSE(ParseRegisterLines(lines, target, '.', &error, 1));
    EXPECT_EQ(error.Message(), QString::fromUtf8(GetParam().polish) +
                                   ", wiersz \"Timeout: 20 ms\": '20 ms' nie jest poprawną "
                                   "liczbą całkowitą.");
}

// The label trims blanks, drops the bracketed tail, and keeps the whole typed name even past 16
// characters. With no usable name only "Rejestr 2" remains, with no parentheses.
INSTANTIATE_TEST_SUITE_P(
    RootLines, BadLineOfAHandEditedRoot,
    ::testing::Values(ShownNameCase{"R101", "Rejestr 2 (R101)"},
                      ShownNameCase{"  R101  ", "Rejestr 2 (R101)"},
                      ShownNameCase{"R101 [Slave:1, Adr:101]", "Rejestr 2 (R101)"},
                      ShownNameCase{"Pompa obiegowa     [Slave:3, Adr:11]",
                                    "Rejestr 2 (Pompa obiegowa)"},
                      ShownNameCase{"Nazwa dłuższa niż 16  [Slave:100, Adr:7]",
                                    "Rejestr 2 (Nazwa dłuższa niż 16)"},
                      ShownNameCase{"Name: ", "Rejestr 2"}, ShownNameCase{"", "Rejestr 2"}));

// --- register list and table ----------------------------------------------

RegisterList ListOf(std::initializer_list<RegisterDefinition> regs) {
    // Appends each register's lines built with '.'; a failed Append, as on a full list, shows up
    // as a test failure.
    RegisterList list;
    for (const RegisterDefinition& r : regs)
        EXPECT_TRUE(list.Append(BuildRegisterLines(r, '.')));
    return list;
}

// Each register takes 14 lines, so any line index maps down to the multiple of 14 that starts its
// group, 27 to 14. -1, meaning no selection, stays -1.
TEST(RegisterRootIndex, AnyLineGivesItsRoot) {
    EXPECT_EQ(RegisterRootIndex(0), 0);
    EXPECT_EQ(RegisterRootIndex(13), 0);
    EXPECT_EQ(RegisterRootIndex(14), 14);
    EXPECT_EQ(RegisterRootIndex(27), 14);
    EXPECT_EQ(RegisterRootIndex(28), 28);
    EXPECT_EQ(RegisterRootIndex(-1), -1);
}

TEST(RegisterList, AbsoluteLinesAndCapacity) {
    RegisterList list = ListOf({Register("A", 1, 0), Register("B", 2, 5)});
    EXPECT_EQ(list.LineCount(), 28);
    // Line takes either an absolute index or a register and a line within it, so 14 + 2 and (1, 2)
    // name the same Adres line.
    EXPECT_EQ(list.Line(14 + 2), "Adres: 5");
    EXPECT_EQ(list.Line(1, 2), "Adres: 5");
    EXPECT_TRUE(list.Replace(14, BuildRegisterLines(Register("C", 3, 6), '.')));
    EXPECT_EQ(list.Line(15), "Slave nr: 3");
    EXPECT_FALSE(list.Replace(15, list.Group(0))) << "only a root index names a register";
    // 28 is one past the last line of a two-register list.
    EXPECT_FALSE(list.Replace(28, list.Group(0)));

    // The list holds 36 registers; the Append after that fails and the count does not move.
    while (!list.IsFull())
        ASSERT_TRUE(list.Append(list.Group(0)));
    EXPECT_EQ(list.RegisterCount(), 36);
    EXPECT_FALSE(list.Append(list.Group(0)));
    EXPECT_EQ(list.RegisterCount(), 36);
}

// Slot 0 carries runtime values and slot 3 lies beyond the three-register list; both must come
// through the rebuild unchanged.
TEST(RebuildRegisterTable, FillsSlotsInListOrderAndKeepsRuntimeFields) {
    RegisterTable table;
    table.Registers[0].Value = 30.0f;
    table.Registers[0].ValueText = "30.0";
    table.Registers[0].TimeoutCount = 2;
    table.Registers[3].Name = "beyond the list";
    RegisterDefinition dint = Register("B", 2, 10);
    dint.ValType = 3;
    const RegisterList list = ListOf({Register("A", 1, 0), dint, Register("C", 3, 20)});

    const RebuildResult result = RebuildRegisterTable(list, table, '.');
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(result.Count, 3);
    EXPECT_EQ(table.Count, 3);
    // "A" with a one-digit slave reads back from the root line as 16 characters.
    EXPECT_EQ(table.Registers[0].Name, "A               ");
    EXPECT_EQ(table.Registers[1].Slave, 2);
    // The DINT register gets two words from its value type.
    EXPECT_EQ(table.Registers[1].WordCount, 2);
    EXPECT_EQ(table.Registers[2].Address, 20);
    EXPECT_EQ(table.Registers[0].Value, 30.0f);
    EXPECT_EQ(table.Registers[0].ValueText, "30.0");
    EXPECT_EQ(table.Registers[0].TimeoutCount, 2u);
    EXPECT_EQ(table.Registers[3].Name, "beyond the list");
}

// A hand-edited line whose text the reader does not know keeps that field of
// the slot, also when the slot held another register before: a list loaded
// over a REAL register reads its unknown "Val type:" as REAL, two words.
struct UnknownTextCase {
    // A label for the test name, the line index to edit and the unknown text put there.
    const char* name;
    int line;
    const char* text;
};

class RebuildUnknownText : public ::testing::TestWithParam<UnknownTextCase> {};

TEST_P(RebuildUnknownText, KeepsTheFieldTheSlotHeld) {
    // The first rebuild leaves a REAL input register with both orders set to 1 in slot 1, the slot
    // the edited register reuses.
    RegisterDefinition before = Register("Przepływ", 7, 300);
    before.ValType = static_cast<int32_t>(ValueType::Real);
    before.RegType = 4;
    before.ByteOrder = 1;
    before.RegsOrder = 1;
    RegisterTable table;
    ASSERT_TRUE(RebuildRegisterTable(ListOf({Register("A", 1, 0), before}), table, '.').Ok());
    ASSERT_EQ(table.Registers[1].WordCount, 2);

    // Another list: its second register, a WORD of slave 2, has one line edited by hand.
    RegisterList list = ListOf({Register("A", 1, 0), Register("Temp", 2, 10)});
    RegisterLineGroup edited = list.Group(1);
    edited.at(static_cast<size_t>(GetParam().line)) = QString::fromUtf8(GetParam().text);
    // RegisterLineCount is the root index of the second register, so Replace accepts it.
    ASSERT_TRUE(list.Replace(RegisterLineCount, edited));
    ASSERT_TRUE(RebuildRegisterTable(list, table, '.').Ok());

    const RegisterDefinition& slot = table.Registers[1];
    EXPECT_EQ(slot.Name.substr(0, 4), "Temp");
    EXPECT_EQ(slot.Slave, 2);
    EXPECT_EQ(slot.Address, 10);
    // Only the edited line's field comes from the earlier REAL; every other field takes the WORD
    // holding-register defaults, RegType 3 and both orders 0.
    const bool valType = GetParam().line == 3, regType = GetParam().line == 5;
    const bool byteOrder = GetParam().line == 6, regsOrder = GetParam().line == 7;
    EXPECT_EQ(slot.ValType, valType ? before.ValType : int32_t(ValueType::Word));
    EXPECT_EQ(slot.WordCount, valType ? 2 : 1) << "a REAL stays two words, not a single WORD";
    EXPECT_EQ(slot.RegType, regType ? 4 : 3);
    EXPECT_EQ(slot.ByteOrder, byteOrder ? 1 : 0);
    EXPECT_EQ(slot.RegsOrder, regsOrder ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, RebuildUnknownText,
                         ::testing::Values(UnknownTextCase{"ValType", 3, "Val type: FLOAT"},
                                           UnknownTextCase{"RegType", 5, "Reg type: HOLDING"},
                                           UnknownTextCase{"ByteOrder", 6, "Byte order: 1-0"},
                                           UnknownTextCase{"RegsOrder", 7, "Regs order: odwrotna"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A register with a line that does not convert costs only itself: it keeps
// its slot, marked not polled, and the registers after it keep theirs.
struct BadLineRebuildCase {
    // A label for the test name and the indexes of the registers whose Timeout line is broken.
    const char* name;
    std::vector<int> bad; // which of four registers get a bad "Timeout:" line
};

class RebuildWithBadLines : public ::testing::TestWithParam<BadLineRebuildCase> {};

TEST_P(RebuildWithBadLines, MarksOnlyTheBadRegistersAndKeepsEverySlotInPlace) {
    const std::vector<int>& bad = GetParam().bad;
    RegisterTable table;
    // Every slot starts as if filled by an earlier list with runtime values, so the checks can see
    // which values were cleared.
    for (auto& slot : table.Registers) { // what the slots held for an earlier list
        slot.Name = "old";
        slot.Slave = 99;
        slot.ValueText = "12.5";
        slot.Value = 12.5f;
        slot.TimeoutCount = 3;
        slot.LateReplyMs = 40;
    }
    RegisterList list = ListOf(
        {Register("A", 1, 0), Register("B", 2, 10), Register("C", 3, 20), Register("D", 4, 30)});
    for (int k : bad) {
        RegisterLineGroup lines = list.Group(k);
        // "5ms" is not an integer, so this register fails to convert.
        lines[4] = "Timeout: 5ms";
        // A register's root line sits at 14 times its index.
        ASSERT_TRUE(list.Replace(14 * k, lines));
    }
    // A copy kept to show that the rebuild leaves the list itself unchanged.
    const RegisterList before = list;

    const RebuildResult result = RebuildRegisterTable(list, table, '.');
    EXPECT_EQ(result.Count, 4);
    EXPECT_EQ(table.Count, 4) << "a bad register is counted, so later ones keep their slots";
    // NotPolled counts each bad register, while Error names only the first one.
    EXPECT_EQ(result.NotPolled, int(bad.size()));
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Error->Register, bad.front()) << "the first bad line is named";
    EXPECT_EQ(result.Error->Line, 4);
    EXPECT_EQ(result.Error->LineText, "Timeout: 5ms");
    EXPECT_TRUE(result.Message().startsWith(result.Error->Message()));
    // The full message carries more than the first error's own text.
    EXPECT_TRUE(result.Message().contains("pozostałe są")) << result.Message().toStdString();
    EXPECT_EQ(list, before) << "the list keeps every line for the user to mend";

    const char* names[] = {"A", "B", "C", "D"};
    for (int k = 0; k < 4; ++k) {
        const RegisterDefinition& r = table.Registers[size_t(k)];
        const bool isBad = std::find(bad.begin(), bad.end(), k) != bad.end();
        EXPECT_EQ(r.NotPolled, isBad) << k;
        // The name is still taken from the root line, bad register or not, padded to 16 for a
        // one-digit slave.
        EXPECT_EQ(r.Name, std::string(names[k]) + std::string(15, ' ')) << k;
        if (isBad) {
            // Nothing read for the former definition may pass for its value.
            EXPECT_TRUE(r.ValueText.empty()) << k;
            EXPECT_EQ(r.Value, 0.0f) << k;
            EXPECT_EQ(r.TimeoutCount, 0u) << k;
            EXPECT_EQ(r.LateReplyMs, 0u) << k;
        } else {
            // A good register gets its own definition and keeps the runtime values the slot held.
            EXPECT_EQ(r.Slave, k + 1) << k;
            EXPECT_EQ(r.Address, 10 * k) << k;
            EXPECT_EQ(r.ValueText, "12.5") << k << ": a good register keeps its runtime fields";
        }
    }
    EXPECT_EQ(table.Registers[4].Name, "old") << "slots beyond the list are not touched";

    // Mended, every register is polled again with its own definition.
    const RegisterList mended = ListOf(
        {Register("A", 1, 0), Register("B", 2, 10), Register("C", 3, 20), Register("D", 4, 30)});
    // A rebuild from a mended list clears NotPolled and stores each register's own definition.
    ASSERT_TRUE(RebuildRegisterTable(mended, table, '.').Ok());
    for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(table.Registers[size_t(k)].NotPolled) << k;
        EXPECT_EQ(table.Registers[size_t(k)].Slave, k + 1) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, RebuildWithBadLines,
                         ::testing::Values(BadLineRebuildCase{"First", {0}},
                                           BadLineRebuildCase{"Middle", {1}},
                                           BadLineRebuildCase{"Last", {3}},
                                           BadLineRebuildCase{"TwoApart", {1, 3}},
                                           BadLineRebuildCase{"All", {0, 1, 2, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A full list of 36 registers fills the table through slot 35, and the last slot holds slave 36.
TEST(RebuildRegisterTable, NeverFillsMoreThanTheTable) {
    RegisterTable table;
    RegisterList list;
    for (int i = 0; i < RegisterList::Capacity; ++i)
        list.Append(BuildRegisterLines(Register("R", i + 1, i), '.'));
    const RebuildResult result = RebuildRegisterTable(list, table, '.');
    EXPECT_EQ(result.Count, 36);
    EXPECT_EQ(table.Registers[35].Slave, 36);
}

TEST(DeleteSelectedRegister, RemovesTheOwnerOfAnyLine) {
    RegisterTable table;
    RegisterList list = ListOf({Register("A", 1, 0), Register("B", 2, 0), Register("C", 3, 0)});
    RebuildRegisterTable(list, table, '.');

    // Index 5 is a child line of the first register, so its owner A is removed and the table is
    // rebuilt from the rest.
    const auto result = DeleteSelectedRegister(list, 5, table, '.'); // a child line of A
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->Count, 2);
    EXPECT_EQ(table.Count, 2);
    EXPECT_EQ(list.RegisterCount(), 2);
    EXPECT_EQ(table.Registers[0].Slave, 2) << "the former second register is now first";
    EXPECT_EQ(table.Registers[1].Slave, 3);
    EXPECT_EQ(table.Registers[2].Slave, 3) << "the last slot keeps its old content";

    // -1 and 28, past the 28 lines of the two remaining registers, return no result and change
    // neither the list nor the table.
    EXPECT_FALSE(DeleteSelectedRegister(list, -1, table, '.').has_value());
    EXPECT_FALSE(DeleteSelectedRegister(list, 28, table, '.').has_value());
    EXPECT_EQ(list.RegisterCount(), 2);
    EXPECT_EQ(table.Count, 2);
}

TEST(DeleteWholeList, LeavesAnEmptyListAndNoRegisters) {
    RegisterTable table;
    RegisterList list = ListOf({Register("A", 1, 0), Register("B", 2, 0)});
    RebuildRegisterTable(list, table, '.');
    // Empties the list and sets the table count to 0.
    const RebuildResult result = DeleteWholeList(list, table);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(result.Count, 0);
    EXPECT_EQ(table.Count, 0);
}

// The poll thread, holding the lock, must always see one whole list: never
// some slots from the old list and some from the new.
TEST(RebuildRegisterTable, PollThreadNeverSeesAHalfRebuiltTable) {
    RegisterTable table;
    const RegisterList two = ListOf({Register("A", 1, 0), Register("A", 1, 1)});
    const RegisterList three =
        ListOf({Register("B", 2, 0), Register("B", 2, 1), Register("B", 2, 2)});
    RebuildRegisterTable(two, table, '.');

    // done stops the poll loop; torn counts each slot seen that fits neither list.
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    // The poll thread holds table.Lock across its whole pass, so the check passes only if a
    // rebuild changes Count and the slots together under that lock.
    std::thread poll([&] {
        while (!done.load()) {
            std::lock_guard guard(table.Lock);
            const int count = table.Count;
            for (int k = 0; k < count; ++k) {
                const RegisterDefinition& r = table.Registers[static_cast<size_t>(k)];
                // List two is slave 1 at addresses 0 and 1, and list three is slave 2 at 0 to 2;
                // Count decides which one is expected.
                if (r.Slave != (count == 2 ? 1 : 2) || r.Address != k) torn.fetch_add(1);
                // The poll's own write to a runtime field runs alongside the rebuilds.
                table.Registers[static_cast<size_t>(k)].TimeoutCount++; // a poll's own write
            }
        }
    });
    // Two thousand rebuilds alternate the lists, so Count flips between 3 and 2 many times while
    // the poll runs.
    for (int i = 0; i < 2000; ++i)
        RebuildRegisterTable(i % 2 ? two : three, table, '.');
    done.store(true);
    // Joined before torn is read and before the captured locals go out of scope.
    poll.join();
    EXPECT_EQ(torn.load(), 0);
}

} // namespace
