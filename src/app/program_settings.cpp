// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program_settings.h"

#include "app/settings_keys.h"

#include <QFileInfo>

// A missing key takes the default given here: data.csv, index 0, false or an empty title.
// ItemIndex turns a stored index outside its combo box's range into -1; for example, a chart
// Period of 7 against 7 items reads as no item selected.
void ReadProgramSettings(const IniFile& ini, ProgramSettings& settings) {
    using namespace SettingsKeys;
    settings.SaveFileName = ini.ReadString(DataAcquisition, u"SaveFileName", DefaultRecordingFileName);
    settings.AcquisitionPeriod =
        ItemIndex(ini.ReadInteger(DataAcquisition, u"Period", 0), AcquisitionPeriodItemCount);
    settings.AcquisitionEnable = ini.ReadBool(DataAcquisition, u"Enable", false);
    settings.DisplayHEX = ini.ReadBool(DisplayHex, u"Enable", false);
    settings.AutoConnect = ini.ReadBool(Options, u"AutoConnect", false);
    settings.AutoStartVisualisation = ini.ReadBool(Options, u"AutoStartVisualisation", false);
    settings.ChartPeriod = ItemIndex(ini.ReadInteger(Chart, u"Period", 0), ChartPeriodItemCount);
    settings.ChartTitle = ini.ReadString(Chart, u"Title", QString());
    settings.Language = ItemIndex(ini.ReadInteger(Options, u"Language", 0), LanguageItemCount);
    settings.MergeReads = ini.ReadBool(Options, u"MergeReads", false);
    settings.ReconnectOnReturn = ini.ReadBool(Options, ReconnectOnReturnKey, false);
}

// SaveFileName is not written here; SaveRecordingFileName writes it when the user picks the file.
// The list part is not written here either.
void WriteProgramSettings(IniFile& ini, const ProgramSettings& settings) {
    using namespace SettingsKeys;
    ini.WriteBool(DataAcquisition, u"Enable", settings.AcquisitionEnable);
    ini.WriteInteger(DataAcquisition, u"Period", settings.AcquisitionPeriod);
    ini.WriteInteger(Chart, u"Period", settings.ChartPeriod);
    ini.WriteString(Chart, u"Title", settings.ChartTitle);
    ini.WriteInteger(Options, u"Language", settings.Language);
    ini.WriteBool(Options, u"AutoStartVisualisation", settings.AutoStartVisualisation);
    ini.WriteBool(Options, u"AutoConnect", settings.AutoConnect);
    ini.WriteBool(DisplayHex, u"Enable", settings.DisplayHEX);
    // A file without the key reads as off: it stays as it was until turned on.
    if (settings.MergeReads || ini.HasKey(Options, u"MergeReads"))
        ini.WriteBool(Options, u"MergeReads", settings.MergeReads);
    // Only once set: a file that never had it is written as before.
    if (settings.ReconnectOnReturn || ini.HasKey(Options, ReconnectOnReturnKey))
        ini.WriteBool(Options, ReconnectOnReturnKey, settings.ReconnectOnReturn);
}

// The file is read first, so the ReconnectOnReturn default of false from a missing key is then
// overridden for a configuration that does not exist yet.
FileResult ReadProgramSettings(const QString& path, ProgramSettings& settings) {
    IniFile ini;
    const FileResult result = IniFile::Load(path, ini);
    // When the load fails, `settings` is left as it was, and the failure is returned to the
    // caller.
    if (result.Ok)
        ReadProgramSettings(ini, settings);
    // The first start: a new configuration reconnects by default.
    if (result.Ok && !QFileInfo::exists(path)) settings.ReconnectOnReturn = true;
    return result;
}

// The lambda touches only the program keys; IniFile::Update handles loading and saving the file
// around it.
FileResult WriteProgramSettings(const QString& path, const ProgramSettings& settings) {
    return IniFile::Update(path, [&](IniFile& ini) { WriteProgramSettings(ini, settings); });
}

// Writes only this one key, so the other settings on the page are not saved by choosing a
// recording file.
FileResult SaveRecordingFileName(const QString& path, const QString& fileName) {
    return IniFile::Update(path, [&](IniFile& ini) {
        ini.WriteString(SettingsKeys::DataAcquisition, u"SaveFileName", fileName);
    });
}
