// TELMARO: creates the windows in their fixed order and runs the event loop.
#include "app/ui/main_window.h"
#include "app/ui/telmaro_application.h"
#include "link/ui/transmission_preview.h"

int main(int argc, char* argv[]) {
    TelmaroApplication app(argc, argv);
    QApplication::setApplicationName("TELMARO");

    TFMain mainWindow;
    TFComPreview preview;
    QObject::connect(&mainWindow, &TFMain::transmissionPreviewRequested, &preview,
                     [&] { preview.ShowCentredOn(&mainWindow); });

    mainWindow.show();
    return app.exec();
}
