#pragma once
// The program's settings live in the main window's controls (check boxes,
// combo box item indexes, edit texts) and in its register list. These move
// them between the controls and the ProgramSettings record that the
// configuration and list files are read into and written from.

#include "app/program_settings.h"

class TFMain;

// Everything the files store, as the controls show it now: the list part, the
// program keys, the register list and the converter chosen in the converter
// list or typed into it (SelectedConverterName, empty when none). StoredConverterName keeps
// its default: the window does not hold it.
ProgramSettings SettingsFromControls(const TFMain& window);

// The list-file part, into the controls: the recording columns, the poll rate,
// the two start-up options, the baud rate. Not the register list itself nor
// the converter name. An index of -1 leaves a combo box with no item selected.
void ShowListSettings(TFMain& window, const ProgramSettings& settings);

// The further config.ini keys, into the controls: the recording file, rate and
// state, the hexadecimal switch, the start-up options, the chart's window and
// title, and the language, which is switched to at once.
void ShowProgramSettings(TFMain& window, const ProgramSettings& settings);
