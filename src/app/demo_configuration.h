// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What `telmaro --demo` runs on: the bus simulator beside the program, the
// demo register list and visualisation project from the program's data
// folder, and a scratch folder of its own in the user's runtime folder that
// holds the demo's config.ini and default project, so the user's own files
// are never read for anything but the language nor ever written.

#include "app/program_settings.h"
#include "files/file_io.h"

#include <QString>
#include <QStringList>

inline constexpr const char* BusSimulatorName = "telmaro-bussim";
inline constexpr const char* DemoListFileName = "demo.ini";
inline constexpr const char* DemoProjectFileName = "demo.tvp";

struct DemoFolderInputs {
    QString XdgRuntimeDir; // $XDG_RUNTIME_DIR; used only when an absolute, existing folder
    QString TempDir;       // the system's folder for temporary files
    QString UserName;
};

// <XdgRuntimeDir>/telmaro, or <TempDir>/telmaro-<UserName> without a runtime
// folder: where the demo keeps its scratch folders and the simulator's link.
QString DemoRuntimeFolder(const DemoFolderInputs& inputs);
// The same for this process.
QString DemoRuntimeFolder();

// The simulator a program in `executableDir` starts: beside it, in the bin
// folder of an installed copy as in the build folder (the build copies it there).
QString BusSimulatorPath(const QString& executableDir);

// Where the demo list and project are looked for, in this order: the
// installed data folder (<exe>/../share/telmaro/demo) and the copy the build
// puts beside the program (<exe>/demo).
QStringList DemoDataFolderCandidates(const QString& executableDir);
// The first candidate holding both demo files; empty when there is none.
QString FindDemoDataFolder(const QString& executableDir);

// The simulator's command line for the demo: the three slaves the demo list
// reads, the wire at the 115200 baud DemoBus sets, and a stable link.
QStringList BusSimulatorArguments(const QString& linkPath);

// The demo's connection and start-up settings over a register list: connect
// at start to `devicePath` at 115200 baud, poll at "10 / sek", title the
// chart, show the visualisation window at start, reconnect when the
// simulator's link comes back.
void UseDemoBus(ProgramSettings& settings, const QString& devicePath);

// The language (ProgramSettings::Language) of the user's config.ini at
// `userConfigPath`, only read: the demo speaks the language the user chose.
// 0 (Polish, the program's default) when there is no such file.
int UserLanguage(const QString& userConfigPath);

// Fills the scratch folder `folder`: config.ini from the demo list in
// `dataFolder` with UseDemoBus(`devicePath`) in `language`, recording into
// <folder>/data.csv, and the demo project as the default project
// (Visualisation/default.tvp) with its picture. Fails on the first file that
// cannot be read or written.
FileResult WriteDemoFolder(const QString& folder, const QString& dataFolder,
                           const QString& devicePath, int language);

// <folder>/config.ini: the configuration WriteDemoFolder writes.
QString DemoConfigPath(const QString& folder);
