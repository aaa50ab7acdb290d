// SPDX-License-Identifier: GPL-3.0-or-later
// Register-list files and config.ini: what is read, what is written, and where.
#include "app/list_file.h"
#include "files/config_path.h"

#include "support/qt_printers.h"
#include "support/unprivileged_rerun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Folder holding the fixture files hand_edited_bad_line.ini, list_cp1250.ini and
// golden_config.ini, fixed at build time by a macro so the tests find them from any working
// directory.
const QString DataDir = QStringLiteral(TELMARO_TEST_DATA_DIR);

// A file that fails to open is recorded as a non-fatal failure naming the path. readAll on the
// unopened file then gives an empty array, so the caller's comparison runs and fails as well
// instead of stopping the test.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Truncate matters when a case rewrites an existing file with shorter bytes. The ASSERTs leave
// only this helper on failure, not the calling test.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// EXPECT rather than ASSERT so a failed load still hands back an empty IniFile and the caller's
// checks run against it.
IniFile LoadIni(const QString& path) {
    IniFile ini;
    EXPECT_TRUE(IniFile::Load(path, ini).Ok);
    return ini;
}

// Sets only name, slave, address and decimal places; every other field keeps RegisterDefinition's
// default, which is what the round-trip checks compare against.
RegisterDefinition Register(const char* name, int slave, int address, int decp = 0) {
    RegisterDefinition r;
    r.Name = name;
    r.Slave = slave;
    r.Address = address;
    r.Decp = static_cast<uint8_t>(decp);
    return r;
}

// Each definition becomes its text lines through BuildRegisterLines, with separator as the decimal
// separator, and the groups are appended in order, so group k of the list is register k.
RegisterList ListOf(std::initializer_list<RegisterDefinition> regs, char separator = '.') {
    RegisterList list;
    for (const RegisterDefinition& r : regs)
        list.Append(BuildRegisterLines(r, separator));
    return list;
}

// A record with every list-file field away from its default.
ProgramSettings SampleSettings() {
    ProgramSettings s;
    s.SaveLp = true;
    s.SaveDate = true;
    s.SaveRegname = true;
    // Sets the first, second and sixteenth recording flags, so both ends of the flag array are
    // exercised.
    s.SaveR[0] = s.SaveR[1] = s.SaveR[15] = true;
    s.MaxReadFreq = 2;
    s.AutoConnect = true;
    s.AutoStartVisualisation = true;
    s.SelectedConverterName = "USB-RS485 Cable";
    s.StoredConverterName = "USB-RS485 Cable";
    s.Baudrate = 4;
    s.DisplayHEX = true;
    // The non-ASCII name, fractional factor, negative offset and non-default types show that text
    // encoding and floating values survive the file.
    RegisterDefinition flow = Register("Przepływ", 12, 300, 2);
    flow.ValType = 4;
    flow.RegType = 4;
    flow.ByteOrder = 1;
    flow.Unit = "m3/h";
    flow.Coef = 0.123f;
    flow.OffsetB = -4.5f;
    flow.ScalingEnable = 1;
    // Three registers giving 42 list lines; the last name is sixteen letters long and the last
    // slave is 200.
    s.List = ListOf({Register("Temp", 1, 100, 1), flow, Register("ABCDEFGHIJKLMNOP", 200, 7)});
    return s;
}

// Compares only what a list file carries. SelectedConverterName and DisplayHEX are left out
// because the loader does not read them back, as the missing-file and DisplayHEX tests below show.
void ExpectSameListPart(const ProgramSettings& a, const ProgramSettings& b) {
    EXPECT_EQ(a.SaveLp, b.SaveLp);
    EXPECT_EQ(a.SaveDate, b.SaveDate);
    EXPECT_EQ(a.SaveTime, b.SaveTime);
    EXPECT_EQ(a.SaveRegname, b.SaveRegname);
    EXPECT_EQ(a.SaveR, b.SaveR);
    EXPECT_EQ(a.MaxReadFreq, b.MaxReadFreq);
    EXPECT_EQ(a.AutoConnect, b.AutoConnect);
    EXPECT_EQ(a.AutoStartVisualisation, b.AutoStartVisualisation);
    EXPECT_EQ(a.StoredConverterName, b.StoredConverterName);
    EXPECT_EQ(a.Baudrate, b.Baudrate);
    EXPECT_EQ(a.List, b.List);
}

// The ASSERT on Count comes first so the loop never indexes past the shorter table. Fields outside
// this list, NotPolled among them, are not compared.
void ExpectSameDefinitions(const RegisterTable& a, const RegisterTable& b) {
    ASSERT_EQ(a.Count, b.Count);
    for (size_t k = 0; k < static_cast<size_t>(a.Count); ++k) {
        const RegisterDefinition &x = a.Registers[k], &y = b.Registers[k];
        EXPECT_EQ(x.Name, y.Name);
        EXPECT_EQ(x.Slave, y.Slave);
        EXPECT_EQ(x.Address, y.Address);
        EXPECT_EQ(x.ValType, y.ValType);
        EXPECT_EQ(x.WordCount, y.WordCount);
        EXPECT_EQ(x.Timeout, y.Timeout);
        EXPECT_EQ(x.RegType, y.RegType);
        EXPECT_EQ(x.ByteOrder, y.ByteOrder);
        EXPECT_EQ(x.RegsOrder, y.RegsOrder);
        EXPECT_EQ(x.Unit, y.Unit);
        EXPECT_EQ(x.Decp, y.Decp);
        EXPECT_EQ(x.Coef, y.Coef);
        EXPECT_EQ(x.OffsetA, y.OffsetA);
        EXPECT_EQ(x.OffsetB, y.OffsetB);
        EXPECT_EQ(x.ScalingEnable, y.ScalingEnable);
    }
}

// Each test gets its own temporary folder, which QTemporaryDir deletes when the fixture is
// destroyed, so file names can repeat across tests.
class ListFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Latin-1 suffices because every name passed here is ASCII.
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

// Saves the sample, loads it into a default record and checks three things: the list and list
// options match, the table equals one rebuilt from the saved list, and the INI layout is as given.
TEST_F(ListFileTest, ThreeRegistersComeBackAsTheSame42LinesTableAndOptions) {
    const ProgramSettings saved = SampleSettings();
    ASSERT_TRUE(SaveListFile(Path("list.ini"), saved).Ok);

    ProgramSettings loaded; // defaults everywhere
    RegisterTable table;
    const ListLoadResult result = LoadListFile(Path("list.ini"), loaded, table, '.');
    // On failure the loader's own messages are printed, one per line.
    ASSERT_TRUE(result.Ok()) << result.Messages(Path("list.ini")).join('\n').toStdString();
    // Three registers at 14 lines each give 42.
    EXPECT_EQ(loaded.List.LineCount(), 42);
    ExpectSameListPart(loaded, saved);

    RegisterTable expected;
    RebuildRegisterTable(saved.List, expected, '.');
    ExpectSameDefinitions(table, expected);
    EXPECT_EQ(table.Count, 3);
    // The Coef of 0.123 written by SampleSettings comes back as 0.12, so the file keeps fewer
    // digits than the value held in memory.
    EXPECT_EQ(table.Registers[1].Coef, 0.12f);

    const IniFile ini = LoadIni(Path("list.ini"));
    EXPECT_EQ(ini.ReadInteger(u"Options", u"NodeNumbers", -1), 3);
    // Section order is fixed: Data_Acquisition, then Options, then one NodeK per register counting
    // from 0.
    EXPECT_EQ(ini.SectionNames(),
              (QStringList{"Data_Acquisition", "Options", "Node0", "Node1", "Node2"}));
}

// Lines with blanks at an end (the editor's default unit of one blank, a name
// starting with a blank, a missing key's bare prefix) come back unchanged.
TEST_F(ListFileTest, BlanksAtTheEndsOfLinesSurviveAFile) {
    ProgramSettings s;
    s.List = ListOf({Register(" Pump", 1, 0)});
    RegisterLineGroup bare = s.List.Group(0);
    bare[6] = RegisterLinePrefixes[6];
    s.List.Append(bare);
    // Guards the premise: the default unit is one blank, so this line is the prefix "Unit: "
    // followed by that blank.
    ASSERT_EQ(s.List.Line(0, 8), "Unit:  ");
    ASSERT_TRUE(SaveListFile(Path("list.ini"), s).Ok);

    ProgramSettings loaded;
    RegisterTable table;
    ASSERT_TRUE(LoadListFile(Path("list.ini"), loaded, table, '.').Ok());
    // The whole list compares equal, so no blank at either end of a line is trimmed by the save or
    // the load.
    EXPECT_EQ(loaded.List, s.List);
    EXPECT_EQ(table.Registers[0].Unit, " ");
    // In the table the name is padded with blanks on the right; the leading blank stays.
    EXPECT_EQ(table.Registers[0].Name, " Pump           ");
}

// Saving two registers over a file of five leaves Node2 to Node4 in the file, and NodeNumbers=2
// keeps the loader from reading them.
TEST_F(ListFileTest, TwoSavedOverFiveLeaveTheOldSectionsUnread) {
    ProgramSettings five;
    five.List = ListOf({Register("A", 1, 0), Register("B", 2, 0), Register("C", 3, 0),
                        Register("D", 4, 0), Register("E", 5, 0)});
    ASSERT_TRUE(SaveListFile(Path("list.ini"), five).Ok);
    ProgramSettings two;
    two.List = ListOf({Register("X", 9, 0), Register("Y", 8, 0)});
    ASSERT_TRUE(SaveListFile(Path("list.ini"), two).Ok);

    const IniFile ini = LoadIni(Path("list.ini"));
    // The stale sections are still there, because the save rewrites sections rather than removing
    // extra ones.
    for (const char16_t* node : {u"Node2", u"Node3", u"Node4"})
        EXPECT_TRUE(ini.HasKey(node, u"Name")) << QStringView(node).toString().toStdString();
    // Node4 still holds register E's line.
    EXPECT_EQ(ini.ReadString(u"Node4", u"Slave", ""), "Slave nr: 5");

    ProgramSettings loaded;
    RegisterTable table;
    ASSERT_TRUE(LoadListFile(Path("list.ini"), loaded, table, '.').Ok());
    // Only X and Y come back, so the loader reads sections up to NodeNumbers and ignores the rest.
    EXPECT_EQ(loaded.List, two.List);
    EXPECT_EQ(table.Count, 2);
}

TEST_F(ListFileTest, NodeNumbersZeroLoadsAnEmptyListWhateverSectionsThereAre) {
    ProgramSettings some;
    some.List = ListOf({Register("A", 1, 0)});
    ASSERT_TRUE(SaveListFile(Path("list.ini"), some).Ok);
    IniFile ini = LoadIni(Path("list.ini"));
    // NodeNumbers is set to 0 while Node0 stays in the file.
    ini.WriteInteger(u"Options", u"NodeNumbers", 0);
    ASSERT_TRUE(ini.Save(Path("list.ini")).Ok);

    // The record and a table Count of 5 start non-empty, so the empty results below show the load
    // cleared them.
    ProgramSettings loaded = SampleSettings();
    RegisterTable table;
    table.Count = 5;
    ASSERT_TRUE(LoadListFile(Path("list.ini"), loaded, table, '.').Ok());
    EXPECT_TRUE(loaded.List.IsEmpty());
    EXPECT_EQ(table.Count, 0);
}

// Stored item indexes outside a combo box's items select nothing.
struct IndexCase {
    // Section and key written as the only entry of a config.ini.
    const char16_t* section;
    const char16_t* key;
    // Stored is the integer written; expected is what the field holds after reading, -1 meaning no
    // item selected.
    int stored;
    int expected;
    // Pointer to the int field under test, so one test body serves every key.
    int ProgramSettings::*field;
    bool programKey; // read by ReadProgramSettings, else by LoadListFile
};

class ItemIndexTest : public ::testing::TestWithParam<IndexCase> {};

// Writes a file holding one key, presets the field to 1, reads it with the reader that owns the
// key, and compares. The preset of 1 differs from every expected value, so a reader that skipped
// the key cannot pass.
TEST_P(ItemIndexTest, OutOfRangeGivesNoSelection) {
    const IndexCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    IniFile ini;
    ini.WriteInteger(c.section, c.key, c.stored);
    ASSERT_TRUE(ini.Save(path).Ok);

    ProgramSettings s;
    s.*c.field = 1;
    RegisterTable table;
    if (c.programKey)
        ASSERT_TRUE(ReadProgramSettings(path, s).Ok);
    else
        ASSERT_TRUE(LoadListFile(path, s, table).File.Ok);
    EXPECT_EQ(s.*c.field, c.expected);
}

// Worked ranges: MaxReadFreq keeps 4 but turns 9 into -1, and a stored -1 stays -1. Baudrate 5 and
// Period 5 give -1, while Period 4 is kept. Chart Period keeps 6 and refuses 7. Language keeps 0
// and refuses 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemIndexTest,
    ::testing::Values(
        IndexCase{u"Options", u"MaxReadFreq", 9, -1, &ProgramSettings::MaxReadFreq, false},
        IndexCase{u"Options", u"MaxReadFreq", 4, 4, &ProgramSettings::MaxReadFreq, false},
        IndexCase{u"Options", u"MaxReadFreq", -1, -1, &ProgramSettings::MaxReadFreq, false},
        IndexCase{u"Options", u"Baudrate", 5, -1, &ProgramSettings::Baudrate, false},
        IndexCase{u"Data_Acquisition", u"Period", 5, -1, &ProgramSettings::AcquisitionPeriod, true},
        IndexCase{u"Data_Acquisition", u"Period", 4, 4, &ProgramSettings::AcquisitionPeriod, true},
        IndexCase{u"Chart", u"Period", 6, 6, &ProgramSettings::ChartPeriod, true},
        IndexCase{u"Chart", u"Period", 7, -1, &ProgramSettings::ChartPeriod, true},
        IndexCase{u"Options", u"Language", 0, 0, &ProgramSettings::Language, true},
        IndexCase{u"Options", u"Language", 2, -1, &ProgramSettings::Language, true}));

TEST_F(ListFileTest, AListSavedIntoConfigKeepsItsProgramKeys) {
    ProgramSettings program;
    program.SaveFileName = "/var/log/kotłownia.csv";
    program.AcquisitionEnable = true;
    program.AcquisitionPeriod = 3;
    program.ChartPeriod = 5;
    program.ChartTitle = "Kotłownia";
    program.DisplayHEX = true;
    program.Language = 1;
    // Builds a config.ini the way a run does: list first, then program keys, then the recording
    // file name.
    ASSERT_TRUE(SaveListFile(Path("config.ini"), program).Ok);
    ASSERT_TRUE(WriteProgramSettings(Path("config.ini"), program).Ok);
    ASSERT_TRUE(SaveRecordingFileName(Path("config.ini"), program.SaveFileName).Ok);

    // "Zapisz" of another list into config.ini
    ProgramSettings other = SampleSettings();
    // DisplayHEX is false here, so reading true afterwards shows the flag comes from the program
    // keys written earlier, not from the list save.
    other.DisplayHEX = false;
    ASSERT_TRUE(SaveListFile(Path("config.ini"), other).Ok);

    ProgramSettings read;
    ASSERT_TRUE(ReadProgramSettings(Path("config.ini"), read).Ok);
    EXPECT_EQ(read.SaveFileName, program.SaveFileName);
    EXPECT_EQ(read.AcquisitionEnable, true);
    EXPECT_EQ(read.AcquisitionPeriod, 3);
    EXPECT_EQ(read.ChartPeriod, 5);
    EXPECT_EQ(read.ChartTitle, "Kotłownia");
    EXPECT_EQ(read.DisplayHEX, true) << "[Display_HEX] Enable, not [Options] DisplayHEX";
    EXPECT_EQ(read.Language, 1);

    // "Wczytaj" of config.ini changes only the list part of the record
    ProgramSettings loaded = program;
    RegisterTable table;
    // loaded starts as a copy of program, so any program field the load touched would differ from
    // program below.
    ASSERT_TRUE(LoadListFile(Path("config.ini"), loaded, table, '.').Ok());
    EXPECT_EQ(loaded.SaveFileName, program.SaveFileName);
    EXPECT_EQ(loaded.AcquisitionPeriod, 3);
    EXPECT_EQ(loaded.ChartTitle, "Kotłownia");
    EXPECT_EQ(loaded.DisplayHEX, true);
    EXPECT_EQ(loaded.List, other.List);
}

TEST_F(ListFileTest, OptionsDisplayHexIsWrittenButNeverRead) {
    IniFile ini;
    // Only [Options] DisplayHEX goes into the file.
    ini.WriteBool(u"Options", u"DisplayHEX", true);
    ASSERT_TRUE(ini.Save(Path("config.ini")).Ok);
    ProgramSettings s;
    RegisterTable table;
    ASSERT_TRUE(LoadListFile(Path("config.ini"), s, table).Ok());
    ASSERT_TRUE(ReadProgramSettings(Path("config.ini"), s).Ok);
    // The record still equals a default one after both readers, so neither takes DisplayHEX from
    // [Options].
    EXPECT_EQ(s, ProgramSettings{});
}

// A missing file counts as success for both readers and leaves first-start defaults. SaveFileName
// and the table are preset so their reset shows.
TEST_F(ListFileTest, MissingFileGivesTheFirstStartDefaults) {
    ProgramSettings s = SampleSettings();
    s.SaveFileName = "x.csv";
    RegisterTable table;
    // Preset so the expected 0 shows the table was emptied.
    table.Count = 3;
    const ListLoadResult result = LoadListFile(Path("none.ini"), s, table);
    ASSERT_TRUE(result.Ok());
    ASSERT_TRUE(ReadProgramSettings(Path("none.ini"), s).Ok);
    ProgramSettings expected;
    expected.SelectedConverterName = s.SelectedConverterName; // never read
    expected.ReconnectOnReturn = true; // a new configuration reconnects
    EXPECT_EQ(s, expected);
    // Default converter name given to a new configuration.
    EXPECT_EQ(s.StoredConverterName, "FT232R USB UART");
    EXPECT_EQ(s.SaveFileName, "data.csv");
    EXPECT_EQ(table.Count, 0);
}

TEST_F(ListFileTest, UnreadableFileChangesNothing) {
    ProgramSettings s = SampleSettings();
    RegisterTable table;
    // The table starts with the sample's three registers, so an unchanged Count of 3 below shows
    // the failed load left it alone.
    RebuildRegisterTable(s.List, table, '.');
    const ListLoadResult result = LoadListFile(dir.path(), s, table); // a folder
    EXPECT_FALSE(result.Ok());
    EXPECT_FALSE(result.File.Ok);
    EXPECT_EQ(s, SampleSettings());
    EXPECT_EQ(table.Count, 3);
    // The failure gives exactly one message.
    EXPECT_EQ(result.Messages(dir.path()).size(), 1);
}

struct ListOrNotCase {
    const char* name;
    QByteArray bytes;
    // isList is whether the bytes hold anything of a register list.
    bool isList;
};

// Combines the temporary-folder fixture with a parameter so each file case runs as its own test.
class ListOrNot : public ListFileTest, public ::testing::WithParamInterface<ListOrNotCase> {};

// A file without any of a list's sections and keys is refused and changes
// nothing; one section or key of a list is enough to load it.
TEST_P(ListOrNot, OnlyAFileWithSomethingOfAListIsLoaded) {
    // Bytes are written raw, so the files need not be valid INI.
    WriteBytes(Path("picked.ini"), GetParam().bytes);
    ProgramSettings s = SampleSettings();
    RegisterTable table;
    RebuildRegisterTable(s.List, table, '.');
    const ListLoadResult result = LoadListFile(Path("picked.ini"), s, table, '.');
    // The stand-alone check IsRegisterListFile and the loader's NotAList flag must agree in every
    // case.
    EXPECT_EQ(IsRegisterListFile(LoadIni(Path("picked.ini"))), GetParam().isList);
    EXPECT_EQ(result.NotAList, !GetParam().isList);
    if (GetParam().isList) {
        EXPECT_TRUE(result.Ok());
        // A list load replaces the sample values, so the record must differ from SampleSettings
        // afterwards.
        EXPECT_NE(s, SampleSettings());
        return;
    }
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(s, SampleSettings());
    // A refused file leaves both the record and the table as they were.
    EXPECT_EQ(table.Count, 3);
    const QStringList messages = result.Messages(Path("picked.ini"));
    ASSERT_EQ(messages.size(), 1);
    // The single message names the file with the platform's native separators.
    EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(Path("picked.ini"))));
}

// Refused are empty, text, binary and foreign files, [Chart] keys alone, and the section names
// Node01 and Nodes. Accepted are NodeNumbers alone even when it is 0, keys in any letter case, a
// recording column R16, and a lower-case node7 section. The lambda names each instance after its
// case.
INSTANTIATE_TEST_SUITE_P(
    Files, ListOrNot,
    ::testing::Values(
        ListOrNotCase{"Empty", "", false}, ListOrNotCase{"Text", "Zakupy:\nmleko, chleb\n", false},
        ListOrNotCase{"Binary",
                      QByteArray("\x7F"
                                 "ELF\x02\x01\x00\xFF[\x00=",
                                 12),
                      false},
        ListOrNotCase{"OtherProgramsKeys", "[Options]\nTheme=dark\n[Window]\nWidth=640\n", false},
        ListOrNotCase{"ProgramKeysOnly", "[Chart]\nTitle=Kotłownia\n", false},
        ListOrNotCase{"NotARegisterSection", "[Node01]\nName=x\n[Nodes]\nName=y\n", false},
        ListOrNotCase{"NodeNumbersAlone", "[Options]\nNodeNumbers=0\n", true},
        ListOrNotCase{"AnyCase", "[OPTIONS]\nmaxreadfreq=2\n", true},
        ListOrNotCase{"ARecordingColumn", "[Data_Acquisition]\nR16=1\n", true},
        ListOrNotCase{"ARegisterSection", "[node7]\nName=x\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// These are the same bytes as the refused ProgramKeysOnly case. With false as its third argument,
// ReadListFromFile still loads them and reports success.
TEST_F(ListFileTest, ConfigAtStartUpIsReadWhateverItHolds) {
    WriteBytes(Path("config.ini"), "[Chart]\nTitle=Kotłownia\n");
    ProgramSettings s = SampleSettings();
    const ListLoadResult result = ReadListFromFile(Path("config.ini"), s, false);
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(s.List.RegisterCount(), 0);
    // MaxReadFreq becomes 0 instead of keeping the sample's 2, so keys missing from the file take
    // their defaults.
    EXPECT_EQ(s.MaxReadFreq, 0);
}

// NodeNumbers larger than the register sections there: the sections that are
// there are loaded, in their order, and the missing ones are counted.
TEST_F(ListFileTest, RegisterSectionsMissingAreCountedAndTheOthersLoaded) {
    IniFile ini;
    // Writes sections Node0, Node1, Node3 and Node9 only, each with slave n+1 and address n.
    for (const int n : {0, 1, 3, 9}) {
        const RegisterLineGroup lines = BuildRegisterLines(Register("R", n + 1, n), '.');
        for (size_t k = 0; k < lines.size(); ++k)
            ini.WriteString(QStringLiteral("Node%1").arg(n),
                            QString::fromLatin1(RegisterLineKeys[k]), lines[k]);
    }
    // NodeNumbers 5 reads Node0, Node1 and Node3 and misses Node2 and Node4; Node9 lies beyond the
    // count. 2147483647 reads all four and misses 2147483647-4 = 2147483643. 2 reads Node0 and
    // Node1 and misses none.
    for (const auto& [nodeNumbers, loaded, missing] :
         {std::tuple{5, 3, 2}, std::tuple{2147483647, 4, 2147483643}, std::tuple{2, 2, 0}}) {
        ini.WriteInteger(u"Options", u"NodeNumbers", nodeNumbers);
        ASSERT_TRUE(ini.Save(Path("gaps.ini")).Ok);
        ProgramSettings s;
        RegisterTable table;
        const ListLoadResult result = LoadListFile(Path("gaps.ini"), s, table, '.');
        EXPECT_EQ(result.Missing, missing) << nodeNumbers;
        EXPECT_EQ(result.LeftOut, 0);
        // Missing sections are not treated as bad registers: rebuilding the table still succeeds.
        EXPECT_TRUE(result.Rebuild.Ok());
        ASSERT_EQ(table.Count, loaded) << nodeNumbers;
        // When more than two are loaded, the third slot holds Node3's slave 4, so the gap at Node2
        // is closed up rather than filled.
        EXPECT_EQ(table.Registers[2].Slave, loaded > 2 ? 4 : 1) << "Node3 follows Node1";
        // Missing sections give one message; none give no message.
        EXPECT_EQ(result.Messages(Path("gaps.ini")).size(), missing > 0 ? 1 : 0);

        // Saved, it holds the registers loaded and no placeholders.
        ASSERT_TRUE(SaveListFile(Path("saved.ini"), s).Ok);
        const IniFile saved = LoadIni(Path("saved.ini"));
        EXPECT_EQ(saved.ReadInteger(u"Options", u"NodeNumbers", -1), loaded);
        // The save numbers the sections from Node0, so no section exists at the index equal to the
        // count loaded.
        EXPECT_FALSE(saved.HasKey(QStringLiteral("Node%1").arg(loaded), u"Name"));
        // Removed because a save over an existing file keeps its extra Node sections, which would
        // satisfy the HasKey check in the next, smaller round.
        QFile::remove(Path("saved.ini"));
    }
}

struct CountCase {
    // Instance name shown by gtest.
    const char* name;
    const char* nodeNumbers; // the text after "NodeNumbers="
    bool invalid;            // told as a count that is none
};

class NodeNumbersText : public ListFileTest, public ::testing::WithParamInterface<CountCase> {};

// "Wczytaj" on a file with two register sections (Node0 and Node2, so the gap
// shows their order) whose NodeNumbers is no count: both sections are loaded
// and the message says the count was invalid, in either language; a save
// then writes both back. A count (3, 0x3) is told as one with a section missing.
TEST_P(NodeNumbersText, ACountThatIsNoneLoadsTheSectionsThereAndSaysSo) {
    const CountCase& c = GetParam();
    // Built as raw bytes so NodeNumbers holds exactly the case's text, whether or not it is a
    // number.
    QByteArray text = QByteArray("[Options]\nNodeNumbers=") + c.nodeNumbers + "\n";
    for (const int n : {0, 2}) {
        text += "[Node" + QByteArray::number(n) + "]\n";
        // Slaves 1 and 3 and addresses 100 and 102, so the order of the loaded registers is
        // visible.
        const RegisterLineGroup lines = BuildRegisterLines(Register("R10", n + 1, 100 + n), '.');
        for (size_t k = 0; k < lines.size(); ++k)
            text += QByteArray(RegisterLineKeys[k]) + "=" + lines[k].toUtf8() + "\n";
    }
    WriteBytes(Path("lista.ini"), text);

    ProgramSettings s;
    RegisterTable table;
    const ListLoadResult result = LoadListFile(Path("lista.ini"), s, table, '.');
    ASSERT_EQ(table.Count, 2);
    EXPECT_EQ(table.Registers[0].Slave, 1);
    EXPECT_EQ(table.Registers[1].Slave, 3) << "Node2 follows Node0";
    // A valid count of 3 reports Node1 as missing; an invalid count reports nothing missing.
    EXPECT_EQ(result.Missing, c.invalid ? 0 : 1) << "a count of 3 misses Node1";
    EXPECT_EQ(result.InvalidCount.has_value(), c.invalid);
    // Either way the load reports a problem.
    EXPECT_FALSE(result.Ok());

    const QString file = QDir::toNativeSeparators(Path("lista.ini"));
    // The message quotes the raw text after NodeNumbers= and closes the bracket.
    const QString shown = QString("NodeNumbers=") + c.nodeNumbers + ")";
    // Without a language argument, Messages gives the Polish text.
    const QStringList polish = result.Messages(Path("lista.ini"));
    const QStringList english = result.Messages(Path("lista.ini"), Language::English);
    if (c.invalid) {
        ASSERT_EQ(polish.size(), 1);
        EXPECT_EQ(polish[0], "Plik " + file + " podaje nieprawidłową liczbę rejestrów (" + shown +
                                 "; wczytano rejestry, których sekcje są w pliku.");
        ASSERT_EQ(english.size(), 1);
        EXPECT_EQ(english[0], "The file " + file + " gives an invalid number of registers (" +
                                  shown +
                                  "; the registers whose sections are in the file were "
                                  "loaded.");
    } else {
        ASSERT_EQ(polish.size(), 1);
        // A valid count is quoted in the message.
        EXPECT_TRUE(polish[0].contains("podaje liczbę rejestrów 3")) << polish[0].toStdString();
    }

    ASSERT_TRUE(SaveListFile(Path("zapis.ini"), s).Ok);
    const IniFile saved = LoadIni(Path("zapis.ini"));
    // The save renumbers: two sections, with Node2's register (slave 3) now written to Node1.
    EXPECT_EQ(saved.ReadInteger(u"Options", u"NodeNumbers", -1), 2);
    EXPECT_EQ(saved.ReadString(u"Node1", u"Slave", ""), "Slave nr: 3");
}

// 0x3 is read as the count 3. 4294967297 is 2^32+1 and is refused rather than cut down to 32 bits.
// The most negative int is refused like any other negative value, and text or an empty value
// counts as no count.
INSTANTIATE_TEST_SUITE_P(
    Texts, NodeNumbersText,
    ::testing::Values(CountCase{"Negative", "-5", true},
                      CountCase{"BeyondAnyInteger", "99999999999999999999", true},
                      CountCase{"BeyondThirtyTwoBits", "4294967297", true},
                      CountCase{"MostNegative", "-2147483648", true},
                      CountCase{"NotANumber", "dwa", true}, CountCase{"Empty", "", true},
                      CountCase{"TheTwoThere", "3", false}, CountCase{"Hexadecimal", "0x3", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Forty sections with NodeNumbers 40: the first 36 load, the other 4 are counted as left out, and
// the load reports a problem even though the table rebuilds without error.
TEST_F(ListFileTest, MoreThan36RegistersLoadTheFirst36AndCountTheRest) {
    IniFile ini;
    ini.WriteInteger(u"Options", u"NodeNumbers", 40);
    for (int i = 0; i < 40; ++i) {
        const RegisterLineGroup lines = BuildRegisterLines(Register("R", i + 1, i), '.');
        for (size_t k = 0; k < lines.size(); ++k)
            ini.WriteString(QStringLiteral("Node%1").arg(i),
                            QString::fromLatin1(RegisterLineKeys[k]), lines[k]);
    }
    ASSERT_TRUE(ini.Save(Path("big.ini")).Ok);

    ProgramSettings s;
    RegisterTable table;
    const ListLoadResult result = LoadListFile(Path("big.ini"), s, table, '.');
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.RegistersInFile, 40);
    EXPECT_EQ(result.LeftOut, 4);
    EXPECT_TRUE(result.Rebuild.Ok());
    EXPECT_EQ(s.List.RegisterCount(), 36);
    EXPECT_EQ(table.Count, 36);
    // The 36th register is Node35, whose slave is 36.
    EXPECT_EQ(table.Registers[35].Slave, 36);
    const QStringList messages = result.Messages(Path("big.ini"));
    ASSERT_EQ(messages.size(), 1);
    // The message gives the registers loaded, the number in the file, and the number left out
    // after a colon.
    EXPECT_TRUE(messages[0].contains("36") && messages[0].contains("40") &&
                messages[0].contains(": 4"))
        << messages[0].toStdString();
}

TEST_F(ListFileTest, HandEditedFileWithABadLine) {
    ProgramSettings s;
    RegisterTable table;
    const QString path = DataDir + "/hand_edited_bad_line.ini";
    const ListLoadResult result = LoadListFile(path, s, table, '.');
    // The fixture writes its sections and keys in mixed case.
    EXPECT_EQ(s.MaxReadFreq, 1) << "keys and sections match whatever their case";
    EXPECT_EQ(s.List.RegisterCount(), 3) << "the list keeps every register";
    // The line the table cannot convert is kept in the list exactly as written.
    EXPECT_EQ(s.List.Line(1, 4), "Timeout: 20 ms");
    EXPECT_EQ(s.List.Line(1, 6), "Byte order: ") << "a missing key reads as its bare prefix";
    EXPECT_EQ(table.Count, 3) << "every register keeps its slot";
    EXPECT_EQ(table.Registers[0].Address, 10);
    EXPECT_FALSE(table.Registers[0].NotPolled);
    EXPECT_TRUE(table.Registers[1].NotPolled) << "only the register with the bad line";
    EXPECT_FALSE(table.Registers[2].NotPolled);
    // Rebuild.Error names the failing register by zero-based index 1, while the message below
    // counts from one ("Rejestr 2").
    ASSERT_FALSE(result.Rebuild.Ok());
    EXPECT_EQ(result.Rebuild.Error->Register, 1);
    EXPECT_EQ(result.Rebuild.Error->Name, "Pompa obiegowa");
    const QStringList messages = result.Messages(path);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0],
              "Rejestr 2 (Pompa obiegowa), wiersz \"Timeout: 20 ms\": '20 ms' nie jest "
              "poprawną liczbą całkowitą. Ten rejestr nie jest odpytywany; pozostałe są.");

    // Saved again, the bad register is kept for the user to mend.
    QTemporaryDir out;
    ASSERT_TRUE(SaveListFile(out.filePath("x.ini"), s).Ok);
    // NodeNumbers 3 shows the unpolled register is written back too.
    EXPECT_EQ(LoadIni(out.filePath("x.ini")).ReadInteger(u"Options", u"NodeNumbers", -1), 3);
}

TEST_F(ListFileTest, ListWrittenOnWindowsInWindows1250) {
    ProgramSettings s;
    RegisterTable table;
    // With ',' as the decimal separator, the Windows-1250 file's factors and offsets convert and
    // its Polish names decode.
    const ListLoadResult result = LoadListFile(DataDir + "/list_cp1250.ini", s, table, ',');
    ASSERT_TRUE(result.Ok()) << result.Messages("").join('\n').toStdString();
    ASSERT_EQ(table.Count, 2);
    // Names come back padded with blanks on the right.
    EXPECT_EQ(table.Registers[0].Name, "Ciśnienie       ");
    EXPECT_EQ(table.Registers[0].Unit, "bar");
    EXPECT_EQ(table.Registers[0].OffsetB, -0.5f);
    EXPECT_EQ(table.Registers[1].Name, "Żółć pompy       ");
    EXPECT_EQ(table.Registers[1].Unit, "°C");
    EXPECT_EQ(table.Registers[1].Coef, 0.5f);
    EXPECT_EQ(s.MaxReadFreq, 2);
    EXPECT_TRUE(s.SaveR[1]);

    // Where the separator is a full stop, no decimal factor converts: both
    // registers keep their slots, neither is polled, the first factor is named.
    RegisterTable dotTable;
    const ListLoadResult dot = LoadListFile(DataDir + "/list_cp1250.ini", s, dotTable, '.');
    ASSERT_FALSE(dot.Rebuild.Ok());
    EXPECT_EQ(dot.Rebuild.Error->Register, 0);
    EXPECT_EQ(dot.Rebuild.Error->Line, 10);
    EXPECT_EQ(dotTable.Count, 2);
    EXPECT_TRUE(dotTable.Registers[0].NotPolled && dotTable.Registers[1].NotPolled);
}

// A config.ini first written in a run, byte for byte: sections Data_Acquisition,
// Options, Node0.., Chart, Display_HEX, each key in its order.
TEST_F(ListFileTest, FreshConfigMatchesTheGoldenFile) {
    // Sets the values the golden file holds, including program keys, so the byte-for-byte check
    // covers both writers.
    ProgramSettings s;
    s.SaveLp = true;
    s.SaveTime = true;
    s.SaveR[0] = s.SaveR[2] = true;
    s.MaxReadFreq = 2;
    s.AutoConnect = true;
    s.SelectedConverterName = "FT232R USB UART";
    s.Baudrate = 1;
    s.DisplayHEX = true;
    RegisterDefinition supply = Register("Temp. zasilania", 3, 12, 1);
    supply.ValType = 2;
    supply.Unit = "°C";
    supply.Coef = 0.5f;
    supply.ScalingEnable = 1;
    RegisterDefinition boiler = Register("Kocioł", 3, 10, 1);
    boiler.Unit = "kW";
    s.List = ListOf({boiler, supply});
    s.AcquisitionPeriod = 2;
    s.ChartPeriod = 1;
    s.ChartTitle = "Kotłownia";

    const QString path = Path("config.ini");
    // Order matters for the golden bytes: the list save creates the file, then the program keys
    // are added.
    ASSERT_TRUE(SaveListFile(path, s).Ok);
    ASSERT_TRUE(WriteProgramSettings(path, s).Ok);
    // Compared as QString so a mismatch prints readable text.
    EXPECT_EQ(QString::fromUtf8(ReadBytes(path)),
              QString::fromUtf8(ReadBytes(DataDir + "/golden_config.ini")));

    // The recording file, once chosen, goes at the end of its section.
    ASSERT_TRUE(SaveRecordingFileName(path, "/home/jan/pomiary.csv").Ok);
    const QString text = QString::fromUtf8(ReadBytes(path));
    // Enable=0 is the default acquisition flag; the file name follows Period and comes before
    // [Options].
    EXPECT_TRUE(text.contains("Enable=0\nPeriod=2\nSaveFileName=/home/jan/pomiary.csv\n[Options]"));
}

// --- where config.ini lives ----------------------------------------------------

TEST(ConfigPath, BesideAWritableExecutableElseInTheUserConfigFolder) {
    QTemporaryDir exe;
    const QString aFile = exe.filePath("file");
    WriteBytes(aFile, "x");

    EXPECT_EQ(ConfigPath({exe.path(), "/xdg", "/home/jan"}), exe.filePath("config.ini"));
    EXPECT_EQ(ConfigPath({exe.filePath("missing"), "/xdg", "/home/jan"}),
              "/xdg/telmaro/config.ini");
    EXPECT_EQ(ConfigPath({aFile, "", "/home/jan"}), "/home/jan/.config/telmaro/config.ini");
    // An empty executable folder with a relative XDG value also falls back to .config under home.
    EXPECT_EQ(ConfigPath({"", "relative/xdg", "/home/jan"}), "/home/jan/.config/telmaro/config.ini")
        << "a relative XDG_CONFIG_HOME is ignored";
}

TEST(ConfigPath, AnExecutableInAReadOnlyFolderKeepsItInTheUserConfigFolder) {
    if (RanAsUnprivilegedUser()) return; // root writes into read-only folders
    QTemporaryDir exe;
    // Mode 0555 removes write permission. The mode is set back to 0755 after the check so the
    // temporary folder can be deleted.
    ASSERT_EQ(::chmod(QFile::encodeName(exe.path()).constData(), 0555), 0);
    EXPECT_EQ(ConfigPath({exe.path(), "/xdg", "/home/jan"}), "/xdg/telmaro/config.ini");
    ::chmod(QFile::encodeName(exe.path()).constData(), 0755);
}

TEST(ConfigPath, AnInstalledCopyKeepsItInTheUserConfigFolderEvenInAWritableBin) {
    // <prefix>/bin/telmaro beside <prefix>/share/telmaro; as root /usr/bin is writable.
    QTemporaryDir prefix;
    // A writable bin folder without its data folder counts as a portable copy.
    ASSERT_TRUE(QDir(prefix.path()).mkpath("bin"));
    const QString bin = prefix.filePath("bin");
    EXPECT_EQ(ConfigPath({bin, "/xdg", "/home/jan"}), bin + "/config.ini")
        << "without its data folder it is a portable copy";
    // Creating share/<program> beside bin turns the same folder into an installed copy, so the XDG
    // folder is used, or .config under home when XDG is empty.
    ASSERT_TRUE(QDir(prefix.path()).mkpath("share/telmaro"));
    EXPECT_EQ(ConfigPath({bin, "/xdg", "/home/jan"}), "/xdg/telmaro/config.ini");
    EXPECT_EQ(ConfigPath({bin, "", "/home/jan"}), "/home/jan/.config/telmaro/config.ini");
}

TEST(ConfigPath, FirstSaveCreatesTheUserConfigFolder) {
    QTemporaryDir home;
    // Empty executable and XDG entries send the path under home, where no .config folder exists
    // yet.
    const QString path = ConfigPath({"", "", home.path()});
    ProgramSettings s;
    // The first save must create .config and the program's subfolder itself.
    ASSERT_TRUE(SaveListFile(path, s).Ok);
    EXPECT_TRUE(QFileInfo::exists(home.filePath(".config/telmaro/config.ini")));
}

} // namespace
