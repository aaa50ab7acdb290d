// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/telmaro_program.h"

#include "app/core_session.h"
#include "app/register_writer.h"
#include "app/ui/main_window.h"
#include "app/ui/pictures.h"
#include "files/recent_folders.h"
#include "link/serial_driver.h"
#include "link/ui/bus_statistics_window.h"
#include "link/ui/transmission_preview.h"
#include "registers/ui/register_dialog.h"
#include "registers/ui/register_editor_panel.h"
#include "visualisation/default_project_path.h"
#include "visualisation/ui/edit_display_bargraph.h"
#include "visualisation/ui/edit_display_gauge.h"
#include "visualisation/ui/edit_display_text.h"
#include "visualisation/ui/edit_display_val.h"
#include "visualisation/ui/visualisation_window.h"

#include <QApplication>

namespace {

void ShowAndRaise(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

// A window made after the main window speaks its language from the start and
// follows every switch.
template <class Window> void FollowLanguage(TFMain& main, Window* window) {
    window->ApplyLanguage(main.ActiveLanguage());
    QObject::connect(&main, &TFMain::languageChanged, window, &Window::ApplyLanguage);
}

} // namespace

TelmaroProgram::TelmaroProgram(const QString& configPath, std::unique_ptr<SerialDriver> driver,
                               const QString& defaultProjectPath, PollTimeSource* time) {
    // Every window's icon, dialogs' included.
    QApplication::setWindowIcon(Pictures::Application());
    folders_ = std::make_unique<RecentFolders>(RecentFoldersPathBeside(configPath));
    SessionParts parts;
    parts.Driver = std::move(driver);
    parts.Time = time;
    session_ = std::make_unique<CoreSession>(configPath, std::move(parts));
    main_ = std::make_unique<TFMain>(*session_);
    main_->SetFolders(folders_.get());
    // The second half of the start-up, when the window is first shown.
    QObject::connect(main_.get(), &TFMain::formShown, main_.get(),
                     [this] { main_->ConnectOrListConverters(); });
    QObject::connect(main_.get(), &TFMain::formClosing, session_.get(),
                     [this] { session_->Close(); });
    session_->Start();
    // Its creation sets the working copy's defaults, which the editor panel relies on.
    formAddReg_ = std::make_unique<TFormAddReg>(
        main_->findChild<TRegisterEditorPanel*>("GroupBox8")->EditedRegister, main_.get());
    main_->AttachRegisterDialog(*formAddReg_);
    preview_ = std::make_unique<TFComPreview>();
    session_->SetFramePreview(&preview_->Sink());
    QObject::connect(main_.get(), &TFMain::transmissionPreviewRequested, preview_.get(),
                     [this] { preview_->ShowCentredOn(main_.get()); });
    busStatistics_ = std::make_unique<TFBusStatistics>(
        session_->Poll().Statistics(), [this] { return session_->Link().Latency(); });
    QObject::connect(main_.get(), &TFMain::busStatisticsRequested, busStatistics_.get(),
                     [this] { busStatistics_->ShowCentredOn(main_.get()); });

    editDispBargraph_ = std::make_unique<TFEditDispBargraph>(main_.get());
    editDispVal_ = std::make_unique<TFEditDispVal>(main_.get());
    // In the configured language from its first message (loading the default project).
    visualisation_ = std::make_unique<TFVisualisation>(
        session_->Table(),
        defaultProjectPath.isEmpty() ? DefaultProjectPathBeside(configPath) : defaultProjectPath,
        [this] { return main_->ActiveLanguage(); });
    visualisation_->Folders = folders_.get();
    visualisation_->Alarms = &session_->Alarms().List();
    editDispText_ = std::make_unique<TFEditDispTEXT>(main_.get());
    editDispGauge_ = std::make_unique<TFEditDispGauge>(main_.get());
    TFVisualisation* vis = visualisation_.get();
    vis->AttachEditors(editDispVal_.get(), editDispText_.get(), editDispBargraph_.get(),
                       editDispGauge_.get());
    FollowLanguage(*main_, formAddReg_.get());
    FollowLanguage(*main_, preview_.get());
    FollowLanguage(*main_, busStatistics_.get());
    FollowLanguage(*main_, vis);
    FollowLanguage(*main_, editDispVal_.get());
    FollowLanguage(*main_, editDispText_.get());
    FollowLanguage(*main_, editDispBargraph_.get());
    FollowLanguage(*main_, editDispGauge_.get());
    QObject::connect(main_.get(), &TFMain::visualisationRequested, vis,
                     [vis] { ShowAndRaise(vis); });
    QObject::connect(main_.get(), &TFMain::connectionStatusShown, vis,
                     &TFVisualisation::ShowConnectionStatus);
    // A value display names its register: the first slot of that name, as it shows.
    QObject::connect(vis, &TFVisualisation::writeValueRequested, main_.get(),
                     [this](const QString& name) {
                         main_->WriteValue(session_->Writer().SlotNamed(name));
                     });
    // After the session's start-up has read AutoStartVisualisation into its box.
    QObject::connect(main_.get(), &TFMain::formShown, vis, [this, vis] {
        if (session_->Settings().AutoStartVisualisation) ShowAndRaise(vis);
    });
    // A layout changed since the window was last closed is not lost at the
    // end; hidden, it does not keep the program running.
    QObject::connect(main_.get(), &TFMain::formClosing, vis, [this, vis] {
        // The default project lies beside config.ini: its owner saves it.
        if (session_->OwnsConfiguration()) vis->SaveDefaultProjectIfChanged();
        vis->hide();
    });
}

TelmaroProgram::~TelmaroProgram() {
    session_->StopPolling(); // before the preview the poll thread writes to goes
    editDispGauge_.reset();
    editDispText_.reset();
    visualisation_.reset();
    editDispVal_.reset();
    editDispBargraph_.reset();
    busStatistics_.reset();
    preview_.reset();
    formAddReg_.reset();
    main_.reset();
    session_.reset();
}
