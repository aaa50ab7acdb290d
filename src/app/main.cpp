// TELMARO: creates the windows in their fixed order and runs the event loop.
#include "app/ui/main_window.h"
#include "app/ui/telmaro_application.h"
#include "link/ui/transmission_preview.h"
#include "registers/ui/register_dialog.h"
#include "registers/ui/register_editor_panel.h"

int main(int argc, char* argv[]) {
    TelmaroApplication app(argc, argv);
    QApplication::setApplicationName("TELMARO");

    TFMain mainWindow;
    // Its creation sets the working copy's defaults, which the panel relies on.
    TFormAddReg formAddReg(mainWindow.GroupBox8->EditedRegister, &mainWindow);
    mainWindow.AttachRegisterDialog(formAddReg);
    TFComPreview preview;
    QObject::connect(&mainWindow, &TFMain::transmissionPreviewRequested, &preview,
                     [&] { preview.ShowCentredOn(&mainWindow); });

    QObject::connect(&mainWindow, &TFMain::deleteRegisterRequested, &mainWindow,
                     &TFMain::DeleteRegister);
    QObject::connect(&mainWindow, &TFMain::deleteListConfirmed, &mainWindow,
                     &TFMain::DeleteAllRegisters);

    mainWindow.show();
    return app.exec();
}
