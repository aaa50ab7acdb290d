// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the default visualisation project lives: the folder "Visualisation"
// beside the executable when config.ini is kept there (a writable folder of a
// copy that is not installed, see app/config_path.h), otherwise the same folder under the
// user's data folder, where an installed program can keep it. The folder is
// created by the first save.

#include <QString>

inline constexpr const char* DefaultProjectFileName = "default.tvp";
inline constexpr const char* ProjectFolderName = "Visualisation";

struct DefaultProjectPathInputs {
    QString ExecutableDir; // folder of the running executable
    QString XdgDataHome;   // $XDG_DATA_HOME; used only when absolute
    QString Home;          // $HOME
};

// <ExecutableDir>/Visualisation/default.tvp, or
// <XdgDataHome or Home/.local/share>/telmaro/Visualisation/default.tvp.
QString DefaultProjectPath(const DefaultProjectPathInputs& inputs);

// The same for this process.
QString DefaultProjectPath();

// Visualisation/default.tvp in the folder of `configPath`: the program's
// projects kept beside a given configuration (tests, a portable copy).
QString DefaultProjectPathBeside(const QString& configPath);
