// SPDX-License-Identifier: GPL-3.0-or-later
// The INI module: matching, value forms, in-place writes, encodings and safe saving.
#include "files/ini_file.h"
#include "files/text_encoding.h"

#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/unprivileged_rerun.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses EXPECT, not ASSERT, because a fatal gtest assertion cannot be used in a function that
// returns a value. A failed open yields an empty array, and the comparison that follows fails.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Replaces the whole file with the given bytes and checks that every byte was written.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Covers one case of each rule: a comment holding '=', a key before any section, and blanks and
// tabs around keys and values. It also has an empty value, a hexadecimal number, one key twice in
// different case, a section name repeated in other case and a value holding a second '='.
const char* const Sample = "; comment=ignored\n"
                           "orphan=before any section\n"
                           "[Options]\n"
                           "  AutoConnect =  1  \n"
                           "Name=\tLong value with blanks \t\n"
                           "Empty=\n"
                           "Number=0x1F\n"
                           "dup=first\n"
                           "DUP=second\n"
                           "\n"
                           "[options]\n"
                           "Late=in the second section of the same name\n"
                           "[Chart]\n"
                           "Title=a=b\n";

TEST(IniRead, SectionsAndKeysIgnoreCaseAndValuesAreTrimmed) {
    const IniFile ini = IniFile::FromText(QString::fromLatin1(Sample));
    EXPECT_EQ(ini.ReadString(u"OPTIONS", u"autoconnect", "x"), "1");
    EXPECT_EQ(ini.ReadString(u"Options", u"Name", "x"), "Long value with blanks");
    EXPECT_EQ(ini.ReadString(u"Options", u"Empty", "x"), "");
    // dup and DUP are one key, and the first line holding it wins.
    EXPECT_EQ(ini.ReadString(u"Options", u"dup", "x"), "first");
    // Only the first '=' splits the key from the value.
    EXPECT_EQ(ini.ReadString(u"Chart", u"Title", "x"), "a=b");
    // missing keys and sections, keys outside sections and comments read as the default
    EXPECT_EQ(ini.ReadString(u"Options", u"Missing", "def"), "def");
    EXPECT_EQ(ini.ReadString(u"Nowhere", u"Name", "def"), "def");
    // A key above the first section cannot be reached, not even with an empty section name.
    EXPECT_EQ(ini.ReadString(u"", u"orphan", "def"), "def");
    EXPECT_EQ(ini.ReadString(u"Options", u"; comment", "def"), "def");
    // the first of two equal sections is the one read
    EXPECT_EQ(ini.ReadString(u"Options", u"Late", "def"), "def");
    // Names are listed as spelled and in file order, duplicates included.
    EXPECT_EQ(ini.SectionNames(), (QStringList{"Options", "options", "Chart"}));
}

// Each value is written as the only key of section S. expected is what ReadInteger gives with
// default -7, and boolean is what ReadBool gives with default false.
struct IntegerCase {
    const char* value;
    int32_t expected; // default is -7
    bool boolean;     // ReadBool with default false
};

class IniIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IniIntegerTest, IntegersAndBooleans) {
    const IntegerCase& c = GetParam();
    const IniFile ini = IniFile::FromText(QStringLiteral("[S]\nK=%1\n").arg(c.value));
    EXPECT_EQ(ini.ReadInteger(u"S", u"K", -7), c.expected) << c.value;
    EXPECT_EQ(ini.ReadBool(u"S", u"K", false), c.boolean) << c.value;
}

// Values are trimmed, and both 0x and $ mark hexadecimal, so 0x1F is 31 and $10 is 16. A nonzero
// integer reads as true and 0 as false. Text that is not wholly an integer, an empty value, "true"
// and 4294967296 (2^32, too large for 32 bits) all give the default.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniIntegerTest,
    ::testing::Values(IntegerCase{"12", 12, true}, IntegerCase{"  -3 ", -3, true},
                      IntegerCase{"0", 0, false}, IntegerCase{"1", 1, true},
                      IntegerCase{"2", 2, true}, IntegerCase{"0x1F", 31, true},
                      IntegerCase{"$10", 16, true}, IntegerCase{"0x0", 0, false},
                      IntegerCase{"", -7, false}, IntegerCase{"abc", -7, false},
                      IntegerCase{"12abc", -7, false}, IntegerCase{"true", -7, false},
                      IntegerCase{"4294967296", -7, false}));

// With default true, a missing key and a value that is not an integer both give true: ReadBool
// keeps the default rather than reading "yes" in any way.
TEST(IniRead, MissingBooleanKeepsItsDefault) {
    const IniFile ini = IniFile::FromText("[S]\nJunk=yes\n");
    EXPECT_TRUE(ini.ReadBool(u"S", u"Missing", true));
    EXPECT_TRUE(ini.ReadBool(u"S", u"Junk", true));
}

// Each write is checked against one exact text, which fixes where lines go and what stays
// untouched.
TEST(IniWrite, ReplacesInPlaceAppendsToSectionAndAddsSectionsAtTheEnd) {
    IniFile ini = IniFile::FromText("; keep me\n"
                                    "[Options]\n"
                                    "  AutoConnect = 0\n"
                                    "Other=x\n"
                                    "\n"
                                    "[Chart]\n"
                                    "Title=old\n");
    // The key is matched regardless of case. The line keeps its leading blanks and key spelling up
    // to '=', and only the value is replaced, with 1 for true.
    ini.WriteBool(u"options", u"AUTOCONNECT", true);   // in place, original spelling kept
    // A new key goes after the last key of its section, before the blank line that ends it.
    ini.WriteInteger(u"Options", u"Baudrate", 3);      // appended before the blank line
    ini.WriteString(u"Display_HEX", u"Enable", "1");   // new section at the end
    // The line break becomes a space, so the value stays on one line.
    ini.WriteString(u"Chart", u"Title", "two\nlines"); // one key, one line
    EXPECT_EQ(ini.ToText(), "; keep me\n"
                            "[Options]\n"
                            "  AutoConnect =1\n"
                            "Other=x\n"
                            "Baudrate=3\n"
                            "\n"
                            "[Chart]\n"
                            "Title=two lines\n"
                            "[Display_HEX]\n"
                            "Enable=1\n");
    EXPECT_TRUE(ini.ReadBool(u"Options", u"AutoConnect", false));
}

// A value with blanks at either end, or one that both begins and ends with a quote, is written
// inside one extra pair of quotes. Reading then trims, removes that pair and gives back the
// written text. Quotes inside a value are left alone, and new lines take the file's CRLF.
TEST(IniWrite, EveryValueReadsBackAsWrittenAndLineEndsAreKept) {
    IniFile ini = IniFile::FromText("[Node0]\r\nUnit=Unit: bar\r\n");
    ini.WriteString(u"Node0", u"Unit", "Unit:  ");
    ini.WriteString(u"Node0", u"Name", "  Pump");
    ini.WriteString(u"Node0", u"Quoted", "\"Hala 1\"");
    ini.WriteString(u"Node0", u"Inner", "a \"b\" c");
    EXPECT_EQ(ini.ToText(), "[Node0]\r\n"
                            "Unit=\"Unit:  \"\r\n"
                            "Name=\"  Pump\"\r\n"
                            "Quoted=\"\"Hala 1\"\"\r\n"
                            "Inner=a \"b\" c\r\n");
    const IniFile again = IniFile::FromText(ini.ToText());
    EXPECT_EQ(again.ReadString(u"Node0", u"Unit", "x"), "Unit:  ");
    EXPECT_EQ(again.ReadString(u"Node0", u"Name", "x"), "  Pump");
    EXPECT_EQ(again.ReadString(u"Node0", u"Quoted", "x"), "\"Hala 1\"");
    EXPECT_EQ(again.ReadString(u"Node0", u"Inner", "x"), "a \"b\" c");
}

// Values as the Windows profile reader gives them: trimmed, then one pair of
// enclosing quotes removed.
TEST(IniRead, EnclosingQuotesAreRemoved) {
    // a keeps its inner blanks once the outer ones are trimmed, and single quotes also count as a
    // pair. c has different quotes at its two ends and keeps them, and a lone quote is not a pair.
    // Two quotes give an empty value, and ReadInteger sees n without its quotes as 12.
    const IniFile ini = IniFile::FromText("[S]\n"
                                          "a = \"  x  \" \n"
                                          "b='abc'\n"
                                          "c=\"abc'\n"
                                          "d=\"\n"
                                          "e=\"\"\n"
                                          "n=\"12\"\n");
    EXPECT_EQ(ini.ReadString(u"S", u"a", "?"), "  x  ");
    EXPECT_EQ(ini.ReadString(u"S", u"b", "?"), "abc");
    EXPECT_EQ(ini.ReadString(u"S", u"c", "?"), "\"abc'");
    EXPECT_EQ(ini.ReadString(u"S", u"d", "?"), "\"");
    EXPECT_EQ(ini.ReadString(u"S", u"e", "?"), "");
    EXPECT_EQ(ini.ReadInteger(u"S", u"n", -1), 12);
}

// Unchanged text comes back as it was, except that a last line gets its break and lines ended by a
// lone CR come back ending in LF.
TEST(IniText, TextOfAnUntouchedFileIsKept) {
    const QString text = QString::fromLatin1(Sample);
    EXPECT_EQ(IniFile::FromText(text).ToText(), text);
    EXPECT_EQ(IniFile::FromText("[A]\nk=v").ToText(),
              "[A]\nk=v\n"); // a last line without its break
    EXPECT_EQ(IniFile::FromText("").ToText(), "");
    // a lone CR ends a line too
    const IniFile cr = IniFile::FromText("[A]\rk=v\rj = w");
    EXPECT_EQ(cr.ReadString(u"A", u"k", "x"), "v");
    EXPECT_EQ(cr.ReadString(u"A", u"j", "x"), "w");
    EXPECT_EQ(cr.ToText(), "[A]\nk=v\nj = w\n");
}

// --- encodings --------------------------------------------------------------

TEST(TextEncoding, Windows1250TableAgreesWithTheSystemCodec) {
    // Compares the program's own decoding table with Qt's codec one byte at a time over
    // 0x80..0xFF, and is skipped when Qt has no such codec.
    QStringDecoder system("windows-1250");
    if (!system.isValid()) GTEST_SKIP() << "Qt has no Windows-1250 codec here (built without ICU)";
    for (int b = 0x80; b <= 0xFF; ++b) {
        if (b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98)
            continue; // undefined in the code page
        const QByteArray byte(1, static_cast<char>(b));
        EXPECT_EQ(DecodeWindows1250(byte), system.decode(byte)) << "byte " << b;
    }
}

struct DecodeCase {
    const char* label;
    QByteArray bytes;
    QString text;
};

// Lets gtest print the case's label instead of its byte array.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.label;
}

class DecodeFileTextTest : public ::testing::TestWithParam<DecodeCase> {};

// Each line is decoded on its own: as UTF-8 when all of it is valid UTF-8, otherwise as
// Windows-1250.
TEST_P(DecodeFileTextTest, EachLineUtf8ElseWindows1250) {
    EXPECT_EQ(DecodeFileText(GetParam().bytes), GetParam().text);
}

// A leading byte order mark is dropped. A truncated, overlong or surrogate sequence is not valid
// UTF-8, so its whole line is read as Windows-1250. Other lines are still decoded on their own
// whether CR, LF or CRLF ends them, and the breaks themselves are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeFileTextTest,
    ::testing::Values(DecodeCase{"ascii", "Name=Pump", "Name=Pump"},
                      DecodeCase{"utf8", "Name=\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", u"Name=żółć"_qs},
                      DecodeCase{"utf8 with bom", "\xEF\xBB\xBFName=\xC5\x81", u"Name=Ł"_qs},
                      DecodeCase{"cp1250", "Name=\xBF\xF3\xB3\xE6 \x9C\xB9", u"Name=żółć śą"_qs},
                      DecodeCase{"cp1250 degree",
                                 "Unit=\xB0"
                                 "C",
                                 u"Unit=°C"_qs},
                      // within a line, one stray byte makes all of it Windows-1250
                      DecodeCase{"mixed in a line", "\xC5\xBC \xBF", u"ĹĽ ż"_qs},
                      DecodeCase{"truncated utf8", "ab\xC5", u"abĹ"_qs},
                      DecodeCase{"overlong utf8", "\xC0\xAF", u"ŔŻ"_qs},
                      DecodeCase{"utf8 surrogate", "\xED\xA0\x80", u"í\u00A0€"_qs},
                      // but it spoils no other line, whatever ends the lines
                      DecodeCase{"stray byte on another line",
                                 "[Node0]\r\nName=Ci\xC5\x9Bnienie\r\nUnit=\xC2\xB0"
                                 "C\r\n[X]\r\nk=\xFF\r\n",
                                 u"[Node0]\r\nName=Ciśnienie\r\nUnit=°C\r\n[X]\r\nk=˙\r\n"_qs},
                      DecodeCase{"lone cr and lf", "a=\xC5\x82\rb=\xB3\nc=\xC5\x82",
                                 u"a=ł\rb=ł\nc=ł"_qs},
                      DecodeCase{"windows lines in a utf8 file",
                                 "\xEF\xBB\xBFName=\xC5\x81\nConverterName=Z\xB3\xB9"
                                 "cze\n",
                                 u"Name=Ł\nConverterName=Złącze\n"_qs},
                      DecodeCase{"empty lines", "\n\r\n\xB0\n", u"\n\r\n°\n"_qs}),
    [](const auto& info) {
        // Test names may not contain spaces, so each becomes an underscore.
        std::string name = info.param.label;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

// The exit save writes back what was read: the names stay whole and the
// stray line becomes UTF-8 too.
TEST(IniFile, AStrayByteLeavesTheOtherLinesWholeThroughASave) {
    // After a load and a save, the valid UTF-8 lines come back byte for byte, and the line read as
    // Windows-1250 is written as UTF-8.
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    WriteBytes(path, "[Node0]\nName=Ci\xC5\x9Bnienie\nUnit=\xC2\xB0"
                     "C\n[Chart]\nTitle=\xFF\n");
    IniFile ini;
    ASSERT_TRUE(IniFile::Load(path, ini).Ok);
    EXPECT_EQ(ini.ReadString(u"Node0", u"Name", ""), u"Ciśnienie"_qs);
    EXPECT_EQ(ini.ReadString(u"Node0", u"Unit", ""), u"°C"_qs);
    ASSERT_TRUE(ini.Save(path).Ok);
    EXPECT_EQ(ReadBytes(path), "[Node0]\nName=Ci\xC5\x9Bnienie\nUnit=\xC2\xB0"
                               "C\n[Chart]\nTitle=\xCB\x99\n");
}

// A file read as Windows-1250 is saved as UTF-8, with its CRLF line ends kept.
TEST(IniFile, SavesAsUtf8WhatWasReadAsWindows1250) {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.ini");
    WriteBytes(path, "[Node0]\r\nName=Ci\x9Cnienie\r\n");
    IniFile ini;
    ASSERT_TRUE(IniFile::Load(path, ini).Ok);
    EXPECT_EQ(ini.ReadString(u"Node0", u"Name", ""), u"Ciśnienie"_qs);
    ASSERT_TRUE(ini.Save(path).Ok);
    EXPECT_EQ(ReadBytes(path), "[Node0]\r\nName=Ci\xC5\x9Bnienie\r\n");
}

// --- loading and saving ------------------------------------------------------

TEST(IniFile, MissingFileReadsAsEmptyAndADirectoryIsAnError) {
    // Loading replaces the object's content. A missing file is not an error and leaves it empty. A
    // folder is a read failure (Write false) whose message holds the path in native form.
    QTemporaryDir dir;
    IniFile ini = IniFile::FromText("[A]\nk=v\n");
    const FileResult missing = IniFile::Load(dir.filePath("nothing.ini"), ini);
    EXPECT_TRUE(missing.Ok);
    EXPECT_EQ(ini.ToText(), "");

    const FileResult folder = IniFile::Load(dir.path(), ini);
    EXPECT_FALSE(folder.Ok);
    EXPECT_FALSE(folder.Write);
    EXPECT_TRUE(folder.Message().contains(QDir::toNativeSeparators(dir.path())));
}

// A file over the limit is not read (a wrong file picked, or one blown up) and,
// since what cannot be read is not written, not rewritten either.
TEST(IniFile, AFileOverTheSizeLimitIsNeitherReadNorWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    // Tries a file of exactly the limit, which must be read, and one of a byte more, which must be
    // refused with nothing read.
    for (const qint64 size : {MaxProgramFileBytes, MaxProgramFileBytes + 1}) {
        const bool tooLarge = size > MaxProgramFileBytes;
        WriteBytes(path, "[Options]\nNodeNumbers=1\n");
        QFile file(path);
        ASSERT_TRUE(file.resize(size)); // sparse: no need to write it all
        QByteArray bytes;
        const FileResult read = ReadWholeFile(path, bytes);
        EXPECT_EQ(read.Ok, !tooLarge) << size;
        EXPECT_EQ(bytes.size(), tooLarge ? 0 : size);
        if (!tooLarge) continue;
        // The refusal names the file and gives both the file's size and the limit in MB.
        EXPECT_TRUE(read.Message().contains(QDir::toNativeSeparators(path)));
        EXPECT_TRUE(read.Message().contains("17 MB") && read.Message().contains("16 MB"))
            << read.Message().toStdString();

        // Update reads, applies the change and saves. The refused read stops it before any write,
        // yet it is reported in a failed write's wording, and the file keeps both its size and its
        // first bytes.
        const FileResult update =
            IniFile::Update(path, [](IniFile& ini) { ini.WriteString(u"Chart", u"Title", "x"); });
        EXPECT_FALSE(update.Ok);
        EXPECT_TRUE(update.Write) << "refused at the read, told as the write it stops";
        EXPECT_TRUE(update.Message().contains("zapisać")) << update.Message().toStdString();
        EXPECT_EQ(QFileInfo(path).size(), size);
        QFile again(path);
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        EXPECT_EQ(again.read(12), "[Options]\nNo");
    }
}

// Save creates a missing folder. Through a symbolic link it rewrites the target, keeps the link,
// keeps the target's mode 0640 and leaves no temporary file.
TEST(IniFile, SaveCreatesTheFolderKeepsPermissionsAndFollowsLinks) {
    QTemporaryDir dir;
    const QString nested = dir.filePath("telmaro/config.ini");
    IniFile ini = IniFile::FromText("[A]\nk=v\n");
    ASSERT_TRUE(ini.Save(nested).Ok);
    EXPECT_EQ(ReadBytes(nested), "[A]\nk=v\n");

    const QString target = dir.filePath("real.ini");
    WriteBytes(target, "old\n");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    const QString link = dir.filePath("link.ini");
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(ini.Save(link).Ok);
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link itself stays";
    EXPECT_EQ(ReadBytes(target), "[A]\nk=v\n");
    // stat follows the link, so this is the target's mode.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Counts files only: the real file and the link. The folder created above is not a file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "no temporary file is left beside";
}

// A save the file system refuses: reported with the path and a reason, and the
// old file stays whole. Run as root, the read-only cases run as nobody.
enum class Refusal { ReadOnlyFolder, ReadOnlyFile, FileSizeLimit, ParentIsAFile };

class IniSaveRefusedTest : public ::testing::TestWithParam<Refusal> {};

// Every case must fail as a write with the expected errno and name the native path. It must also
// leave the old bytes and no other file in the folder.
TEST_P(IniSaveRefusedTest, OldFileStaysWhole) {
    const bool readOnly =
        GetParam() == Refusal::ReadOnlyFolder || GetParam() == Refusal::ReadOnlyFile;
    if (readOnly && RanAsUnprivilegedUser()) return;
    QTemporaryDir dir;
    QString path = dir.filePath("config.ini");
    const QByteArray old = "[Options]\nNodeNumbers=2\n";
    WriteBytes(path, old);
    IniFile ini = IniFile::FromText(QString::fromLatin1(old));
    // The new 4000-character value makes the save far longer than the 64 bytes the size-limit case
    // allows.
    ini.WriteString(u"Chart", u"Title", QString(4000, QLatin1Char('x')));

    FileResult result;
    switch (GetParam()) {
    case Refusal::ReadOnlyFolder:
        // Without write permission on the folder no file can be created in it. The permission is
        // given back right after the save, so the later reads and the folder's removal work.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
        result = ini.Save(path);
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        break;
    case Refusal::ReadOnlyFile:
        // Only the file is read-only and the folder stays writable, yet the save must still fail
        // with EACCES.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        result = ini.Save(path);
        break;
    case Refusal::FileSizeLimit: {
        // The disk "fills up" after 64 bytes: a short write must not become a short file.
        auto* previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        // Only the soft limit is lowered, which the process may raise back to the saved value.
        small.rlim_cur = 64;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        result = ini.Save(path);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        break;
    }
    case Refusal::ParentIsAFile:
        // config.ini is a regular file, so a path under it fails with ENOTDIR.
        path = dir.filePath("config.ini/inner.ini");
        result = ini.Save(path);
        break;
    }

    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Write);
    // The reason the system gave, in own words where it is a usual one.
    const int expected = GetParam() == Refusal::FileSizeLimit   ? EFBIG
                         : GetParam() == Refusal::ParentIsAFile ? ENOTDIR
                                                                : EACCES;
    EXPECT_EQ(result.Error, expected) << qt_error_string(result.Error).toStdString();
    EXPECT_EQ(result.Reason(), FileErrorReason(expected, Language::Polish));
    EXPECT_TRUE(result.Message().contains(QDir::toNativeSeparators(path)))
        << result.Message().toStdString();
    // Reads config.ini itself, since in the ParentIsAFile case path points inside it.
    EXPECT_EQ(ReadBytes(dir.filePath("config.ini")), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"config.ini"})
        << "no temporary file is left beside";
}

// What the user reads: the operation, the file and the reason, all in one language.
struct FileMessageCase {
    // error is the errno, and write picks the read or the write wording.
    int error;
    bool write;
    Language language;
    const char* expected; // %1 the path; empty reason: the system's text of `error`
};

class FileMessageTest : public ::testing::TestWithParam<FileMessageCase> {};

// A template ending in ": " has no reason of its own for that errno, so the system's text from
// qt_error_string is appended. This is the case for EXDEV and EIO.
TEST_P(FileMessageTest, NamesTheOperationAndGivesTheReasonInTheLanguage) {
    const FileMessageCase& c = GetParam();
    const QString path = "/dane/lista.ini";
    const FileResult r =
        c.write ? FileResult::WriteFailure(path, c.error) : FileResult::ReadFailure(path, c.error);
    QString expected = QString::fromUtf8(c.expected).arg(path);
    if (expected.endsWith(": ")) expected += qt_error_string(c.error);
    EXPECT_EQ(r.Message(c.language), expected);
}

// Own reasons exist for ENOENT, EACCES, EPERM, EISDIR, ENOSPC, EROFS and EFBIG, while EXDEV and
// EIO fall back to the system's text.
INSTANTIATE_TEST_SUITE_P(
    Reasons, FileMessageTest,
    ::testing::Values(
        FileMessageCase{ENOENT, false, Language::Polish,
                        "Nie można odczytać pliku %1: nie ma takiego pliku ani folderu"},
        FileMessageCase{ENOENT, false, Language::English,
                        "Cannot read the file %1: no such file or folder"},
        FileMessageCase{EACCES, true, Language::Polish,
                        "Nie można zapisać pliku %1: brak uprawnień"},
        FileMessageCase{EPERM, true, Language::English,
                        "Cannot write the file %1: permission denied"},
        FileMessageCase{EISDIR, true, Language::Polish,
                        "Nie można zapisać pliku %1: to jest folder, a nie plik"},
        FileMessageCase{EISDIR, false, Language::English,
                        "Cannot read the file %1: it is a folder, not a file"},
        FileMessageCase{ENOSPC, true, Language::Polish,
                        "Nie można zapisać pliku %1: brak miejsca na dysku"},
        FileMessageCase{ENOSPC, true, Language::English,
                        "Cannot write the file %1: the disk is full"},
        FileMessageCase{EROFS, true, Language::Polish,
                        "Nie można zapisać pliku %1: system plików jest tylko do odczytu"},
        FileMessageCase{EROFS, true, Language::English,
                        "Cannot write the file %1: the file system is read-only"},
        // The process's file-size limit (ulimit -f): a recording that grows up to it.
        FileMessageCase{EFBIG, true, Language::Polish,
                        "Nie można zapisać pliku %1: plik osiągnął największy rozmiar, na jaki "
                        "system pozwala programowi (ulimit -f)"},
        FileMessageCase{EFBIG, true, Language::English,
                        "Cannot write the file %1: the file reached the largest size the system "
                        "allows the program (ulimit -f)"},
        FileMessageCase{EXDEV, true, Language::English, "Cannot write the file %1: "},
        FileMessageCase{EIO, false, Language::Polish, "Nie można odczytać pliku %1: "}));

// With SizeMb set, an EFBIG read failure gives the file's size and the limit rather than the
// ulimit reason that EFBIG has in the table above.
TEST(FileMessage, AFileOverTheLimitIsToldWithItsSizeInTheLanguage) {
    FileResult r = FileResult::ReadFailure("/dane/duzy.ini", EFBIG);
    r.SizeMb = 17;
    EXPECT_EQ(r.Message(Language::English),
              "Cannot read the file /dane/duzy.ini: the file has 17 MB, and the program's files "
              "may have at most 16 MB");
    EXPECT_EQ(r.Message(Language::Polish),
              "Nie można odczytać pliku /dane/duzy.ini: plik ma 17 MB, a pliki programu mogą mieć "
              "najwyżej 16 MB");
}

// Saving a list over a folder once told the user the file could not be read.
TEST(FileMessage, SavingOverAFolderIsAFailedWriteBecauseItIsAFolder) {
    // Update on a path that is a folder fails as a write with EISDIR, so the message speaks of
    // writing.
    QTemporaryDir dir;
    const FileResult r =
        IniFile::Update(dir.path(), [](IniFile& ini) { ini.WriteString(u"A", u"k", "v"); });
    EXPECT_TRUE(r.Write);
    EXPECT_EQ(r.Error, EISDIR);
    EXPECT_TRUE(r.Message(Language::English).startsWith("Cannot write the file "))
        << r.Message(Language::English).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, IniSaveRefusedTest,
                         ::testing::Values(Refusal::ReadOnlyFolder, Refusal::ReadOnlyFile,
                                           Refusal::FileSizeLimit, Refusal::ParentIsAFile));

} // namespace
