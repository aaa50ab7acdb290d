#include "app/list_file.h"

#include "app/settings_keys.h"

#include <QDir>
#include <algorithm>

const std::array<const char*, RegisterLineCount> RegisterLineKeys = {
    "Name",      "Slave", "Address", "ValType", "Timeout", "RegType", "ByteOrder",
    "RegsOrder", "Unit",  "Decp",    "Coef",    "OffsetA", "OffsetB", "ScalingEnable"};

namespace {

QString NodeSection(int index) { return QStringLiteral("Node%1").arg(index); }

QString RecordColumnKey(int column) { return QStringLiteral("R%1").arg(column + 1); }

} // namespace

QStringList ListLoadResult::Messages(const QString& path) const {
    QStringList messages;
    if (!File.Ok)
        messages << File.Message();
    if (LeftOut > 0)
        // One arg() call: a "%2" in the path must stay text.
        messages << QStringLiteral("Liczba rejestrów w pliku %1: %2; wczytano pierwsze %3, "
                                   "pominięto: %4.")
                        .arg(QDir::toNativeSeparators(path), QString::number(RegistersInFile),
                             QString::number(RegistersInFile - LeftOut),
                             QString::number(LeftOut));
    if (Rebuild.Error)
        messages << Rebuild.Error->Message();
    return messages;
}

int ReadListFile(const IniFile& ini, ProgramSettings& settings, int* registersInFile) {
    using namespace SettingsKeys;
    settings.List.Clear();

    settings.SaveLp = ini.ReadBool(DataAcquisition, u"SaveLp", false);
    settings.SaveDate = ini.ReadBool(DataAcquisition, u"SaveDate", false);
    settings.SaveTime = ini.ReadBool(DataAcquisition, u"SaveTime", false);
    settings.SaveRegname = ini.ReadBool(DataAcquisition, u"SaveRegname", false);
    for (int n = 0; n < StoredRecordColumnCount; ++n)
        settings.SaveR[static_cast<size_t>(n)] = ini.ReadBool(DataAcquisition, RecordColumnKey(n), false);

    settings.MaxReadFreq =
        ItemIndex(ini.ReadInteger(Options, u"MaxReadFreq", 0), MaxReadFreqItemCount);
    settings.AutoConnect = ini.ReadBool(Options, u"AutoConnect", false);
    settings.AutoStartVisualisation = ini.ReadBool(Options, u"AutoStartVisualisation", false);
    settings.StoredConverterName = ini.ReadString(Options, u"ConverterName", DefaultConverterName);
    settings.Baudrate = ItemIndex(ini.ReadInteger(Options, u"Baudrate", 0), BaudrateItemCount);
    const int inFile = std::max(ini.ReadInteger(Options, u"NodeNumbers", 0), 0);
    if (registersInFile)
        *registersInFile = inFile;

    const int loaded = std::min(inFile, RegisterList::Capacity);
    for (int i = 0; i < loaded; ++i) {
        const QString section = NodeSection(i);
        RegisterLineGroup lines;
        for (size_t k = 0; k < lines.size(); ++k)
            lines[k] = ini.ReadString(section, QString::fromLatin1(RegisterLineKeys[k]),
                                      QLatin1String(RegisterLinePrefixes[k]));
        settings.List.Append(lines);
    }
    return inFile - loaded;
}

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
    ini.WriteInteger(Options, u"NodeNumbers", settings.List.RegisterCount());
    ini.WriteBool(Options, u"DisplayHEX", settings.DisplayHEX);

    for (int i = 0; i < settings.List.RegisterCount(); ++i) {
        const QString section = NodeSection(i);
        const RegisterLineGroup& lines = settings.List.Group(i);
        for (size_t k = 0; k < lines.size(); ++k)
            ini.WriteString(section, QString::fromLatin1(RegisterLineKeys[k]), lines[k]);
    }
}

ListLoadResult LoadListFile(const QString& path, ProgramSettings& settings, RegisterTable& table,
                            char separator) {
    ListLoadResult result;
    IniFile ini;
    result.File = IniFile::Load(path, ini);
    if (!result.File.Ok)
        return result;
    result.LeftOut = ReadListFile(ini, settings, &result.RegistersInFile);
    result.Rebuild = RebuildRegisterTable(settings.List, table, separator);
    return result;
}

FileResult SaveListFile(const QString& path, const ProgramSettings& settings) {
    return IniFile::Update(path, [&](IniFile& ini) { WriteListFile(ini, settings); });
}
