// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's control texts per language: which property of which
// control (by objectName) reads what, and the font family per language, for
// the window, its pages, connection bar and status bar. The register editor
// panel beside the register tree has a table of its own.

#include "texts/control_texts.h"

#include <string>
#include <vector>

const std::vector<TranslatedText>& MainWindowTexts();
const std::vector<TranslatedFont>& MainWindowFonts();

// "2.02" with the user's decimal separator (0) or the one given.
std::string ProgramVersionText(char decimalSeparator = 0);
