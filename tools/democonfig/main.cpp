// telmaro-democonfig PROGRAM DEVICE: writes the demo configuration (automatic
// connection to the bus simulator at DEVICE) where the TELMARO executable
// PROGRAM keeps its config.ini, unless a configuration is there already.
#include "app/config_path.h"
#include "demo_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: telmaro-democonfig PROGRAM DEVICE\n");
        return 2;
    }
    // The folder the program will find itself in: symbolic links resolved.
    const QString programDir = QFileInfo(args[1]).canonicalPath();
    const QString path =
        ConfigPath({programDir, qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath()});
    if (QFileInfo::exists(path)) {
        std::printf("Configuration: %s\n", qUtf8Printable(path));
        return 0;
    }
    QString message;
    if (!WriteDemoConfig(path, args[2], message)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
        return 1;
    }
    std::printf("Demo configuration written: %s\n", qUtf8Printable(path));
    return 0;
}
