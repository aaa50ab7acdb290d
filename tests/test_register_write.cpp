// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a value: the inverse of the scaling and decimals, the words in
// every byte and word order (checked by decoding them back the way a read
// does), the refusals, the frames and the answers to them, and the section
// keys that allow writing.
#include "app/list_file.h"
#include "app/write_log.h"
#include "link/modbus_codec.h"
#include "link/write_frames.h"
#include "registers/register_lines.h"
#include "registers/register_table_rebuild.h"
#include "registers/register_write.h"
#include "registers/register_write_keys.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Builds a definition that passes every write check except the one a test changes: WriteAllowed is
// on, and WordCount is derived from the type so the plan's word count and function agree with it.
// Decimals default to 0 and scaling is left as a fresh definition has it.
RegisterDefinition Writable(ValueType type, int byteOrder = 0, int wordOrder = 0, int decp = 0) {
    RegisterDefinition r;
    r.ValType = static_cast<int32_t>(type);
    r.WordCount = WordCountOf(r.ValType);
    r.ByteOrder = static_cast<uint8_t>(byteOrder);
    r.RegsOrder = static_cast<uint8_t>(wordOrder);
    r.Decp = static_cast<uint8_t>(decp);
    r.WriteAllowed = true;
    return r;
}

// What a read of the planned words shows, as the poll cycle decodes it.
double ShownAfterRead(const RegisterDefinition& reg, const WritePlan& plan) {
    // Works on a copy, so the definition under test keeps its own RawData; only the planned bytes
    // are swapped in before decoding with '.' as the decimal separator.
    RegisterDefinition read;
    CopyDefinitionFields(reg, read);
    read.RawData = plan.RawData;
    DecodeValue(read, '.');
    double shown = read.Value;
    // Applies the forward scaling, shown = (value + OffsetA) × Coef + OffsetB; the write plan must
    // invert exactly this for the round trip to hold.
    if (read.ScalingEnable == 1)
        shown = (static_cast<double>(read.Value) + read.OffsetA) * static_cast<double>(read.Coef) +
                read.OffsetB;
    return shown;
}

struct Scaling {
    bool on;
    float a, coef, b;
};

// Every type, byte order, word order, decimals and scaling: the words written
// read back as the value typed, to within half a step of what the register
// can hold (the decoding's float is the coarser step for large numbers).
TEST(RegisterWriteEncoding, WordsDecodeBackToTheValueTypedInEveryLayout) {
    // The first entry turns scaling off. The other two have coefficients of 0.5 and 4, which make
    // one raw step show as half or four times its size.
    const std::vector<Scaling> scalings = {{false, 0, 1, 0}, {true, 2.0f, 0.5f, -3.0f},
                                           {true, -10.0f, 4.0f, 100.0f}};
    // Negative and fractional values are included, so unsigned types and high decimals produce
    // refusals as well as plans.
    const std::vector<double> values = {0.0, 1.0, 12.34, 250.0, -7.5, 1234.5};
    for (const ValueType type : {ValueType::Word, ValueType::Int, ValueType::DWord,
                                 ValueType::DInt, ValueType::Real})
        for (int byteOrder = 0; byteOrder < 2; ++byteOrder)
            for (int wordOrder = 0; wordOrder < 2; ++wordOrder)
                for (int decp = 0; decp <= 4; ++decp)
                    for (const Scaling& s : scalings)
                        for (const double value : values) {
                            RegisterDefinition reg = Writable(type, byteOrder, wordOrder, decp);
                            reg.ScalingEnable = s.on ? 1 : 0;
                            reg.OffsetA = s.a;
                            reg.Coef = s.coef;
                            reg.OffsetB = s.b;
                            const WritePlan plan = PlanRegisterWrite(reg, value, '.');
                            const std::string where =
                                "type " + std::to_string(int(type)) + " bytes " +
                                std::to_string(byteOrder) + " words " +
                                std::to_string(wordOrder) + " decp " + std::to_string(decp) +
                                " scaling " + std::to_string(s.on ? s.coef : 0) + " value " +
                                std::to_string(value);
                            // Word cannot hold -7.5, and Word with four decimals cannot hold
                            // 1234.5, because 12345000 exceeds 65535; such combinations must be
                            // refused as OutOfRange and never as anything else.
                            if (!plan.Ok()) {
                                // Only a value the type cannot hold is refused.
                                EXPECT_EQ(plan.Refusal, WriteRefusal::OutOfRange) << where;
                                continue;
                            }
                            // Two-word types go out as function 16 and one-word types as function
                            // 6.
                            EXPECT_EQ(plan.Function, reg.WordCount == 2 ? 16 : 6) << where;
                            EXPECT_EQ(plan.WordCount, reg.WordCount) << where;
                            // One raw unit shows as 10^-decp times |Coef|. For example, decp 2
                            // with Coef 4 gives 0.04, so the shown value may miss by half that,
                            // 0.02. Real keeps the value itself, so only the relative and absolute
                            // slack apply.
                            const double step = type == ValueType::Real
                                                    ? 0.0
                                                    : std::pow(10.0, -decp) *
                                                          (s.on ? std::fabs(s.coef) : 1.0);
                            // Worked case: a=2, coef=0.5, b=-3 and decp 1 with 12.34 needs
                            // (12.34+3)/0.5-2 = 28.68 read. That rounds to 28.7, which shows
                            // (28.7+2)×0.5-3 = 12.35. The error of 0.01 is within the tolerance of
                            // 0.025 plus slack.
                            const double tolerance =
                                step / 2 + std::fabs(value) * 1e-6 + 1e-6;
                            EXPECT_NEAR(ShownAfterRead(reg, plan), value, tolerance) << where;
                            // The words sent are the bytes a read returns, register by register.
                            for (int i = 0; i < plan.WordCount; ++i)
                                EXPECT_EQ(plan.Words[size_t(i)],
                                          plan.RawData[size_t(2 * i)] << 8 |
                                              plan.RawData[size_t(2 * i + 1)])
                                    << where;
                        }
}

struct KnownWords {
    ValueType type;
    int byteOrder, wordOrder;
    double value;
    std::vector<uint16_t> words;
};

class KnownWordsTest : public ::testing::TestWithParam<KnownWords> {};

// The simulator's fixed values in their layouts: what a device in that layout holds.
TEST_P(KnownWordsTest, LaidOutAsTheDeviceHoldsThem) {
    const KnownWords& c = GetParam();
    // Decimals are 0 and scaling is off here, so the value is encoded unchanged and only the byte
    // and word orders shape the words.
    const WritePlan plan = PlanRegisterWrite(Writable(c.type, c.byteOrder, c.wordOrder), c.value);
    ASSERT_TRUE(plan.Ok());
    // The table shows byte order 1 swapping the bytes inside each word and word order 1 swapping
    // the two words. With both set, both swaps apply.
    ASSERT_EQ(plan.WordCount, c.words.size());
    for (size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(plan.Words[i], c.words[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, KnownWordsTest,
    ::testing::Values(KnownWords{ValueType::Word, 0, 0, 300, {0x012C}},
                      KnownWords{ValueType::Word, 1, 0, 300, {0x2C01}},
                      KnownWords{ValueType::Int, 0, 0, -1234, {0xFB2E}},
                      KnownWords{ValueType::Int, 1, 0, -1234, {0x2EFB}},
                      KnownWords{ValueType::DWord, 0, 0, 123456789, {0xCD15, 0x075B}},
                      KnownWords{ValueType::DWord, 0, 1, 123456789, {0x075B, 0xCD15}},
                      KnownWords{ValueType::DWord, 1, 0, 123456789, {0x15CD, 0x5B07}},
                      KnownWords{ValueType::DWord, 1, 1, 123456789, {0x5B07, 0x15CD}},
                      KnownWords{ValueType::DInt, 0, 1, -123456789, {0xF8A4, 0x32EB}},
                      KnownWords{ValueType::Real, 0, 0, 123456.0, {0x2000, 0x47F1}},
                      KnownWords{ValueType::Real, 0, 1, 123456.0, {0x47F1, 0x2000}},
                      KnownWords{ValueType::Real, 1, 1, 123456.0, {0xF147, 0x0020}}));

TEST(RegisterWriteEncoding, RoundsToTheNearestValueTheRegisterHolds) {
    RegisterDefinition reg = Writable(ValueType::Word, 0, 0, 1);
    // With one decimal, 12.36 becomes 123.6 and rounds to 124, while 12.34 becomes 123.4 and
    // rounds to 123.
    EXPECT_EQ(PlanRegisterWrite(reg, 12.36).Words[0], 124);
    EXPECT_EQ(PlanRegisterWrite(reg, 12.34).Words[0], 123);
    // ValueText gives the value the register will really hold, written with the register's
    // decimals and the given separator.
    EXPECT_EQ(PlanRegisterWrite(reg, 12.36, '.').ValueText, "12.4");
    reg.ScalingEnable = 1;
    reg.Coef = 0.1f; // shown = read x 0.1: 2.0 shown is 20.0 read, 200 raw
    // The plan divides by the coefficient before applying the decimal: 2.0 / 0.1 = 20.0, and one
    // decimal makes that 200 raw.
    EXPECT_EQ(PlanRegisterWrite(reg, 2.0).Words[0], 200);
}

struct RefusalCase {
    ValueType type;
    int decp;
    const char* typed;
    WriteRefusal expected;
};

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, RefusedWithItsReason) {
    const RefusalCase& c = GetParam();
    RegisterDefinition reg = Writable(c.type, 0, 0, c.decp);
    // These limits are wider than Word and Int in some directions and narrower in others, so the
    // cases separate type range from user limits.
    reg.WriteMin = -50.0;
    reg.WriteMax = 70000.0;
    // The text overload is used, so parsing failures are refused here too, not only numeric ones.
    const WritePlan plan = PlanRegisterWrite(reg, QString::fromUtf8(c.typed), '.');
    EXPECT_EQ(plan.Refusal, c.expected) << c.typed;
}

// Int's -32768 fits the type but lies below WriteMin, giving BelowLimit. Int's 32768 is under
// WriteMax but outside the type, giving OutOfRange. DWord's 70001 fits the type but exceeds
// WriteMax. A comma is accepted as the decimal separator even with '.' passed, and surrounding
// spaces are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalTest,
    ::testing::Values(RefusalCase{ValueType::Word, 0, "65535", WriteRefusal::None},
                      RefusalCase{ValueType::Word, 0, "65536", WriteRefusal::OutOfRange},
                      RefusalCase{ValueType::Word, 0, "-1", WriteRefusal::OutOfRange},
                      RefusalCase{ValueType::Word, 1, "6553.5", WriteRefusal::None},
                      RefusalCase{ValueType::Word, 1, "6553.6", WriteRefusal::OutOfRange},
                      RefusalCase{ValueType::Int, 0, "32768", WriteRefusal::OutOfRange},
                      RefusalCase{ValueType::Int, 0, "-32768", WriteRefusal::BelowLimit},
                      RefusalCase{ValueType::Int, 0, "-50", WriteRefusal::None},
                      RefusalCase{ValueType::DWord, 0, "70001", WriteRefusal::AboveLimit},
                      RefusalCase{ValueType::Real, 0, "1,5", WriteRefusal::None},
                      RefusalCase{ValueType::Real, 0, " 2.5 ", WriteRefusal::None},
                      RefusalCase{ValueType::Real, 0, "nan", WriteRefusal::NotFinite},
                      RefusalCase{ValueType::Real, 0, "-inf", WriteRefusal::NotFinite},
                      RefusalCase{ValueType::Real, 0, "abc", WriteRefusal::NotNumber},
                      RefusalCase{ValueType::Real, 0, "", WriteRefusal::NotNumber},
                      RefusalCase{ValueType::Real, 0, "1.2.3", WriteRefusal::NotNumber}));

TEST(RegisterWriteEncoding, ARegisterNotOpenToWritingIsRefusedWhateverTheValue) {
    // Each refusal is provoked with the earlier causes cleared, so each reason is shown on its
    // own.
    RegisterDefinition reg = Writable(ValueType::Word);
    reg.WriteAllowed = false;
    EXPECT_EQ(PlanRegisterWrite(reg, 1.0).Refusal, WriteRefusal::NotAllowed);
    reg.WriteAllowed = true;
    reg.RegType = static_cast<uint8_t>(RegisterKind::Input);
    EXPECT_EQ(PlanRegisterWrite(reg, 1.0).Refusal, WriteRefusal::NotHolding);
    reg.RegType = static_cast<uint8_t>(RegisterKind::Holding);
    reg.NotPolled = true;
    EXPECT_EQ(PlanRegisterWrite(reg, 1.0).Refusal, WriteRefusal::NotPolled);
    reg.NotPolled = false;
    reg.ScalingEnable = 1;
    // A zero coefficient cannot be divided out, so no raw value maps back to the value typed.
    reg.Coef = 0.0f;
    EXPECT_EQ(PlanRegisterWrite(reg, 1.0).Refusal, WriteRefusal::NoInverse);
    RegisterDefinition real = Writable(ValueType::Real);
    // 1e39 lies beyond the largest float, so a Real register cannot hold it.
    EXPECT_EQ(PlanRegisterWrite(real, 1e39).Refusal, WriteRefusal::OutOfRange);
}

TEST(RegisterWriteEncoding, ReadBackComparesOnlyTheWordsWritten) {
    // 300 is 0x012C, so a one-word plan expects the bytes 01 2C. Bytes beyond the written words,
    // AA BB here, are ignored.
    const WritePlan one = PlanRegisterWrite(Writable(ValueType::Word), 300.0);
    EXPECT_TRUE(ReadBackMatches(one, {0x01, 0x2C, 0xAA, 0xBB}));
    EXPECT_FALSE(ReadBackMatches(one, {0x01, 0x2D, 0x00, 0x00}));
    const WritePlan two = PlanRegisterWrite(Writable(ValueType::DWord), 123456789.0);
    EXPECT_TRUE(ReadBackMatches(two, {0xCD, 0x15, 0x07, 0x5B}));
    // A difference in the last byte of the second word is enough to fail the comparison.
    EXPECT_FALSE(ReadBackMatches(two, {0xCD, 0x15, 0x07, 0x5C}));
}

// ---- Frames -----------------------------------------------------------------

TEST(WriteFrames, FunctionSixIsTheTextbookFrame) {
    const uint16_t word = 3;
    // The request holds slave 1, function 6, register address 1 and value 3, followed by two CRC
    // bytes.
    const std::vector<uint8_t> frame = BuildWriteRequest(1, 1, &word, 1);
    EXPECT_EQ(HexBytes(frame.data(), frame.size()), "01 06 00 01 00 03 98 0B");
}

TEST(WriteFrames, FunctionSixteenCarriesCountBytesAndWords) {
    const uint16_t words[2] = {0x000A, 0x0102};
    const std::vector<uint8_t> frame = BuildWriteRequest(0x11, 1, words, 2);
    // The 13 bytes are slave, function, two address bytes, two count bytes and a byte count of 4,
    // then four data bytes and two CRC bytes.
    ASSERT_EQ(frame.size(), 13u);
    EXPECT_EQ(HexBytes(frame.data(), 11), "11 10 00 01 00 02 04 00 0A 01 02");
    // The CRC covers the 11 bytes before it and is placed high byte first.
    const uint16_t crc = CModbus::Crc16(frame.data(), 11);
    EXPECT_EQ(frame[11], crc >> 8);
    EXPECT_EQ(frame[12], crc & 0xFF);
}

// Appends the CRC in the same high-then-low order the frame test checks, so replies built here
// carry a CRC that CheckWriteReply can accept.
std::vector<uint8_t> WithCrc(std::vector<uint8_t> bytes) {
    const uint16_t crc = CModbus::Crc16(bytes.data(), bytes.size());
    bytes.push_back(uint8_t(crc >> 8));
    bytes.push_back(uint8_t(crc & 0xFF));
    return bytes;
}

TEST(WriteFrames, OnlyTheExactEchoOrConfirmationConfirms) {
    using Kind = WriteReplyCheck::Kind;
    const uint16_t word = 300;
    const std::vector<uint8_t> six = BuildWriteRequest(1, 36, &word, 1);
    // For function 6, a correct reply is the request echoed byte for byte.
    EXPECT_EQ(CheckWriteReply(six, six.data(), six.size()).What, Kind::Confirmed);
    // This reply has a valid CRC but a value one higher than was written, so it must not confirm.
    const std::vector<uint8_t> otherValue = WithCrc({1, 6, 0, 36, 0x01, 0x2D});
    EXPECT_EQ(CheckWriteReply(six, otherValue.data(), otherValue.size()).What, Kind::Bad);
    const std::vector<uint8_t> otherSlave = WithCrc({2, 6, 0, 36, 0x01, 0x2C});
    EXPECT_EQ(CheckWriteReply(six, otherSlave.data(), otherSlave.size()).What, Kind::Bad);
    std::vector<uint8_t> badCrc = six;
    badCrc.back() ^= 1;
    // Flipping one bit of the CRC alone is enough to reject an otherwise exact echo.
    EXPECT_EQ(CheckWriteReply(six, badCrc.data(), badCrc.size()).What, Kind::Bad);

    // An exception reply has the function with its high bit set (0x86 for 6) followed by a code,
    // which is returned in ExceptionCode.
    const std::vector<uint8_t> exception = WithCrc({1, 0x86, 2});
    const WriteReplyCheck refused = CheckWriteReply(six, exception.data(), exception.size());
    EXPECT_EQ(refused.What, Kind::Exception);
    EXPECT_EQ(refused.ExceptionCode, 2);

    const uint16_t words[2] = {1, 2};
    const std::vector<uint8_t> sixteen = BuildWriteRequest(1, 40, words, 2);
    // For function 16, the confirmation repeats slave, function, address and count but not the
    // data words.
    const std::vector<uint8_t> confirmation = WithCrc({1, 0x10, 0, 40, 0, 2});
    EXPECT_EQ(CheckWriteReply(sixteen, confirmation.data(), confirmation.size()).What,
              Kind::Confirmed);
    // The count of 1 differs from the 2 words sent, so this reply is Bad.
    const std::vector<uint8_t> wrongCount = WithCrc({1, 0x10, 0, 40, 0, 1});
    EXPECT_EQ(CheckWriteReply(sixteen, wrongCount.data(), wrongCount.size()).What, Kind::Bad);
}

// ---- Section keys -----------------------------------------------------------

TEST(WriteKeys, OnlyTheSettingsMadeAreKeptAndOtherKeysStay) {
    RegisterSectionKeys keys{{"Other", "x"}};
    RegisterDefinition reg;
    // A default definition has writing off and no limits, so storing adds no key and leaves the
    // unrelated key in place.
    StoreWriteKeys(reg, keys);
    EXPECT_EQ(keys, (RegisterSectionKeys{{"Other", "x"}}));

    reg.WriteAllowed = true;
    reg.WriteMax = 12.5;
    // Only settings that were made get keys. WriteMin is unset, so it gets none, and the new keys
    // follow the existing one.
    StoreWriteKeys(reg, keys);
    EXPECT_EQ(keys, (RegisterSectionKeys{{"Other", "x"}, {"WriteAllowed", "1"},
                                         {"WriteMax", "12.5"}}));
    RegisterDefinition back;
    back.WriteMin = 3.0; // a stale limit is cleared by the reading
    // Reading also resets fields whose keys are absent, as WriteMin shows.
    ReadWriteKeys(keys, back);
    EXPECT_TRUE(back.WriteAllowed);
    EXPECT_FALSE(back.WriteMin.has_value());
    EXPECT_EQ(back.WriteMax, 12.5);
}

RegisterList OneRegisterList(bool writable) {
    RegisterList list;
    RegisterDefinition reg;
    reg.Name = "Setpoint";
    // The register's lines are appended first. The write keys then go into section 0 of the list,
    // as a second step.
    list.Append(BuildRegisterLines(reg, '.'));
    if (writable) {
        reg.WriteAllowed = true;
        reg.WriteMin = -5;
        // 1e6 is chosen to check that the file stores it as plain digits, "1000000", with no
        // exponent.
        reg.WriteMax = 1e6;
        StoreWriteKeys(reg, list, 0);
    }
    return list;
}

TEST(WriteKeys, AListFileCarriesThemAndTheTableGetsThem) {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.ini");
    ProgramSettings saved;
    saved.List = OneRegisterList(true);
    ASSERT_TRUE(SaveListFile(path, saved).Ok);
    IniFile ini;
    ASSERT_TRUE(IniFile::Load(path, ini).Ok);
    // The first register's section is Node0.
    EXPECT_EQ(ini.ReadString(u"Node0", u"WriteAllowed", ""), "1");
    EXPECT_EQ(ini.ReadString(u"Node0", u"WriteMin", ""), "-5");
    EXPECT_EQ(ini.ReadString(u"Node0", u"WriteMax", ""), "1000000");

    ProgramSettings loaded;
    RegisterTable table;
    // Loading fills both the list and the register table built from it. The table's register must
    // carry the limits parsed back into numbers.
    ASSERT_TRUE(LoadListFile(path, loaded, table, '.').Ok());
    EXPECT_EQ(loaded.List, saved.List);
    EXPECT_TRUE(table.Registers[0].WriteAllowed);
    EXPECT_EQ(table.Registers[0].WriteMin, -5.0);
    EXPECT_EQ(table.Registers[0].WriteMax, 1e6);
}

TEST(WriteKeys, AListWithoutThemWritesNoneAndAReusedSectionLosesThem) {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.ini");
    ProgramSettings plain;
    plain.List = OneRegisterList(false);
    ASSERT_TRUE(SaveListFile(path, plain).Ok);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A list with no register open to writing must not contain any key with Write in its name.
    EXPECT_FALSE(file.readAll().contains("Write"));
    file.close();

    // Node0 allowed writing; the register now saved there does not.
    ProgramSettings writable;
    writable.List = OneRegisterList(true);
    // The same file is saved first with the keys and then without them. The second save must drop
    // the keys from Node0 rather than keep them from the earlier content.
    ASSERT_TRUE(SaveListFile(path, writable).Ok);
    ASSERT_TRUE(SaveListFile(path, plain).Ok);
    ProgramSettings loaded;
    RegisterTable table;
    ASSERT_TRUE(LoadListFile(path, loaded, table, '.').Ok());
    EXPECT_FALSE(table.Registers[0].WriteAllowed);
    EXPECT_FALSE(table.Registers[0].WriteMin.has_value());
}

// ---- The write log ----------------------------------------------------------

TEST(WriteLog, LinesAreAppendedUnderOneHeading) {
    QTemporaryDir dir;
    // The log file goes beside the given configuration file, named writes.csv.
    const QString path = WriteLogPath(dir.filePath("config.ini"));
    EXPECT_EQ(path, dir.filePath("writes.csv"));
    // The milliseconds, 12, must appear as three digits, ".012", in the logged time.
    WriteLogEntry entry{QDateTime(QDate(2026, 12, 13), QTime(23, 5, 7, 12)),
                        "Setpoint", 1, 36, "30.0 °C", "31.5 °C", "013B", "Setpoint: zapisano 31.5 °C."};
    QString error;
    ASSERT_TRUE(AppendWriteLog(path, entry, error)) << error.toStdString();
    // A result containing the separator and quotes is written quoted, with each inner quote
    // doubled.
    entry.Result = "a; \"quoted\" result";
    ASSERT_TRUE(AppendWriteLog(path, entry, error));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Lines end in CR LF, so splitting leaves an empty last element after the heading and the two
    // entries.
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n");
    ASSERT_EQ(lines.size(), 4); // heading, two lines, the empty rest
    // The heading carries its own line ending, so it is trimmed before comparing.
    EXPECT_EQ(lines[0], WriteLogHeading().trimmed());
    EXPECT_EQ(lines[1], "2026-12-13 23:05:07.012;Setpoint;1;36;30.0 °C;31.5 °C;013B;"
                        "Setpoint: zapisano 31.5 °C.");
    EXPECT_TRUE(lines[2].endsWith(";\"a; \"\"quoted\"\" result\""));
    // Appending into a folder that does not exist fails and fills the error text.
    EXPECT_FALSE(AppendWriteLog(dir.filePath("no/such/folder/writes.csv"), entry, error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
