// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/default_project_path.h"

#include "files/config_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Joins the base with "Visualisation/default.tvp" and cleans the result, so a base such as
// "/opt/app/" yields "/opt/app/Visualisation/default.tvp" with no doubled slash or "." parts.
QString InFolder(const QString& base) {
    return QDir::cleanPath(QDir(base).filePath(QLatin1String(ProjectFolderName) + QLatin1Char('/') +
                                               QLatin1String(DefaultProjectFileName)));
}

} // namespace

QString DefaultProjectPath(const DefaultProjectPathInputs& inputs) {
    // The executable's folder wins when it keeps the files there. Otherwise an absolute
    // XDG_DATA_HOME is used, and an empty or relative one falls back to Home/.local/share.
    if (KeepsFilesBesideExecutable(inputs.ExecutableDir)) return InFolder(inputs.ExecutableDir);
    const QString base = QDir::isAbsolutePath(inputs.XdgDataHome)
                             ? inputs.XdgDataHome
                             : QDir(inputs.Home).filePath(QStringLiteral(".local/share"));
    return InFolder(QDir(base).filePath(QStringLiteral("telmaro")));
}

QString DefaultProjectPath() {
    return DefaultProjectPath({QCoreApplication::applicationDirPath(),
                               qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath()});
}

// Only the folder of configPath counts. For example, "/tmp/t/config.ini" gives
// "/tmp/t/Visualisation/default.tvp", and QFileInfo resolves a relative configPath against the
// current directory.
QString DefaultProjectPathBeside(const QString& configPath) {
    return InFolder(QFileInfo(configPath).absolutePath());
}
