// SPDX-License-Identifier: GPL-3.0-or-later
// Recording lines and preview rows from a copy of the register table; the
// rate items and the ".csv" rule of the file name.
#include "recording/record_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Reg {
    const char* name;
    const char* value;
};

void Fill(RegisterTable& table, const std::vector<Reg>& regs) {
    // Count and every register's name and value are set under the table's lock, as a poll thread
    // would set them.
    std::lock_guard guard(table.Lock);
    table.Count = static_cast<int>(regs.size());
    for (size_t i = 0; i < regs.size(); ++i) {
        table.Registers[i].Name = regs[i].name;
        table.Registers[i].ValueText = regs[i].value;
    }
}

// 5 March 2014, 9:07:03.045
PollClock March5() {
    PollClock c;
    c.Year = 2014;
    c.Month = 3;
    c.Day = 5;
    c.Hour = 9;
    c.Min = 7;
    c.Sec = 3;
    c.MSec = 45;
    // ClockMs counts from the start of the hour, so 9:07:03.045 gives 7·60000 + 3·1000 + 45 =
    // 423045.
    c.ClockMs = 7 * 60000 + 3 * 1000 + 45;
    return c;
}

// The numbers in w are 1-based register columns, so {1} sets Registers[0] and {2, 5} sets indices
// 1 and 4.
RecordColumns Columns(bool lp, bool date, bool time, bool name, std::vector<int> w) {
    RecordColumns c;
    c.LineNumber = lp;
    c.Date = date;
    c.Time = time;
    c.RegisterName = name;
    for (int n : w)
        c.Registers[size_t(n - 1)] = true;
    return c;
}

struct LineCase {
    const char* label;
    std::vector<Reg> regs;
    RecordColumns columns;
    uint32_t lineNumber;
    const char* expected;
};

class Lines : public ::testing::TestWithParam<LineCase> {};

TEST_P(Lines, HoldTheChosenFieldsEachFollowedBySemicolon) {
    const LineCase& c = GetParam();
    RegisterTable table;
    Fill(table, c.regs);
    TableSnapshot values;
    TakeTableSnapshot(table, values);
    // The line starts with old text, so each expectation also shows that BuildRecordLine replaces
    // the line's content rather than appending to it.
    std::string line = "left over";
    BuildRecordLine(line, c.lineNumber, March5(), c.columns, values);
    EXPECT_EQ(line, c.expected);
}

// The trailing blanks and the Polish letters are here to show that names and values are copied
// byte for byte.
const std::vector<Reg> Three = {{"Temp   ", "21,5"}, {"Ciśnienie", "1,013"}, {"Pompa", "-7"}};

// Shape of a line: date as d-m-yyyy and time as h:m:s:ms, both unpadded. Every chosen field ends
// in ';' and the line ends in CRLF. Registers are written in slot order whatever the order in w. A
// column past the table's three registers writes nothing, and no fields at all gives a bare CRLF.
INSTANTIATE_TEST_SUITE_P(
    Table, Lines,
    ::testing::Values(LineCase{"NumberDateTimeW1",
                               {{"Temp", "21,5"}},
                               Columns(true, true, true, false, {1}),
                               12,
                               "12;5-3-2014;9:7:3:45;21,5;\r\n"},
                      LineCase{"NameKeepsTrailingBlanks", Three,
                               Columns(true, false, false, true, {1}), 1, "1;Temp   ;21,5;\r\n"},
                      LineCase{"PolishNameAsUtf8", Three, Columns(false, false, false, true, {2}),
                               3, "Ciśnienie;1,013;\r\n"},
                      LineCase{"SlotsInOrderSkippingUnchosen", Three,
                               Columns(false, false, false, false, {3, 1}), 4, "21,5;-7;\r\n"},
                      LineCase{"W5WithThreeRegistersWritesNothingForIt", Three,
                               Columns(false, false, false, false, {2, 5}), 5, "1,013;\r\n"},
                      LineCase{"AllOffGivesAnEmptyLine", Three,
                               Columns(false, false, false, false, {}), 6, "\r\n"},
                      LineCase{"DateAndTimeOnly", Three, Columns(false, true, true, false, {}), 7,
                               "5-3-2014;9:7:3:45;\r\n"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Lines, MidnightAndLongTimesHaveNoLeadingZeros) {
    TableSnapshot none;
    PollClock c;
    c.Year = 2024;
    c.Month = 12;
    c.Day = 31;
    c.Hour = 0;
    c.Min = 0;
    c.Sec = 0;
    c.MSec = 0;
    std::string line;
    // The line number is not padded either, so 100000 is written as is.
    BuildRecordLine(line, 100000, c, Columns(true, true, true, false, {}), none);
    EXPECT_EQ(line, "100000;31-12-2024;0:0:0:0;\r\n");
    c.Hour = 23;
    c.Min = 59;
    c.Sec = 59;
    c.MSec = 999;
    // The same string is reused, and the second call must leave none of the first line's text
    // behind.
    BuildRecordLine(line, 1, c, Columns(false, false, true, false, {}), none);
    EXPECT_EQ(line, "23:59:59:999;\r\n");
}

TEST(Lines, OnlyTheFirstSixteenSlotsAreRecorded) {
    RegisterTable table;
    std::vector<Reg> regs(20, Reg{"R", "1"});
    // Index 15 is the 16th slot and index 16 the 17th. Marking them shows exactly where the cut
    // falls.
    regs[15].value = "16";
    regs[16].value = "17";
    Fill(table, regs);
    TableSnapshot values;
    TakeTableSnapshot(table, values);
    EXPECT_EQ(values.Count, 16);
    RecordColumns all;
    all.Registers.fill(true);
    std::string line;
    BuildRecordLine(line, 1, March5(), all, values);
    // The last 7 characters, "1;16;\r\n", are the 15th and 16th values. The 17th value "17" must
    // not appear.
    EXPECT_EQ(line.substr(line.size() - 7), "1;16;\r\n");
}

TEST(PreviewRows, HoldNumberTimeAndEverySlotWhateverTheColumns) {
    RegisterTable table;
    Fill(table, Three);
    TableSnapshot values;
    TakeTableSnapshot(table, values);
    // The row holds every slot's value text whatever the recording columns are, since no columns
    // are passed here.
    const RecordPreviewRow row = BuildPreviewRow(9, March5(), values);
    EXPECT_EQ(row.LineNumber, 9u);
    EXPECT_EQ(row.Time, "9:7:3:45");
    EXPECT_EQ(row.Values, (std::vector<std::string>{"21,5", "1,013", "-7"}));
}

TEST(PreviewRows, ASlotMarkedNotPolledIsAnEmptyFieldInItsOwnPlace) {
    RegisterTable table;
    Fill(table, Three);
    table.Registers[1].NotPolled = true; // whatever its ValueText, it is no reading
    TableSnapshot values;
    TakeTableSnapshot(table, values);
    EXPECT_EQ(BuildPreviewRow(1, March5(), values).Values,
              (std::vector<std::string>{"21,5", "", "-7"}));
    std::string line;
    BuildRecordLine(line, 1, March5(), Columns(false, false, false, false, {1, 2, 3}), values);
    // The empty field keeps its place between the semicolons, so the register columns stay
    // aligned.
    EXPECT_EQ(line, "21,5;;-7;\r\n");
}

TEST(RecordPeriods, FollowTheRateItems) {
    const std::vector<std::pair<int, std::optional<uint32_t>>> cases = {
        {0, 0u},       {1, 200u},         {2, 1000u},        {3, 60000u},
        {4, 3600000u}, {5, std::nullopt}, {-1, std::nullopt}};
    // Items 0 to 4 map to periods of 0, 200, 1000, 60000 and 3600000 ms. Any other index,
    // including negative ones, has no period.
    for (const auto& [index, period] : cases)
        EXPECT_EQ(RecordPeriodForItem(index), period) << index;
}

TEST(FileNames, GetCsvUnlessTheyEndInExactlyDotCsv) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"data.csv", "data.csv"},
        {"data.CSV", "data.CSV.csv"},
        {"/home/jan/pomiary", "/home/jan/pomiary.csv"},
        {"/home/jan.k/pomiary", "/home/jan.k/pomiary.csv"},
        {"wyniki.csv.bak", "wyniki.csv.bak.csv"},
        {"/tmp/dir.csv/plik", "/tmp/dir.csv/plik.csv"},
    };
    // Only an exact lowercase ".csv" at the end of the whole path counts. "data.CSV", a ".csv"
    // inside the name ("wyniki.csv.bak") and a ".csv" on a folder all get ".csv" added.
    for (const auto& [chosen, kept] : cases)
        EXPECT_EQ(WithCsvExtension(chosen), kept) << chosen.toStdString();
}

} // namespace
