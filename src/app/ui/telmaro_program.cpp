#include "app/ui/telmaro_program.h"

#include "app/ui/main_window.h"
#include "app/ui/telmaro_session.h"
#include "link/serial_driver.h"
#include "link/ui/transmission_preview.h"
#include "registers/ui/register_dialog.h"
#include "registers/ui/register_editor_panel.h"

TelmaroProgram::TelmaroProgram(const QString& configPath, std::unique_ptr<SerialDriver> driver) {
    main_ = std::make_unique<TFMain>();
    session_ = std::make_unique<TelmaroSession>(*main_, configPath, std::move(driver));
    // Its creation sets the working copy's defaults, which the editor panel relies on.
    formAddReg_ = std::make_unique<TFormAddReg>(main_->GroupBox8->EditedRegister, main_.get());
    main_->AttachRegisterDialog(*formAddReg_);
    preview_ = std::make_unique<TFComPreview>();
    session_->SetFramePreview(&preview_->Sink());
    QObject::connect(main_.get(), &TFMain::transmissionPreviewRequested, preview_.get(),
                     [this] { preview_->ShowCentredOn(main_.get()); });
}

TelmaroProgram::~TelmaroProgram() {
    session_->StopPolling(); // before the preview the poll thread writes to goes
    preview_.reset();
    formAddReg_.reset();
    session_.reset();
    main_.reset();
}
