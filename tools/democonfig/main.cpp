// SPDX-License-Identifier: GPL-3.0-or-later
// telmaro-democonfig PROGRAM DEVICE: writes the demo configuration (automatic
// connection to the bus simulator at DEVICE) where the TELMARO executable
// PROGRAM keeps its config.ini, and the demo visualisation project where it
// keeps its default project, each unless one is there already.
// telmaro-democonfig --share FOLDER: writes the demo register list (no
// converter, no automatic connection) and the demo project into FOLDER, for
// the installed program's data folder.
#include "demo_config.h"
#include "demo_project.h"
#include "files/config_path.h"
#include "visualisation/default_project_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

int WriteSharedDemo(const QString& folder) {
    const QDir dir(folder);
    QString message;
    // Written afresh: the writers refuse to replace files.
    const QString project = QLatin1String(DemoProjectFileName);
    for (const QString& name : {QString::fromLatin1(DemoListFileName), project,
                                QFileInfo(project).completeBaseName() + QStringLiteral(".png")})
        QFile::remove(dir.filePath(name));
    if (!QDir().mkpath(folder) ||
        !WriteDemoList(dir.filePath(QLatin1String(DemoListFileName)), message) ||
        !WriteDemoProject(dir.filePath(QLatin1String(DemoProjectFileName)), message)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(message.isEmpty() ? folder : message));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Fonts for the plant picture; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: telmaro-democonfig PROGRAM DEVICE\n"
                             "       telmaro-democonfig --share FOLDER\n");
        return 2;
    }
    if (args[1] == QLatin1String("--share")) return WriteSharedDemo(args[2]);
    // The folder the program will find itself in: symbolic links resolved.
    const QString programDir = QFileInfo(args[1]).canonicalPath();
    const QString path =
        ConfigPath({programDir, qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath()});
    QString message;
    if (QFileInfo::exists(path)) {
        std::printf("Configuration: %s\n", qUtf8Printable(path));
    } else if (WriteDemoConfig(path, args[2], message)) {
        std::printf("Demo configuration written: %s\n", qUtf8Printable(path));
    } else {
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
        return 1;
    }

    const QString project =
        DefaultProjectPath({programDir, qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath()});
    if (QFileInfo::exists(project)) {
        std::printf("Visualisation project: %s\n", qUtf8Printable(project));
    } else if (WriteDemoProject(project, message)) {
        std::printf("Demo visualisation project written: %s\n", qUtf8Printable(project));
    } else {
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
        return 1;
    }
    return 0;
}
