// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/main_window.h"

#include "app/converter_return_texts.h"
#include "app/help_file.h"
#include "app/main_window_texts.h"
#include "app/ui/alarm_strip.h"
#include "app/ui/chart_page.h"
#include "app/ui/connection_bar.h"
#include "app/ui/live_values_page.h"
#include "app/ui/pictures.h"
#include "app/ui/qt_translations.h"
#include "app/ui/recording_page.h"
#include "app/ui/registers_page.h"
#include "app/ui/settings_page.h"
#include "app/ui/status_bar.h"
#include "app/ui/telmaro_application.h"
#include "app/ui/write_value_dialog.h"
#include "app/register_writer.h"
#include "registers/live_values.h"
#include "widgets/control_texts.h"
#include "widgets/field_colours.h"
#include "widgets/message_boxes.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The fill of the connection status fields while the link is up; any other state uses the inactive
// border colour.
const QColor ConnectedColour(175, 216, 135);
const QColor WaitingColour(250, 214, 140); // not connected, but it will be

} // namespace

// Builds the connection bar, the pages, the alarm strip and the status bar, in that order from top
// to bottom. It then wires them to the session and shows the start-up state in Polish. The 50 ms
// display timer and the 1 s pass-rate timer start last, once everything they touch exists.
TFMain::TFMain(CoreSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session) {
    setObjectName("TFMain");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(QFont("Tahoma", 8));
    setWindowIcon(Pictures::Application());
    // The window has a fixed size; only FitAlarmStrip later changes its height.
    setFixedSize(ClientWidth, ClientHeight);
    ProgramDir = QCoreApplication::applicationDirPath();
    // The default way to open the found help file is through the desktop. It is a member so it can
    // be replaced.
    OpenHelpFile = [](const QString& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    connectionBar_ = new TConnectionBar(this);
    layout->addWidget(connectionBar_);
    // Must come after the layout and the connection bar exist, so the tabs sit between the bar and
    // the alarm strip. ConnectSession below also needs the pages.
    BuildPages();
    alarmStrip_ = new TAlarmStrip(session_.Alarms(), session_.Messages(), this);
    layout->addWidget(alarmStrip_);
    connect(alarmStrip_, &TAlarmStrip::shownChanged, this, &TFMain::FitAlarmStrip);
    statusBar_ = new TStatusBar(this);
    layout->addWidget(statusBar_);

    displayTimer_ = new QTimer(this);
    displayTimer_->setObjectName("DisplayTimer");
    displayTimer_->setInterval(50);
    connect(displayTimer_, &QTimer::timeout, this, &TFMain::DisplayTimerTimer);
    freqMesTimer_ = new QTimer(this);
    freqMesTimer_->setObjectName("FreqMesTimer");
    freqMesTimer_->setInterval(1000);
    connect(freqMesTimer_, &QTimer::timeout, this, &TFMain::FreqMesTimerTimer);

    trayIcon_ = new QSystemTrayIcon(Pictures::Application(), this);
    trayIcon_->setObjectName("TrayIcon1");
    trayIcon_->setToolTip("Telmaro");
    connect(trayIcon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason r) {
                if (r == QSystemTrayIcon::DoubleClick) TrayIcon1DblClick();
            });

    // Connects signals of the session, the bar, the pages and the writer; every one of them must
    // already be built.
    ConnectSession();
    configNotSaved_ = session_.ConfigurationHeldElsewhere();
    ApplyControlTexts(*this, MainWindowTexts(), Language::Polish);
    ApplyControlFonts(*this, MainWindowFonts(), Language::Polish);
    UseQtTranslations(Language::Polish);
    // Before any link reaction, both connection fields show the status bar's initial text in the
    // inactive colour, as not connected.
    statusBar_->ShowConnection(statusBar_->ConnectionText(), InactiveBorderColour(), false);
    settingsPage_->ShowConnection(statusBar_->ConnectionText(), InactiveBorderColour(), false);
    UpdateCaption();
    statusBar_->ShowPassRate(0);

    // Opens at the top-left corner of the available area of its screen, when it has a screen.
    if (const QScreen* s = screen()) move(s->availableGeometry().topLeft());
    displayTimer_->start();
    freqMesTimer_->start();
}

TFMain::~TFMain() {
    // The poll thread emits the link signals: none may reach a window being
    // taken down, so they go before anything else does.
    disconnect(&session_, nullptr, this, nullptr);
}

// The pages are created without a parent; adding them as tabs gives them the tab widget as parent.
// The live values page is current at start.
void TFMain::BuildPages() {
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl1");
    pages_->setIconSize({32, 32});
    // Relies on the layout being the QVBoxLayout made in the constructor; it is added with stretch
    // 1, so the pages take any spare height.
    static_cast<QVBoxLayout*>(layout())->addWidget(pages_, 1);

    livePage_ = new TLiveValuesPage;
    recordingPage_ = new TRecordingPage(session_);
    chartPage_ = new TChartPage(session_);
    registersPage_ = new TRegistersPage(session_);
    settingsPage_ = new TSettingsPage(session_);
    pages_->addTab(livePage_, Pictures::LiveValuesPage(), QString());
    pages_->addTab(recordingPage_, Pictures::RecordingPage(), QString());
    pages_->addTab(chartPage_, Pictures::ChartPage(), QString());
    pages_->addTab(registersPage_, Pictures::RegistersPage(), QString());
    pages_->addTab(settingsPage_, Pictures::SettingsPage(), QString());
    pages_->setCurrentWidget(livePage_);
    // Connected only after the tabs are added, so the tab changes made while building never reach
    // PageControl1Change.
    connect(pages_, &QTabWidget::currentChanged, this, &TFMain::PageControl1Change);
}

void TFMain::WriteValue(int slot) {
    // Only opens the dialog for `slot`. The outcome of a write comes back through the writer's
    // finished signal, connected in ConnectSession.
    OpenWriteValue(this, session_.Writer(), slot, ActiveLanguage());
}

void TFMain::ConnectSession() {
    // Direct: the poll thread emits these too; each reaction takes itself over.
    connect(&session_, &CoreSession::linkConnected, this, &TFMain::ShowLinkConnected,
            Qt::DirectConnection);
    connect(&session_, &CoreSession::linkDisconnected, this, &TFMain::ShowLinkDisconnected,
            Qt::DirectConnection);
    connect(&session_, &CoreSession::linkNotFound, this, &TFMain::ShowLinkNotFound,
            Qt::DirectConnection);
    connect(&session_, &CoreSession::linkFailureReason, this, &TFMain::ShowLinkFailureReason,
            Qt::DirectConnection);
    connect(&session_, &CoreSession::warning, this, &TFMain::WarnUser);
    connect(&session_, &CoreSession::error, this, &TFMain::ShowError);
    connect(&session_, &CoreSession::escapedError, this, &ShowEscapedError);
    connect(&session_, &CoreSession::languageChanged, this, &TFMain::ApplyLanguage);
    // The wait starts with the link down, maybe before its Disconnected
    // reaction, still queued, is shown.
    connect(&session_, &CoreSession::converterWaitChanged, this, [this](bool waiting) {
        // When the wait ends, the last view the link reactions showed is applied again, replacing
        // the waiting text.
        ApplyLinkView(waiting ? LinkShown::Disconnected : shownLinkView_);
    });

    connect(connectionBar_, &TConnectionBar::connectRequested, this,
            [this] { session_.Connect(session_.Settings().SelectedConverterName); });
    connect(connectionBar_, &TConnectionBar::disconnectRequested, this,
            [this] { session_.StopPolling(); });
    connect(connectionBar_, &TConnectionBar::minimizeRequested, this, &TFMain::BtnMinimizeClick);
    connect(connectionBar_, &TConnectionBar::helpRequested, this, &TFMain::BitBtn1Click);
    connect(livePage_, &TLiveValuesPage::visualisationRequested, this,
            &TFMain::visualisationRequested);
    connect(livePage_, &TLiveValuesPage::writeValueRequested, this, &TFMain::WriteValue);
    connect(registersPage_, &TRegistersPage::writeValueRequested, this, &TFMain::WriteValue);
    connect(&session_.Writer(), &RegisterWriter::finished, this,
            [this](const WriteOutcome& outcome) { ShowWriteOutcome(this, outcome, ActiveLanguage()); });
    connect(settingsPage_, &TSettingsPage::transmissionPreviewRequested, this,
            &TFMain::transmissionPreviewRequested);
    connect(settingsPage_, &TSettingsPage::busStatisticsRequested, this,
            &TFMain::busStatisticsRequested);
    // The recording's lamp and status field in the status bar.
    connect(recordingPage_, &TRecordingPage::recordingLampShown, statusBar_,
            &TStatusBar::ShowRecordingLamp);
    connect(recordingPage_, &TRecordingPage::recordingStatusShown, statusBar_,
            &TStatusBar::ShowRecordingStatus);
    connect(recordingPage_, &TRecordingPage::recordingHealthShown, statusBar_,
            &TStatusBar::ShowRecordingHealth);
}

void TFMain::SetFolders(RecentFolders* folders) {
    chartPage_->Folders = folders;
    registersPage_->Folders = folders;
    settingsPage_->Folders = folders;
}

void TFMain::AttachRegisterDialog(TFormAddReg& dialog) {
    registersPage_->AttachRegisterDialog(dialog);
}

void TFMain::UpdateCaption() {
    // The caption is the program name, a message text and the version, followed by the demo note
    // and the unsaved-configuration note when these apply.
    QString caption = "TELMARO" + session_.Messages().Text(MainMessages::IDS_0) +
                      QString::fromStdString(ProgramVersionText());
    if (demo_) caption += session_.Messages().Text(MainMessages::DemoCaption);
    if (configNotSaved_) caption += session_.Messages().Text(MainMessages::ConfigNotSavedCaption);
    setWindowTitle(caption);
}

void TFMain::ShowDemo(bool demo) {
    demo_ = demo;
    UpdateCaption();
}

void TFMain::ShowConfigurationNotSaved(bool notSaved) {
    configNotSaved_ = notSaved;
    UpdateCaption();
}

void TFMain::WarnUser(const QString& text) {
    ShowWarningBox(this, session_.Messages().Text(MainMessages::IDS_37), text);
}

void TFMain::ShowError(const QString& text) {
    ShowErrorBox(this, session_.Messages().Text(MainMessages::ErrorCaption), text);
}

// ---- Link reactions -------------------------------------------------------

void TFMain::ShowLinkConnected() {
    PostLinkView(LinkShown::Connected);
}
void TFMain::ShowLinkDisconnected() {
    PostLinkView(LinkShown::Disconnected);
}
void TFMain::ShowLinkNotFound() {
    PostLinkView(LinkShown::NotFound);
}

// On the GUI thread the view is applied at once, and anything still pending is dropped. From the
// poll thread, pendingLinkView_ holds the newest view, with -1 meaning nothing is pending.
// Example: Disconnected then Connected are posted before the GUI runs. The first exchange returns
// -1 and queues one call; the second overwrites it and returns. The queued call then applies only
// Connected.
void TFMain::PostLinkView(LinkShown view) {
    if (QThread::currentThread() == thread()) {
        // Newer than anything the poll thread posted before: that one is stale.
        pendingLinkView_.store(-1);
        ApplyLinkView(view);
        return;
    }
    // The poll thread repeats a reaction at every tick; one queued call per
    // GUI turn carries the latest, so the event queue never floods.
    if (pendingLinkView_.exchange(static_cast<int>(view)) != -1) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            const int latest = pendingLinkView_.exchange(-1);
            if (latest != -1) ApplyLinkView(static_cast<LinkShown>(latest));
        },
        Qt::QueuedConnection);
}

// Picks the status text and colour for `view`, with waiting for the converter overriding both. It
// then sends the result to the settings page, the status bar, the recording page and the
// connection bar. It remembers the view for language changes and for the end of a wait.
void TFMain::ApplyLinkView(LinkShown view) {
    const bool connected = view == LinkShown::Connected;
    const int key = connected                         ? MainMessages::IDS_27
                    : view == LinkShown::Disconnected ? MainMessages::IDS_21
                                                      : MainMessages::IDS_24;
    QString text = session_.Messages().Text(key);
    QColor colour = connected ? ConnectedColour : InactiveBorderColour();
    // Waiting for the converter to come back: "Rozłącz" ends the wait.
    const bool waiting = !connected && session_.WaitingForConverter();
    if (waiting) {
        text = WaitingForConverterStatus(ActiveLanguage());
        colour = WaitingColour;
    }

    settingsPage_->ShowConnection(text, colour, connected);
    statusBar_->ShowConnection(text, colour, connected);
    recordingPage_->ShowLinkState(connected);
    // While waiting, the bar behaves as if connected, so "Rozłącz" stays enabled.
    connectionBar_->ShowConnected(connected || waiting);
    if (connected) { // an old failure reason no longer applies
        linkFailureReason_ = {};
        statusBar_->ShowConnectionReason({});
    }
    linkConnected_ = connected;
    shownLinkView_ = view;
    // The text and colour just shown are passed on to anyone connected outside the window.
    emit connectionStatusShown(text, colour);
}

void TFMain::ShowLinkFailureReason(ReasonText reason) {
    // May be called on the poll thread through the direct connection. AutoConnection runs the
    // lambda at once on the GUI thread and queues it from any other thread. The reason is kept as
    // a function of the language, so ApplyLanguage can write it again; an empty reason clears the
    // field.
    QMetaObject::invokeMethod(
        this,
        [this, reason = std::move(reason)] {
            linkFailureReason_ = reason;
            statusBar_->ShowConnectionReason(reason ? reason(ActiveLanguage()) : QString());
        },
        Qt::AutoConnection);
}

void TFMain::ConnectOrListConverters() {
    RunReportingErrors([this] { settingsPage_->ConnectOrListConverters(); });
}

// ---- Timers ---------------------------------------------------------------

void TFMain::FreqMesTimerTimer() {
    // The rate is passes per second over the timer's interval: 37 passes in 1000 ms shows 37. With
    // a 500 ms interval, 20 passes would show 40.
    const uint64_t passes = session_.TakePassCount();
    statusBar_->ShowPassRate(passes * 1000 / static_cast<uint64_t>(freqMesTimer_->interval()));
}

void TFMain::DisplayTimerTimer() {
    // The live views are computed once per 50 ms tick and shared by both pages, the alarm looks
    // and the recording page.
    const auto views =
        ComputeLivePage(session_.Table(), linkConnected_, ActiveLanguage(), session_.MonotonicUs());
    std::array<QString, LiveSlotCount> tips;
    std::array<QString, LiveSlotCount> fieldTips;
    for (size_t i = 0; i < views.size(); ++i) {
        // As paragraphs of rich text, so the tooltip wraps instead of running off the screen.
        const QString hint = LateReplyHint(views[i], session_.Messages());
        // The hint is HTML-escaped, so its own characters are never read as markup inside the
        // rich-text tooltip.
        if (!hint.isEmpty()) tips[i] = "<p>" + hint.toHtmlEscaped() + "</p>";
        // The status column shows the age in its line already.
        fieldTips[i] = tips[i];
        if (!views[i].Age.empty())
            fieldTips[i] += "<p>" + QString::fromStdString(views[i].Age).toHtmlEscaped() + "</p>";
    }
    livePage_->ShowValues(views, fieldTips);
    registersPage_->ShowStatus(views, tips);
    // Alarms are updated before the strip is listed and the looks are computed, so both reflect
    // this tick's values.
    session_.UpdateAlarms();
    alarmStrip_->ShowList();
    const auto looks = LiveAlarmLooks(views, session_.Alarms().List(), AlarmBlinkOn());
    livePage_->ShowAlarms(looks);
    registersPage_->ShowStatusAlarms(looks);
    recordingPage_->DisplayTimerTimer();
}

// ---- Window ---------------------------------------------------------------

void TFMain::FitAlarmStrip(bool shown) {
    // With the strip shown, the window grows by the strip's height plus one layout gap; hidden, it
    // returns to the base size.
    const int extra = shown ? TAlarmStrip::StripHeight + layout()->spacing() : 0;
    setFixedSize(ClientWidth, ClientHeight + extra);
}

void TFMain::PageControl1Change(int) {
    // The chart page reloads its series titles and boxes only when it becomes current; the
    // recording page refreshes its preview headings the same way.
    if (pages_->currentWidget() == chartPage_) chartPage_->ChartPageActivated();
    if (pages_->currentWidget() == recordingPage_) recordingPage_->ShowPreviewHeadings();
}

void TFMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example on restore. Only shows the
    // program causes emit formShown.
    if (!event->spontaneous()) emit formShown();
}

void TFMain::closeEvent(QCloseEvent* event) {
    // formClosing comes first; main() uses it to avoid closing the window a second time after a
    // quit signal. The tray icon is hidden so it does not outlive the window.
    emit formClosing();
    trayIcon_->hide();
    event->accept();
}

void TFMain::BtnMinimizeClick() {
    // Without a system tray a hidden window could not be brought back.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        showMinimized();
        return;
    }
    trayIcon_->show();
    hide();
}

void TFMain::TrayIcon1DblClick() {
    // Restores the window from the tray, brings it to the front, gives it focus and removes the
    // tray icon again.
    showNormal();
    raise();
    activateWindow();
    trayIcon_->hide();
}

void TFMain::BitBtn1Click() {
    // Looks for the help file of the active language, starting from the current folder and the
    // program folder. When none exists, the warning names the two folders where the manual was
    // expected.
    const HelpFileInputs inputs{QDir::currentPath(), ProgramDir, ActiveLanguage(),
                                [](const QString& path) { return QFileInfo::exists(path); }};
    const QString found = FindHelpFile(inputs);
    if (!found.isEmpty()) {
        OpenHelpFile(found);
        return;
    }
    const auto folder = [](const QString& page) {
        return QDir::toNativeSeparators(QFileInfo(page).path());
    };
    WarnUser(session_.Messages()
                 .Text(MainMessages::ManualMissing)
                 .arg(folder(InstalledManualPage(ProgramDir, ActiveLanguage())),
                      folder(BesideManualPage(ProgramDir, ActiveLanguage()))));
}

// ---- Languages ------------------------------------------------------------

void TFMain::ApplyLanguage(Language language) {
    // Control texts, fonts, the registers page and Qt's own translations change first, then the
    // caption.
    ApplyControlTexts(*this, MainWindowTexts(), language);
    ApplyControlFonts(*this, MainWindowFonts(), language);
    registersPage_->ApplyLanguage(language);
    UseQtTranslations(language);
    UpdateCaption();
    // The language tables hold the status fields' start-up texts; the fields
    // must tell the state as it is, in the new language.
    ApplyLinkView(shownLinkView_);
    // The remembered failure reason is written again in the new language.
    if (linkFailureReason_) statusBar_->ShowConnectionReason(linkFailureReason_(language));
    recordingPage_->ApplyLanguage();
    alarmStrip_->ApplyLanguage();
    // Emitted last, after all of the window's own controls already use `language`.
    emit languageChanged(language);
}
