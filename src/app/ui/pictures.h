// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own pictures: page icons (32 x 32), the help and visualisation
// buttons and the language flags, drawn at start-up; and the window and tray
// icon, which is the menu's icon.

#include <QIcon>

namespace Pictures {
QIcon LiveValuesPage();
QIcon RecordingPage();
QIcon ChartPage();
QIcon RegistersPage();
QIcon SettingsPage();
QIcon Help();
QIcon Visualisation();
// The icon the desktop's menu shows (the icon theme's "telmaro"), or the same
// picture from the program's resources where the theme lacks it.
QIcon Application();
QIcon PolishFlag();
QIcon EnglishFlag();
} // namespace Pictures
