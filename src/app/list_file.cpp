// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/list_file.h"

#include "app/settings_keys.h"
#include "files/text_encoding.h"
#include "numbers/number_parse.h"
#include "registers/alarm_limit_text.h"
#include "registers/register_write_keys.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

// Key of each line in a register section, by index: ReadListFile and WriteListFile use the same
// index k here, in RegisterLineGroup and in RegisterLinePrefixes, so the three must stay in the
// same order.
const std::array<const char*, RegisterLineCount> RegisterLineKeys = {
    "Name",      "Slave", "Address", "ValType", "Timeout", "RegType", "ByteOrder",
    "RegsOrder", "Unit",  "Decp",    "Coef",    "OffsetA", "OffsetB", "ScalingEnable"};

namespace {

QString NodeSection(int index) {
    return QStringLiteral("Node%1").arg(index);
}

// Column n is stored as R(n+1), e.g. column 0 under the key R1.
QString RecordColumnKey(int column) {
    return QStringLiteral("R%1").arg(column + 1);
}

// Only the presence of these keys matters: IsRegisterListFile takes a file holding any one of
// them, whatever its value, as a register list.
constexpr QStringView OptionKeys[] = {u"MaxReadFreq",   u"AutoConnect", u"AutoStartVisualisation",
                                      u"ConverterName", u"Baudrate",    u"NodeNumbers",
                                      u"DisplayHEX"};
constexpr QStringView AcquisitionKeys[] = {u"SaveLp", u"SaveDate", u"SaveTime", u"SaveRegname"};

// The number of a register section ("Node" and a decimal without leading
// zeros, as NodeSection writes it), -1 for any other name.
int NodeSectionNumber(const QString& name) {
    // "Node" plus one to ten digits. Ten digits can pass INT32_MAX, hence the 64-bit sum and the
    // check at the end. The prefix is matched in any case: "node7" gives 7, while "Node" and
    // "Node7a" give -1.
    if (name.size() < 5 || name.size() > 14 || !name.startsWith(u"Node", Qt::CaseInsensitive))
        return -1;
    const QStringView digits = QStringView(name).sliced(4);
    // A leading zero is refused so that "Node07" and "Node7" cannot both stand for register 7; a
    // lone "0" is allowed.
    if (digits.size() > 1 && digits.front() == QLatin1Char('0')) return -1;
    int64_t number = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
        number = number * 10 + (c.unicode() - '0');
    }
    // E.g. "Node9999999999" sums to a number beyond INT32_MAX and gives -1.
    return number <= INT32_MAX ? static_cast<int>(number) : -1;
}

// Numbers of the register sections below `count` the file holds, in order.
std::vector<int> NodeSectionsBelow(const IniFile& ini, int64_t count) {
    std::vector<int> numbers;
    for (const QString& name : ini.SectionNames())
        if (const int n = NodeSectionNumber(name); n >= 0 && n < count) numbers.push_back(n);
    // Sorted so registers load in section order; unique keeps one entry when two section names
    // give the same number.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// A register's alarm limits: keys of its own, present only when set. A key
// that holds no number reads as not set.
AlarmLimits ReadAlarmLimits(const IniFile& ini, const QString& section) {
    // Five limits, index k matching AlarmLimitKeys[k]. An absent key stays empty, and a present
    // key whose text does not parse is reset to empty.
    std::array<std::optional<double>, 5> values;
    for (size_t k = 0; k < values.size(); ++k) {
        const QString key = QString::fromLatin1(AlarmLimitKeys[k]);
        if (ini.HasKey(section, key) && !ParseLimitText(ini.ReadString(section, key, {}), values[k]))
            values[k].reset();
    }
    return LimitsFromValues(values);
}

void WriteAlarmLimits(IniFile& ini, const QString& section, const AlarmLimits& limits) {
    const auto values = LimitValues(limits);
    for (size_t k = 0; k < values.size(); ++k) {
        const QString key = QString::fromLatin1(AlarmLimitKeys[k]);
        // An unset limit has its key removed, so a value from an earlier save does not come back
        // on the next read.
        if (values[k])
            ini.WriteString(section, key, LimitText(*values[k]));
        else
            ini.RemoveKey(section, key);
    }
}

} // namespace

bool IsRegisterListFile(const IniFile& ini) {
    using namespace SettingsKeys;
    for (const QStringView key : OptionKeys)
        if (ini.HasKey(Options, key)) return true;
    for (const QStringView key : AcquisitionKeys)
        if (ini.HasKey(DataAcquisition, key)) return true;
    // Record columns R1 up to R<StoredRecordColumnCount> count as list keys too.
    for (int n = 0; n < StoredRecordColumnCount; ++n)
        if (ini.HasKey(DataAcquisition, RecordColumnKey(n))) return true;
    const QStringList sections = ini.SectionNames();
    return std::any_of(sections.begin(), sections.end(),
                       [](const QString& name) { return NodeSectionNumber(name) >= 0; });
}

// A file that cannot be read counts as configuration. Otherwise it does when it is a register
// list, has one of the known sections in any case, or holds only blank lines and lines starting
// with ';' or '#'; any other content gives false.
bool IsConfigurationFile(const QString& path) {
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes).Ok) return true;
    const QString text = DecodeFileText(bytes);
    const IniFile ini = IniFile::FromText(text);
    if (IsRegisterListFile(ini)) return true;
    using namespace SettingsKeys;
    for (const QString& name : ini.SectionNames())
        for (const QStringView known : {Options, DataAcquisition, Chart, DisplayHex})
            if (name.compare(known, Qt::CaseInsensitive) == 0) return true;
    // Splits on CRLF, LF or CR, so text with any line ending is checked line by line; an empty
    // file gives true.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    for (const QString& line : text.split(lineEnd)) {
        const QString content = line.trimmed();
        if (!content.isEmpty() && !content.startsWith(QLatin1Char(';')) &&
            !content.startsWith(QLatin1Char('#')))
            return false;
    }
    return true;
}

// One message per problem found, in this order: the file itself, not a list, a bad count, missing
// sections, registers left out, the table rebuild.
QStringList ListLoadResult::Messages(const QString& path, Language language) const {
    const MessageTable texts(MainMessages::Entries());
    const QString file = QDir::toNativeSeparators(path);
    QStringList messages;
    if (!File.Ok) messages << File.Message(language);
    if (NotAList) messages << texts.Text(MainMessages::ListNotAList, language).arg(file);
    // InvalidCount holds the NodeNumbers text as it stood in the file.
    if (InvalidCount)
        messages << texts.Text(MainMessages::ListCountInvalid, language).arg(file, *InvalidCount);
    // One arg() call each: a "%2" in the path must stay text.
    if (Missing > 0)
        messages << texts.Text(MainMessages::ListSectionsMissing, language)
                        .arg(file, QString::number(RegistersInFile), QString::number(Missing));
    // The second number is RegistersInFile minus LeftOut, e.g. 10 sections all present with a list
    // capacity of 8 gives 10, 8 and 2.
    if (LeftOut > 0)
        messages << texts.Text(MainMessages::ListRegistersLeftOut, language)
                        .arg(file, QString::number(RegistersInFile),
                             QString::number(RegistersInFile - LeftOut), QString::number(LeftOut));
    if (Rebuild.Error) messages << Rebuild.Message(language);
    return messages;
}

// The list is cleared first so no register from an earlier load remains; each setting whose key is
// missing is set to the default given here (false, 0, DefaultConverterName).
ListFileCounts ReadListFile(const IniFile& ini, ProgramSettings& settings) {
    using namespace SettingsKeys;
    settings.List.Clear();

    settings.SaveLp = ini.ReadBool(DataAcquisition, u"SaveLp", false);
    settings.SaveDate = ini.ReadBool(DataAcquisition, u"SaveDate", false);
    settings.SaveTime = ini.ReadBool(DataAcquisition, u"SaveTime", false);
    settings.SaveRegname = ini.ReadBool(DataAcquisition, u"SaveRegname", false);
    for (int n = 0; n < StoredRecordColumnCount; ++n)
        settings.SaveR[static_cast<size_t>(n)] =
            ini.ReadBool(DataAcquisition, RecordColumnKey(n), false);

    settings.MaxReadFreq =
        ItemIndex(ini.ReadInteger(Options, u"MaxReadFreq", 0), MaxReadFreqItemCount);
    settings.AutoConnect = ini.ReadBool(Options, u"AutoConnect", false);
    settings.AutoStartVisualisation = ini.ReadBool(Options, u"AutoStartVisualisation", false);
    // Read into StoredConverterName, while WriteListFile writes SelectedConverterName.
    settings.StoredConverterName = ini.ReadString(Options, u"ConverterName", DefaultConverterName);
    settings.Baudrate = ItemIndex(ini.ReadInteger(Options, u"Baudrate", 0), BaudrateItemCount);
    ListFileCounts counts;
    // Without the key the count stays as ListFileCounts starts it; a negative or unparsable value
    // keeps its text in InvalidCount.
    if (ini.HasKey(Options, u"NodeNumbers")) {
        const QString text = ini.ReadString(Options, u"NodeNumbers", QString());
        int32_t number = 0;
        if (ParseInt32(QStringView(text), number) && number >= 0)
            counts.RegistersInFile = number;
        else
            counts.InvalidCount = text;
    }

    // A count that is none would otherwise load nothing, and the exit save
    // would write the empty list over the registers the file holds.
    const std::vector<int> present =
        NodeSectionsBelow(ini, counts.InvalidCount ? INT64_MAX : int64_t{counts.RegistersInFile});
    // With an unusable count every Node section counts, e.g. "abc" with Node0, Node2 and Node5
    // gives RegistersInFile 3 and Missing 0. With NodeNumbers 5 and sections Node0, Node2 and
    // Node7, Node7 is ignored and Missing is 3.
    if (counts.InvalidCount) counts.RegistersInFile = static_cast<int>(present.size());
    counts.Missing = counts.RegistersInFile - static_cast<int>(present.size());
    // When more sections are present than RegisterList::Capacity, the lowest-numbered ones load
    // and the rest are counted in LeftOut.
    const int loaded = std::min(static_cast<int>(present.size()), RegisterList::Capacity);
    counts.LeftOut = static_cast<int>(present.size()) - loaded;
    // Registers are numbered by position: sections Node0 and Node2 load as registers 0 and 1 and
    // are written back as Node0 and Node1.
    for (int i = 0; i < loaded; ++i) {
        const QString section = NodeSection(present[static_cast<size_t>(i)]);
        RegisterLineGroup lines;
        // A line missing from the section reads as that line's prefix from RegisterLinePrefixes.
        for (size_t k = 0; k < lines.size(); ++k)
            lines[k] = ini.ReadString(section, QString::fromLatin1(RegisterLineKeys[k]),
                                      QLatin1String(RegisterLinePrefixes[k]));
        settings.List.Append(lines, ReadAlarmLimits(ini, section));
        RegisterSectionKeys keys;
        // Only keys present in the section are copied, so Keys(i) records which write keys it
        // held; SetKeys(i) targets the register just appended.
        for (const char* name : WriteKeyNames) {
            const QString key = QString::fromLatin1(name);
            if (ini.HasKey(section, key)) keys.insert(key, ini.ReadString(section, key, QString()));
        }
        settings.List.SetKeys(i, keys);
    }
    return counts;
}

// Only keys are written, none are removed except unset alarm limits; sections numbered at or above
// the new NodeNumbers stay in the file, and ReadListFile ignores them.
void WriteListFile(IniFile& ini, const ProgramSettings& settings) {
    using namespace SettingsKeys;
    ini.WriteBool(DataAcquisition, u"SaveLp", settings.SaveLp);
    ini.WriteBool(DataAcquisition, u"SaveDate", settings.SaveDate);
    ini.WriteBool(DataAcquisition, u"SaveTime", settings.SaveTime);
    ini.WriteBool(DataAcquisition, u"SaveRegname", settings.SaveRegname);
    for (int n = 0; n < StoredRecordColumnCount; ++n)
        ini.WriteBool(DataAcquisition, RecordColumnKey(n), settings.SaveR[static_cast<size_t>(n)]);

    ini.WriteInteger(Options, u"MaxReadFreq", settings.MaxReadFreq);
    ini.WriteBool(Options, u"AutoConnect", settings.AutoConnect);
    ini.WriteBool(Options, u"AutoStartVisualisation", settings.AutoStartVisualisation);
    ini.WriteString(Options, u"ConverterName", settings.SelectedConverterName);
    ini.WriteInteger(Options, u"Baudrate", settings.Baudrate);
    // The count is written with the sections below, so a read with NodeNumbers gives Missing 0.
    ini.WriteInteger(Options, u"NodeNumbers", settings.List.RegisterCount());
    ini.WriteBool(Options, u"DisplayHEX", settings.DisplayHEX);

    for (int i = 0; i < settings.List.RegisterCount(); ++i) {
        const QString section = NodeSection(i);
        const RegisterLineGroup& lines = settings.List.Group(i);
        for (size_t k = 0; k < lines.size(); ++k)
            ini.WriteString(section, QString::fromLatin1(RegisterLineKeys[k]), lines[k]);
        WriteAlarmLimits(ini, section, settings.List.Limits(i));
        // Written when set; emptied when the section had one, which may have
        // been another register's before the list changed.
        const RegisterSectionKeys& keys = settings.List.Keys(i);
        for (const char* name : WriteKeyNames) {
            const QString key = QString::fromLatin1(name);
            if (keys.contains(key) || ini.HasKey(section, key))
                ini.WriteString(section, key, keys.value(key));
        }
    }
}

// With refuseNonList, a file that exists but is no register list is refused with settings
// untouched; a path that does not exist is still passed to ReadListFile.
ListLoadResult ReadListFromFile(const QString& path, ProgramSettings& settings,
                                bool refuseNonList) {
    ListLoadResult result;
    IniFile ini;
    result.File = IniFile::Load(path, ini);
    if (!result.File.Ok) return result;
    if (refuseNonList && QFileInfo::exists(path) && !IsRegisterListFile(ini)) {
        result.NotAList = true;
        return result;
    }
    // Only the ListFileCounts part of the result is assigned, so File, already set by Load, is
    // kept.
    static_cast<ListFileCounts&>(result) = ReadListFile(ini, settings);
    return result;
}

ListLoadResult LoadListFile(const QString& path, ProgramSettings& settings, RegisterTable& table,
                            char separator) {
    ListLoadResult result = ReadListFromFile(path, settings, true);
    // The table is rebuilt with `separator` only when Changed() holds; otherwise it stays as
    // before, and Rebuild stays as the result started it.
    if (result.Changed()) result.Rebuild = RebuildRegisterTable(settings.List, table, separator);
    return result;
}

FileResult SaveListFile(const QString& path, const ProgramSettings& settings) {
    return IniFile::Update(path, [&](IniFile& ini) { WriteListFile(ini, settings); });
}
