// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/config_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

// Write together with search permission is what creating an entry in a folder needs.
bool IsWritableFolder(const QString& dir) {
    // access() rather than permission bits: it also knows read-only mounts.
    return !dir.isEmpty() && QFileInfo(dir).isDir() &&
           ::access(QFile::encodeName(dir).constData(), W_OK | X_OK) == 0;
}

bool IsInstalledCopy(const QString& executableDir) {
    // The data folder is looked for relative to the given folder, so /usr/bin is tested as
    // /usr/bin/../share/telmaro.
    return !executableDir.isEmpty() &&
           QFileInfo(QDir(executableDir).filePath(QStringLiteral("../share/telmaro"))).isDir();
}

bool KeepsFilesBesideExecutable(const QString& executableDir) {
    return IsWritableFolder(executableDir) && !IsInstalledCopy(executableDir);
}

QString ConfigPath(const ConfigPathInputs& inputs) {
    static const QString fileName = QStringLiteral("config.ini");
    if (KeepsFilesBesideExecutable(inputs.ExecutableDir))
        return QDir(inputs.ExecutableDir).filePath(fileName);
    // A relative or empty XDG_CONFIG_HOME is passed over: with Home /home/u the result is
    // /home/u/.config/telmaro/config.ini.
    const QString base = QDir::isAbsolutePath(inputs.XdgConfigHome)
                             ? inputs.XdgConfigHome
                             : QDir(inputs.Home).filePath(QStringLiteral(".config"));
    // cleanPath folds a trailing slash of the base, so /home/u/cfg/ gives
    // /home/u/cfg/telmaro/config.ini.
    return QDir::cleanPath(QDir(base).filePath(QStringLiteral("telmaro/") + fileName));
}

QString ConfigPath() {
    return ConfigPath({QCoreApplication::applicationDirPath(),
                       qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath()});
}
