// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keyed texts of a window in two languages. A text is fetched at the moment it
// is shown, so it follows the language active then; texts already on screen
// keep theirs until they are written again.

#include <QString>

#include <atomic>
#include <span>

enum class Language : int { Polish = 1, English = 2 };

struct MessageEntry {
    int Key;
    const char* Polish;  // UTF-8
    const char* English; // UTF-8
};

class MessageTable {
public:
    explicit MessageTable(std::span<const MessageEntry> entries) : entries_(entries) {}

    void SetLanguage(Language language) { language_.store(language, std::memory_order_relaxed); }
    Language ActiveLanguage() const { return language_.load(std::memory_order_relaxed); }

    // The text of `key` in the active language; empty for a key the table lacks.
    QString Text(int key) const;
    QString Text(int key, Language language) const;

private:
    std::span<const MessageEntry> entries_;
    std::atomic<Language> language_{Language::Polish};
};

// Keys of the main window's table.
namespace MainMessages {
enum Key : int {
    IDS_0 = 0,     // version label of the caption
    IDS_21 = 21,   // link disconnected
    IDS_23 = 23,   // recording inactive (link reactions)
    IDS_24 = 24,   // no converter
    IDS_27 = 27,   // link connected
    IDS_29 = 29,   // recording active
    IDS_36 = 36,   // register list full
    IDS_37 = 37,   // message box caption "Uwaga"
    IDS_44 = 44,   // kept with the table, shown nowhere
    IDS_67 = 67,   // delete the whole list?
    IDS_147 = 147, // recording countdown
    IDS_156 = 156, // preview grid: line number heading
    IDS_157 = 157, // preview grid: time heading
    IDS_163 = 163, // recording inactive (start/stop)
    IDS_164 = 164, // delete recorded data?
    IDS_170 = 170, // print the chart?
    IDS_171 = 171, // printing caption
    // A register whose slave answers after its time-out: name, slave, reply ms,
    // the read's ms, a Timeout that would do.
    LateReplyHint = 1001,
    // Another running copy holds config.ini: its path and process number.
    ConfigHeldByAnotherCopy = 1002,
    ConfigNotSavedCaption = 1003, // appended to the caption of that copy
    DemoCaption = 1004,           // appended to the caption of `telmaro --demo`
    // The file given as the configuration is none: its path.
    NotAConfiguration = 1005,
    // File operations: the path and the reason.
    FileReadFailed = 1010,
    FileWriteFailed = 1011,
    // Reasons of the usual failures; any other is the system's text.
    ReasonNoSuchFile = 1020,
    ReasonPermissionDenied = 1021,
    ReasonIsFolder = 1022,
    ReasonDiskFull = 1023,
    ReasonReadOnlyFileSystem = 1024,
    ReasonFileTooLarge = 1025,  // the file's size and the limit, in MB
    ReasonFileSizeLimit = 1026, // EFBIG: the process's file-size limit (ulimit -f)
    // Loading a list: path; path, registers named, missing; path, named, loaded,
    // left out; path, the text of NodeNumbers that is no count.
    ListNotAList = 1030,
    ListSectionsMissing = 1031,
    ListRegistersLeftOut = 1032,
    ListCountInvalid = 1033,
    ErrorCaption = 1040, // caption of an error box
    UnknownError = 1041, // an error that came without a description
    // "Wyczysc" could not empty the recording file: the path and the reason.
    RecordingResetFailed = 1042,
    PrintNoPrinter = 1043, // title of the file dialog of a print without a printer
    PrintFailed = 1044,
    // Neither telmaro.chm nor the manual was found: the manual's installed
    // folder and the one beside the executable, in the active language.
    ManualMissing = 1050,
    // `telmaro --demo` could not start: the simulator's path; the two data
    // folders looked in; the simulator's path and what it said; a file message.
    DemoSimulatorMissing = 1060,
    DemoFilesMissing = 1061,
    DemoSimulatorFailed = 1062,
    DemoFolderFailed = 1063,
    // The status column's text for a register whose list line does not convert.
    NotPolledStatus = 1070,
    // The converter chosen is not attached: the converter list's hint.
    ConverterNotAttached = 1080,
    AlarmColumnTime = 1090, // the alarm strip's headings
    AlarmColumnRegister = 1091,
    AlarmColumnState = 1092,
    AlarmColumnValue = 1093,
    AlarmColumnLimit = 1094,
    AlarmAcknowledge = 1095, // a line's button
    AlarmWarning = 1096,     // a state's kind
    AlarmAlarm = 1097,
    AlarmGone = 1098, // an entry whose state has ended
    // A stale value's age: whole seconds since its last good read.
    StaleAge = 1100,
};
std::span<const MessageEntry> Entries();
} // namespace MainMessages

// Keys of the register dialog's table (IDS_0 there is not the main window's IDS_0).
namespace RegisterDialogMessages {
enum Key : int {
    IDS_0 = 0,
    IDS_1 = 1, // name too long
    IDS_2 = 2, // message box caption
    IDS_3 = 3, // name missing
    IDS_5 = 5, // not a number
    IDS_7 = 7, // time-out above 1000 ms
    // A factor or offset field that holds no number (both register editors).
    ParameterErrorCaption = 100,
    InvalidCharacter = 101,
    AlarmLimitNotNumber = 110,
    AlarmLimitsUnordered = 111,
    AlarmHysteresisNegative = 112,
    WriteLimitsInverted = 113,
};
std::span<const MessageEntry> Entries();
} // namespace RegisterDialogMessages

// Keys of the visualisation window's table, its widget editors' and its
// colour boxes' (all follow the main window's language).
namespace VisualisationMessages {
enum Key : int {
    // A project refused for its widget counts: the file, the widgets in all,
    // the four counts as [Components] gives them, the most a project may hold.
    ProjectTooManyWidgets = 1,
    // A project's picture not found: the picture's path, the project's path.
    ProjectPictureMissing = 2,
    // + a gauge kind (0 text, 4 needle): the name of a kind the gauge editor
    // does not offer, for a gauge of that kind.
    GaugeKindName = 10,
    // The window's caption; what it adds while unlocked; the cursor's place.
    Caption = 20,
    UnlockedCaption = 21,
    CursorPosition = 22,
    // "New project" asks first.
    NewProjectCaption = 23,
    NewProjectQuestion = 24,
    // The file dialogs: the project dialog's caption, the filter of any file.
    ProjectDialogCaption = 25,
    AllFilesFilter = 26,
    // The widget editors' refusals: a register name not in the list; a bar
    // graph's maximum below 0; a gauge's minimum above its maximum.
    RegisterNameCaption = 30,
    RegisterNameMissing = 31,
    WarningCaption = 32,
    BarMaximumNegative = 33,
    GaugeMinimumAboveMaximum = 34,
    // The colour boxes: the colour dialog's caption; a system colour without
    // a name (its index); a colour of the user's (#RRGGBB); the entry that
    // opens the colour dialog.
    ColourDialogCaption = 40,
    SystemColour = 41,
    CustomColour = 42,
    OtherColour = 43,
};
std::span<const MessageEntry> Entries();
} // namespace VisualisationMessages
