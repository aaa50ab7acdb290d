// SPDX-License-Identifier: GPL-3.0-or-later
// TELMARO: reads the command line, creates the windows in their fixed order
// and runs the event loop.
#include "app/command_line.h"
#include "app/demo_configuration.h"
#include "app/demo_session.h"
#include "app/quit_signals.h"
#include "app/ui/main_window.h"
#include "app/ui/telmaro_application.h"
#include "app/ui/telmaro_program.h"
#include "files/config_path.h"
#include "visualisation/default_project_path.h"
#include "widgets/message_boxes.h"

#include <QDir>

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    CommandLineChoice choice = ParseCommandLine(arguments, QDir::currentPath());
    if (!choice.Run) {
        std::fputs(qPrintable(choice.Output), stdout);
        std::fputs(qPrintable(choice.Error), stderr);
        return choice.ExitCode;
    }

    CatchQuitSignals(); // from here on a quit signal writes the settings
    // A write beyond the file-size limit (ulimit -f) then fails with EFBIG as
    // any failed write does, instead of ending the program in mid-line.
    std::signal(SIGXFSZ, SIG_IGN);
    TelmaroApplication app(argc, argv);
    QApplication::setApplicationName("TELMARO");
    // Ties the windows to the menu entry and its icon (Wayland, task bars).
    QGuiApplication::setDesktopFileName(QStringLiteral(TELMARO_APP_ID));
    // Also while a box of the start-up waits for the user.
    QuitOnSignals(&app);

    // The demo runs on a configuration of its own; its simulator and scratch
    // folder outlive the windows on them.
    DemoSession demo;
    if (choice.Demo) {
        if (!demo.Start(QCoreApplication::applicationDirPath(), DemoRuntimeFolder(),
                        ConfigPath())) {
            std::fprintf(stderr, "telmaro: %s\n", qPrintable(demo.FailureText(Language::English)));
            ShowErrorBox(nullptr,
                         MessageTable(MainMessages::Entries())
                             .Text(MainMessages::ErrorCaption, demo.UserLanguage()),
                         demo.FailureText(demo.UserLanguage()));
            return 1;
        }
        choice.ConfigPath = demo.ConfigPath();
    }

    // A configuration of its own keeps its visualisation projects beside it
    // (an empty project path means that); otherwise the usual places.
    const bool ownConfig = !choice.ConfigPath.isEmpty();
    TelmaroProgram program(ownConfig ? choice.ConfigPath : ConfigPath(), nullptr,
                           ownConfig ? QString() : DefaultProjectPath());
    bool closed = false;
    QObject::connect(&program.Main(), &TFMain::formClosing, [&closed] { closed = true; });
    int result = 0;
    if (!QuitRequested()) {
        program.Main().ShowDemo(choice.Demo);
        program.Main().show();
        result = app.exec();
    }
    // A quit signal left every event loop, the boxes' too: the window closes
    // here, once, as the user closes it.
    if (QuitRequested() && !closed) program.Main().close();
    return result;
}
