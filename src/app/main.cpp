// TELMARO: creates the windows in their fixed order and runs the event loop.
#include "app/config_path.h"
#include "app/ui/main_window.h"
#include "app/ui/telmaro_application.h"
#include "app/ui/telmaro_program.h"
#include "visualisation/default_project_path.h"

int main(int argc, char* argv[]) {
    TelmaroApplication app(argc, argv);
    QApplication::setApplicationName("TELMARO");

    TelmaroProgram program(ConfigPath(), nullptr, DefaultProjectPath());
    program.Main().show();
    return app.exec();
}
