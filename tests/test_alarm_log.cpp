// SPDX-License-Identifier: GPL-3.0-or-later
// Alarm limits in list files (keys of their own, only when set), the lines of
// alarms.csv and the book that writes them for every change and
// acknowledgement.
#include "app/alarm_book.h"
#include "app/list_file.h"
#include "registers/alarm_limit_text.h"
#include "registers/alarm_table.h"

#include "numbers/number_format.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <mutex>

namespace {

// Reads the whole file. A failed open is recorded as a non-fatal failure and readAll then gives
// empty bytes, so the caller's comparison fails too instead of the test stopping here.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// ASSERT_* inside a void helper returns only from the helper, so a failed write leaves the calling
// test running on whatever file is there.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Builds the line group of a register with only a name and an address, giving '.' as the separator
// character.
RegisterLineGroup Lines(const char* name, int address) {
    RegisterDefinition r;
    r.Name = name;
    r.Address = address;
    return BuildRegisterLines(r, '.');
}

// ---- List files ------------------------------------------------------------------

TEST(AlarmLimitKeys, FileWithoutThemReadsAndWritesAsBefore) {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.ini");
    ProgramSettings settings;
    settings.List.Append(Lines("Temp", 1));
    settings.List.Append(Lines("Flow", 2));
    ASSERT_TRUE(SaveListFile(path, settings).Ok);
    // The bytes of a list saved with no limits are the reference: no key with "Alarm" in it
    // appears, so limit keys are written only when a limit is set.
    const QByteArray before = ReadBytes(path);
    EXPECT_FALSE(before.contains("Alarm"));

    ProgramSettings read;
    ASSERT_TRUE(ReadListFromFile(path, read, true).Ok());
    // A register read without limit keys gets default limits, with every limit unset.
    EXPECT_EQ(read.List.Limits(0), AlarmLimits{});
    ASSERT_TRUE(SaveListFile(path, read).Ok);
    // Read then save gives the same bytes back, so a file without limits round-trips unchanged.
    EXPECT_EQ(ReadBytes(path), before);
}

TEST(AlarmLimitKeys, OnlyTheLimitsSetAreWrittenAndReadBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.ini");
    ProgramSettings settings;
    // The order is LowLow, Low, High, HighHigh, hysteresis. LowLow is unset here, so Node1 gets
    // AlarmLow, AlarmHigh, AlarmHighHigh and AlarmHysteresis but no AlarmLowLow.
    const AlarmLimits limits{{}, -2.5, 80.0, 95.125, 0.75};
    settings.List.Append(Lines("Temp", 1));
    settings.List.Append(Lines("Flow", 2), limits);
    ASSERT_TRUE(SaveListFile(path, settings).Ok);
    // An immediately invoked lambda lets the IniFile stay const while its load is still checked
    // with EXPECT.
    const IniFile ini = [&] {
        IniFile i;
        EXPECT_TRUE(IniFile::Load(path, i).Ok);
        return i;
    }();
    // Sections are numbered from 0 in append order: Node0 is Temp, which was given no limits, so
    // it has no alarm keys at all.
    EXPECT_FALSE(ini.HasKey(u"Node0", u"AlarmHigh"));
    EXPECT_FALSE(ini.HasKey(u"Node1", u"AlarmLowLow"));
    // The limits are written as short text with '.', for example 95.125 and not a long binary
    // expansion.
    EXPECT_EQ(ini.ReadString(u"Node1", u"AlarmLow", {}), "-2.5");
    EXPECT_EQ(ini.ReadString(u"Node1", u"AlarmHighHigh", {}), "95.125");
    EXPECT_EQ(ini.ReadString(u"Node1", u"AlarmHysteresis", {}), "0.75");

    ProgramSettings read;
    ASSERT_TRUE(ReadListFromFile(path, read, true).Ok());
    EXPECT_EQ(read.List.Limits(0), AlarmLimits{});
    EXPECT_EQ(read.List.Limits(1), limits);

    // Cleared limits leave the file: it reads as one that never had them.
    read.List.Replace(RegisterLineCount, read.List.Group(1), AlarmLimits{});
    ASSERT_TRUE(SaveListFile(path, read).Ok);
    EXPECT_FALSE(ReadBytes(path).contains("Alarm"));
}

TEST(AlarmLimitKeys, HandWrittenKeysTakeEitherSeparatorAndIgnoreNoNumber) {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.ini");
    // A hand-written file with one node. AlarmHigh uses a comma as the decimal separator and
    // AlarmHighHigh holds no number.
    WriteBytes(path, "[Options]\nNodeNumbers=1\n[Node0]\nName=Temp              [Slave:1, Adr:1]\n"
                     "AlarmHigh=7,5\nAlarmHighHigh=ten\n");
    ProgramSettings read;
    // The read's result is not asserted. Only the register and its two keys matter here.
    ReadListFromFile(path, read, true);
    ASSERT_EQ(read.List.RegisterCount(), 1);
    EXPECT_EQ(read.List.Limits(0).High, 7.5);
    // A key that holds no number leaves that limit unset and does not drop the register, which is
    // still counted at the check above.
    EXPECT_FALSE(read.List.Limits(0).HighHigh);
}

TEST(AlarmLimitKeys, ChecksOfTheEditors) {
    // CheckLimits wants LowLow <= Low <= High <= HighHigh among the limits that are set, and a
    // hysteresis that is not negative.
    EXPECT_EQ(CheckLimits({0.0, 10.0, 90.0, 100.0, 1.0}), LimitsRefusal::None);
    EXPECT_EQ(CheckLimits({{}, 50.0, 50.0, {}, {}}), LimitsRefusal::None); // equal is allowed
    EXPECT_EQ(CheckLimits({{}, 60.0, 50.0, {}, {}}), LimitsRefusal::Unordered);
    // LowLow 20 above HighHigh 10 is refused even with Low and High unset, so the order is checked
    // across the gaps.
    EXPECT_EQ(CheckLimits({20.0, {}, {}, 10.0, {}}), LimitsRefusal::Unordered);
    EXPECT_EQ(CheckLimits({{}, {}, 5.0, {}, -1.0}), LimitsRefusal::NegativeHysteresis);
    std::optional<double> v;
    // Text that is only spaces is accepted and gives no value, which clears the limit.
    EXPECT_TRUE(ParseLimitText("  ", v));
    EXPECT_FALSE(v);
    EXPECT_TRUE(ParseLimitText("1,25", v));
    EXPECT_EQ(v, 1.25);
    EXPECT_FALSE(ParseLimitText("1.2.3", v));
    // Infinity is refused as text, so an entered limit is finite.
    EXPECT_FALSE(ParseLimitText("inf", v));
    // 0.1 + 0.2 is not exactly 0.3 as a double. LimitText still gives "0,3", using the separator
    // it is passed.
    EXPECT_EQ(LimitText(0.1 + 0.2, ','), "0,3");
}

// ---- alarms.csv ------------------------------------------------------------------

class AlarmBookTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    RegisterTable table;
    AlarmBook book;
    // Starts at the epoch. book.Now reads this member through `this`, so a test moves the book's
    // time by assigning to clock.
    std::chrono::system_clock::time_point clock{};

    void SetUp() override {
        book.SetLogPath(dir.filePath(AlarmLogFileName));
        // A fixed user keeps the "who" column of the expected lines independent of the machine.
        book.Who = [] { return QStringLiteral("operator1"); };
        book.Now = [this] { return clock; };
        // Slot 0 has a name padded with spaces (the log shows it trimmed), one decimal place so
        // values print as 6.0, and limits High 5 and HighHigh 8.
        RegisterDefinition& r = table.Registers[0];
        r.Name = "Pressure         ";
        r.Unit = "bar";
        r.Decp = 1;
        r.Limits = {{}, {}, 5.0, 8.0, {}};
        table.Count = 1;
    }
    // Sets the raw value under the table's lock and judges it at the fixture's clock. The change
    // waits in the table until book.Update takes it.
    void Read(float value) {
        std::lock_guard guard(table.Lock);
        table.Registers[0].Value = value;
        JudgeAlarm(table, 0, clock);
    }
    // Lines end in CRLF. Each line is checked for its '\r', which is then cut off. Every line
    // after the header keeps only the text from its first ';' onward.
    QList<QByteArray> LogLines() {
        QList<QByteArray> lines = ReadBytes(book.LogPath()).split('\n');
        if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QByteArray& line = lines[i];
            EXPECT_TRUE(line.endsWith('\r'));
            line.chop(1);
            if (i > 0) line = line.mid(line.indexOf(';')); // the time is local: checked apart
        }
        return lines;
    }
};

TEST_F(AlarmBookTest, EveryChangeAndAcknowledgementIsALine) {
    Read(6.0f);
    Read(9.0f);
    // Trace: 6 reaches High 5 and gives H, 9 reaches HighHigh 8 and gives HH. Both lines are
    // written, yet the list keeps one entry per register.
    book.Update(table); // both changes, though one tick took them
    ASSERT_EQ(book.List().Entries().size(), 1u);
    book.Acknowledge(0);
    Read(1.0f);
    book.Update(table);
    EXPECT_TRUE(book.List().Empty()); // gone after its acknowledgement
    // The separator depends on the platform default, so n() puts it in place of '.' in the
    // expected numbers.
    const char point = DefaultDecimalSeparator();
    const auto n = [point](const char* text) {
        QByteArray s(text);
        s.replace('.', point);
        return s;
    };
    // The ACK line repeats the entry's value 9.0 and limit 8.0. The NORMAL line carries 8.0, the
    // limit of the HH state it left.
    EXPECT_EQ(LogLines(), (QList<QByteArray>{
                              "time;register;state;value;limit;who",
                              ";Pressure;H;" + n("6.0;5.0") + ";operator1",
                              ";Pressure;HH;" + n("9.0;8.0") + ";operator1",
                              ";Pressure;ACK HH;" + n("9.0;8.0") + ";operator1",
                              ";Pressure;NORMAL;" + n("1.0;8.0") + ";operator1",
                          }));
}

TEST_F(AlarmBookTest, EachLineIsInTheFileAtOnceWithItsTime) {
    // A fixed instant whose milliseconds are 123, so the .zzz part of the stamp is checked too.
    clock = std::chrono::system_clock::time_point(std::chrono::milliseconds(1'765'000'000'123));
    Read(6.0f);
    book.Update(table);
    // No close, no flush of ours: the line is in the file as soon as it is taken.
    const QByteArray bytes = ReadBytes(book.LogPath());
    // The expected stamp is formatted in local time from the same instant.
    const QString stamp = QDateTime::fromMSecsSinceEpoch(1'765'000'000'123)
                              .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    EXPECT_TRUE(bytes.endsWith((stamp + ";Pressure;H;").toUtf8() +
                               QByteArray(FormatNumber(6.0, 1, 0).c_str()) + ";" +
                               QByteArray(FormatNumber(5.0, 1, 0).c_str()) + ";operator1\r\n"))
        << bytes.toStdString();
}

TEST_F(AlarmBookTest, AcknowledgeAllWritesOneLinePerEntryAndAFileThatFailsIsToldOnce) {
    // Slot 1 copies slot 0's unit, decimals and limits under another name.
    table.Registers[1] = table.Registers[0];
    table.Registers[1].Name = "Level";
    table.Count = 2;
    Read(6.0f);
    {
        std::lock_guard guard(table.Lock);
        table.Registers[1].Value = 9.0f;
        JudgeAlarm(table, 1, clock);
    }
    book.Update(table);
    book.AcknowledgeAll();
    const auto lines = LogLines();
    // Header, then H for Pressure and HH for Level, then one ACK line for each entry: 5 lines.
    ASSERT_EQ(lines.size(), 5);
    // Acknowledgements follow the list's newest-first order. Level was judged after Pressure, so
    // its ACK comes first.
    EXPECT_TRUE(lines[3].startsWith(";Level;ACK HH;"));
    EXPECT_TRUE(lines[4].startsWith(";Pressure;ACK H;"));
    EXPECT_TRUE(book.TakeLogFailure().Ok);

    // The folder does not exist, so the next line cannot be written.
    book.SetLogPath(dir.filePath("no/such/folder/alarms.csv"));
    Read(1.0f);
    book.Update(table);
    const FileResult failure = book.TakeLogFailure();
    EXPECT_FALSE(failure.Ok);
    Read(6.0f);
    book.Update(table);
    EXPECT_TRUE(book.TakeLogFailure().Ok); // told once
    // Pressure's acknowledged H ended at 1.0 and left the list, then came back as H at 6.0.
    // Level's acknowledged HH is still active: 2 entries.
    EXPECT_EQ(book.List().Entries().size(), 2u); // the list goes on without the file
}

// The name depends on the account running the test, so only that it is not empty is checked.
TEST(AlarmLog, LoginNameIsTheUsers) {
    EXPECT_FALSE(LoginName().isEmpty());
}

} // namespace
