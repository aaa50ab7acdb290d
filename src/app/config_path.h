#pragma once
// Where config.ini lives: beside the executable when that folder is writable
// (a portable install, carried on a stick with its settings), otherwise in the
// user's configuration folder, as an installed program must keep it, or it
// would lose every setting at exit.

#include <QString>

struct ConfigPathInputs {
    QString ExecutableDir;  // folder of the running executable
    QString XdgConfigHome;  // $XDG_CONFIG_HOME; used only when absolute
    QString Home;           // $HOME
};

// True for an existing folder this process may create files in (also false
// on a read-only mount).
bool IsWritableFolder(const QString& dir);

// <ExecutableDir>/config.ini when that folder exists and may be written,
// otherwise <XdgConfigHome or Home/.config>/telmaro/config.ini. The folder
// there is created by the first save.
QString ConfigPath(const ConfigPathInputs& inputs);

// The same for this process; compute it once at start-up.
QString ConfigPath();
