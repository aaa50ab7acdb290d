// TELMARO: reads the command line, creates the windows in their fixed order
// and runs the event loop.
#include "app/command_line.h"
#include "app/quit_signals.h"
#include "app/ui/main_window.h"
#include "app/ui/telmaro_application.h"
#include "app/ui/telmaro_program.h"
#include "files/config_path.h"
#include "visualisation/default_project_path.h"

#include <QDir>

#include <cstdio>

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLineChoice choice = ParseCommandLine(arguments, QDir::currentPath());
    if (!choice.Run) {
        std::fputs(qPrintable(choice.Output), stdout);
        std::fputs(qPrintable(choice.Error), stderr);
        return choice.ExitCode;
    }

    CatchQuitSignals(); // from here on a quit signal writes the settings
    TelmaroApplication app(argc, argv);
    QApplication::setApplicationName("TELMARO");
    // Ties the windows to the menu entry and its icon (Wayland, task bars).
    QGuiApplication::setDesktopFileName(QStringLiteral(TELMARO_APP_ID));

    // A configuration of its own keeps its visualisation projects beside it
    // (an empty project path means that); otherwise the usual places.
    const bool ownConfig = !choice.ConfigPath.isEmpty();
    TelmaroProgram program(ownConfig ? choice.ConfigPath : ConfigPath(), nullptr,
                           ownConfig ? QString() : DefaultProjectPath());
    CloseOnQuitSignals(&app, [&program] { program.Main().close(); });
    program.Main().show();
    return app.exec();
}
