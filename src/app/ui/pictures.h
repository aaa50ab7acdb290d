#pragma once
// The program's own pictures, drawn at start-up: page icons (32 x 32), the help
// and visualisation buttons, the window and tray icon, and the language flags.

#include <QIcon>

namespace Pictures {
QIcon LiveValuesPage();
QIcon RecordingPage();
QIcon ChartPage();
QIcon RegistersPage();
QIcon SettingsPage();
QIcon Help();
QIcon Visualisation();
QIcon Application();
QIcon PolishFlag();
QIcon EnglishFlag();
} // namespace Pictures
