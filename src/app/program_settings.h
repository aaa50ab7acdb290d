// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program keeps between runs, as a plain record the settings page maps
// to its controls: check box states, combo box item indexes (-1 = no item
// selected) and texts. LoadListFile/SaveListFile (list_file.h) carry the list
// part; ReadProgramSettings/WriteProgramSettings the further config.ini keys.
// A default-constructed record holds what a missing file reads as, but for
// ReconnectOnReturn (see there).

#include "files/ini_file.h"
#include "registers/register_list.h"

#include <QString>
#include <array>

// Items of the combo boxes whose indexes are stored; an index read from a
// file outside 0 .. count - 1 becomes -1.
inline constexpr int MaxReadFreqItemCount = 5;       // "Max.", "25 / sek", "10 / sek", "1 / sek", "1 / min"
inline constexpr int BaudrateItemCount = 5;          // 9600 .. 115200
inline constexpr int AcquisitionPeriodItemCount = 5; // "Max ", "5 / sek", "1 / sek", "1 / min", "1 / godz"
inline constexpr int ChartPeriodItemCount = 7;       // "1 sek" .. "niesk"
inline constexpr int LanguageItemCount = 2;          // "Polski", "English"

// Recording columns W1 to W16 that are stored (CB_SaveR1 .. CB_SaveR16).
inline constexpr int StoredRecordColumnCount = 16;

inline constexpr QLatin1String DefaultConverterName("FT232R USB UART");
inline constexpr QLatin1String DefaultRecordingFileName("data.csv");

struct ProgramSettings {
    // --- list file: [Data_Acquisition]
    bool SaveLp = false;      // CB_SaveLP
    bool SaveDate = false;    // CB_SaveDate
    bool SaveTime = false;    // CB_SaveTime
    bool SaveRegname = false; // CB_SaveRegName
    std::array<bool, StoredRecordColumnCount> SaveR{}; // SaveR[n - 1]: CB_SaveRn, key Rn

    // --- list file: [Options]
    int MaxReadFreq = 0;                  // ComboBox_MaxReadFreq
    bool AutoConnect = false;             // CheckB_AutoConnect (also a program key)
    bool AutoStartVisualisation = false;  // Cb_AutoShowVisualisation (also a program key)
    // Read from ConverterName: the converter the automatic connection opens.
    QString StoredConverterName = DefaultConverterName;
    // Written as ConverterName: the converter ComboB_FTConnectionType shows
    // (a listed item or a typed path), empty when none.
    QString SelectedConverterName;
    int Baudrate = 0;                     // ComboBox_Baudrate
    // CheckBox_DispHEX: written by SaveListFile as [Options] DisplayHEX (never
    // read back), read and written as [Display_HEX] Enable by the program keys.
    bool DisplayHEX = false;

    // --- list file: the register sections Node0 .. Node<n-1>
    RegisterList List;

    // --- further config.ini keys
    QString SaveFileName = DefaultRecordingFileName; // Edit_AcquisitionSaveFilePath
    int AcquisitionPeriod = 0;                       // ComboB_AcquistionFreq ([Data_Acquisition] Period)
    bool AcquisitionEnable = false;                  // Checkbox_Acquistion ([Data_Acquisition] Enable)
    int ChartPeriod = 0;                             // Cb_ChartTimeWindow ([Chart] Period)
    QString ChartTitle;                              // Edit_ChartTitle ([Chart] Title)
    // siLangCombo1 ([Options] Language): 0 "Polski", 1 "English". Read back at
    // start-up too: a choice written at every exit and then ignored would make
    // the user pick the language again at every start.
    int Language = 0;
    // CheckB_MergeReads ([Options] MergeReads): one request for neighbouring
    // registers of a slave. Written only when on or already in the file.
    bool MergeReads = false;
    // CheckB_ReconnectOnReturn ([Options] ReconnectOnReturn): wait for a
    // converter that went away and connect again when it is back. Absent
    // from a config.ini means off; a configuration not there yet (the first
    // start) reads it as on.
    bool ReconnectOnReturn = false;

    bool operator==(const ProgramSettings&) const = default;
};

// Reads, from the config.ini at `path`, SaveFileName, the recording rate and
// state, the hexadecimal switch, the two start-up options, the chart's window
// and title and the language into `settings`; the list part is left alone.
FileResult ReadProgramSettings(const QString& path, ProgramSettings& settings);

// Writes the program keys (all but SaveFileName) into the config.ini at
// `path`, keeping every other key of the file.
FileResult WriteProgramSettings(const QString& path, const ProgramSettings& settings);

// Writes [Data_Acquisition] SaveFileName into the config.ini at `path`; called
// the moment the user chooses a recording file.
FileResult SaveRecordingFileName(const QString& path, const QString& fileName);

// The in-memory halves of the above, for callers that already hold the file.
void ReadProgramSettings(const IniFile& ini, ProgramSettings& settings);
void WriteProgramSettings(IniFile& ini, const ProgramSettings& settings);
