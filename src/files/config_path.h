// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where config.ini lives: beside the executable when that folder is writable
// (a portable install, carried on a stick with its settings), otherwise in the
// user's configuration folder, as an installed program must keep it, or it
// would lose every setting at exit. An installed copy (its data folder
// ../share/telmaro beside its bin folder) always uses the user's folder: run
// by root, /usr/bin is writable but no place for one user's settings.

#include <QString>

struct ConfigPathInputs {
    QString ExecutableDir; // folder of the running executable
    QString XdgConfigHome; // $XDG_CONFIG_HOME; used only when absolute
    QString Home;          // $HOME
};

// True for an existing folder this process may create files in (also false
// on a read-only mount).
bool IsWritableFolder(const QString& dir);

// True when `executableDir` is the bin folder of an installed copy: the
// installed data folder <executableDir>/../share/telmaro is there.
bool IsInstalledCopy(const QString& executableDir);

// True when the program keeps its files beside the executable (a writable
// folder of a copy that is not installed).
bool KeepsFilesBesideExecutable(const QString& executableDir);

// <ExecutableDir>/config.ini when KeepsFilesBesideExecutable,
// otherwise <XdgConfigHome or Home/.config>/telmaro/config.ini. The folder
// there is created by the first save.
QString ConfigPath(const ConfigPathInputs& inputs);

// The same for this process; compute it once at start-up.
QString ConfigPath();
