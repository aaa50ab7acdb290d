#include "app/ui/main_window.h"

#include "app/help_file.h"
#include "app/live_values.h"
#include "app/main_window_texts.h"
#include "app/ui/lamp.h"
#include "app/ui/language_switch.h"
#include "app/ui/pictures.h"
#include "app/ui/qt_translations.h"
#include "recording/ui/recording_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

QColor InactiveBorderColour() {
    return QApplication::palette().color(QPalette::Inactive, QPalette::Window);
}

namespace {

const QColor ConnectedColour(175, 216, 135);

void SetFieldColour(QLineEdit* field, const QColor& colour) {
    if (field->palette().color(QPalette::Base) == colour) return;
    QPalette pal = field->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, colour);
    field->setPalette(pal);
}

void SetTextIfChanged(QLineEdit* field, const QString& text) {
    if (field->text() == text) return;
    field->setText(text);
    // A text wider than its field even at the smallest font shows its start,
    // like a label: the leading digits of a value matter more than the end of
    // its unit.
    field->setCursorPosition(0);
}

} // namespace

TFMain::TFMain(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("TFMain");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(QFont("Tahoma", 8));
    setWindowIcon(Pictures::Application());
    setFixedSize(ClientWidth, ClientHeight);
    ProgramDir = QCoreApplication::applicationDirPath();
    OpenHelpFile = [](const QString& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    BuildTopBar();
    BuildPages();
    BuildStatusGroup();
    Recording->ConnectControls();

    DisplayTimer = new QTimer(this);
    DisplayTimer->setObjectName("DisplayTimer");
    DisplayTimer->setInterval(50);
    connect(DisplayTimer, &QTimer::timeout, this, &TFMain::DisplayTimerTimer);
    FreqMesTimer = new QTimer(this);
    FreqMesTimer->setObjectName("FreqMesTimer");
    FreqMesTimer->setInterval(1000);
    connect(FreqMesTimer, &QTimer::timeout, this, &TFMain::FreqMesTimerTimer);

    TrayIcon1 = new QSystemTrayIcon(Pictures::Application(), this);
    TrayIcon1->setObjectName("TrayIcon1");
    TrayIcon1->setToolTip("Telmaro");
    connect(TrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason r) {
                if (r == QSystemTrayIcon::DoubleClick) TrayIcon1DblClick();
            });

    InstallDefaultFileDialogs();
    ConnectRegisterEditor();
    ApplyControlTexts(*this, Language::Polish);
    ApplyControlFonts(*this, Language::Polish);
    UseQtTranslations(Language::Polish);
    SetFieldColour(StatusBar_ConnectionStatus, InactiveBorderColour());
    SetFieldColour(EditConnection, InactiveBorderColour());
    EditConnection->setText(StatusBar_ConnectionStatus->text());
    UpdateCaption();
    StatusBar_CommFreq->setText("data/sec: 0");

    if (const QScreen* s = screen()) move(s->availableGeometry().topLeft());
    DisplayTimer->start();
    FreqMesTimer->start();
}

TFMain::~TFMain() {
    delete Recording; // its writer thread ends while everything it was given still exists
}

void TFMain::UpdateCaption() {
    QString caption = "TELMARO" + Messages.Text(MainMessages::IDS_0) +
                      QString::fromStdString(ProgramVersionText());
    if (configNotSaved_) caption += Messages.Text(MainMessages::ConfigNotSavedCaption);
    setWindowTitle(caption);
}

void TFMain::ShowConfigurationNotSaved(bool notSaved) {
    configNotSaved_ = notSaved;
    UpdateCaption();
}

// ---- Link reactions -------------------------------------------------------

void TFMain::ShowLinkConnected() {
    PostLinkView(LinkView::Connected);
}
void TFMain::ShowLinkDisconnected() {
    PostLinkView(LinkView::Disconnected);
}
void TFMain::ShowLinkNotFound() {
    PostLinkView(LinkView::NotFound);
}

void TFMain::PostLinkView(LinkView view) {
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
            if (latest != -1) ApplyLinkView(static_cast<LinkView>(latest));
        },
        Qt::QueuedConnection);
}

void TFMain::ApplyLinkView(LinkView view) {
    const bool connected = view == LinkView::Connected;
    const int key = connected                        ? MainMessages::IDS_27
                    : view == LinkView::Disconnected ? MainMessages::IDS_21
                                                     : MainMessages::IDS_24;
    const QString text = Messages.Text(key);
    const QColor colour = connected ? ConnectedColour : InactiveBorderColour();

    ComboBox_Baudrate->setEnabled(!connected);
    ComboB_FTConnectionType->setEnabled(!connected);
    for (QLineEdit* field : {StatusBar_ConnectionStatus, EditConnection}) {
        SetTextIfChanged(field, text);
        SetFieldColour(field, colour);
    }
    JvLED_ComStatus->SetStatus(connected);
    if (!connected) {
        LED_DataAcqStatus->SetStatus(false);
        LED_DataAcqStatus2->SetStatus(false);
        SetTextIfChanged(StatusBar_DataAcqStatus, Messages.Text(MainMessages::IDS_23));
    } else if (Recording->RecordingActive()) {
        LED_DataAcqStatus->SetStatus(true);
        LED_DataAcqStatus2->SetStatus(true);
        SetTextIfChanged(StatusBar_DataAcqStatus, Messages.Text(MainMessages::IDS_29));
    }
    BtnConnect->setEnabled(!connected);
    Btn_Disconnect->setEnabled(connected);
    if (connected) { // an old failure reason no longer applies
        linkFailureReason_ = {};
        StatusBar_ConnectionStatus->setToolTip({});
    }
    linkConnected_ = connected;
    shownLinkView_ = view;
    emit connectionStatusShown(text, colour);
}

void TFMain::ShowLinkFailureReason(ReasonText reason) {
    QMetaObject::invokeMethod(
        this,
        [this, reason = std::move(reason)] {
            linkFailureReason_ = reason;
            StatusBar_ConnectionStatus->setToolTip(reason ? reason(ActiveLanguage()) : QString());
        },
        Qt::AutoConnection);
}

// ---- Timers ---------------------------------------------------------------

void TFMain::SetPassCountSource(std::function<uint32_t()> takePassCount) {
    takePassCount_ = std::move(takePassCount);
}

void TFMain::FreqMesTimerTimer() {
    const uint64_t passes = takePassCount_ ? takePassCount_() : 0;
    const uint64_t rate = passes * 1000 / static_cast<uint64_t>(FreqMesTimer->interval());
    StatusBar_CommFreq->setText("data/sec: " + QString::number(rate));
}

void TFMain::DisplayTimerTimer() {
    const auto views = ComputeLivePage(Table, linkConnected_);
    QStringList lateHints;
    for (int i = 0; i < LiveSlotCount; ++i) {
        const LiveSlotView& v = views[static_cast<size_t>(i)];
        QLabel* name = Lab_DispName[static_cast<size_t>(i)];
        QLineEdit* field = Edit_Disp[static_cast<size_t>(i)];
        switch (v.State) {
        case LiveSlotView::Kind::Offline:
            SetTextIfChanged(field, QString::fromStdString(v.Field));
            break;
        case LiveSlotView::Kind::Online: {
            name->setEnabled(true);
            field->setEnabled(true);
            const QString n = QString::fromStdString(v.Name);
            if (name->text() != n) name->setText(n);
            SetTextIfChanged(field, QString::fromStdString(v.Field));
            break;
        }
        case LiveSlotView::Kind::Unused:
            name->setEnabled(false);
            field->setEnabled(false);
            break;
        }
        SetStatusLine(i, QString::fromStdString(v.Status));
        // As paragraphs of rich text, so the tooltip wraps instead of running off the screen.
        const QString hint = LateReplyHint(v);
        const QString tip = hint.isEmpty() ? QString() : "<p>" + hint.toHtmlEscaped() + "</p>";
        if (field->toolTip() != tip) field->setToolTip(tip);
        lateHints << tip;
    }
    const QString hints = lateHints.join(QString());
    if (RichEdit_RegStatus->toolTip() != hints) RichEdit_RegStatus->setToolTip(hints);
    ShowBoundRegisterStatus();
    Recording->DisplayTimerTimer();
}

// ---- Status column --------------------------------------------------------

QString TFMain::LateReplyHint(const LiveSlotView& view) const {
    if (view.State != LiveSlotView::Kind::Online || view.Late.ReplyMs == 0) return {};
    return Messages.Text(MainMessages::LateReplyHint)
        .arg(QString::fromStdString(view.Name).trimmed())
        .arg(view.Late.Slave)
        .arg(view.Late.ReplyMs)
        .arg(view.Late.WaitMs)
        .arg(view.Late.SuggestedTimeout);
}

void TFMain::SetStatusLine(int slot, const QString& text) {
    QString& shown = statusLines_[static_cast<size_t>(slot)];
    if (shown == text) return;
    shown = text;
    // Replace the line's text only: the column always keeps its 16 lines.
    QTextCursor c(RichEdit_RegStatus->document()->findBlockByNumber(slot));
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(text);
}

QString TFMain::StatusLine(int slot) const {
    return RichEdit_RegStatus->document()->findBlockByNumber(slot).text();
}

// ---- Window ---------------------------------------------------------------

void TFMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) emit formShown();
}

void TFMain::closeEvent(QCloseEvent* event) {
    emit formClosing();
    TrayIcon1->hide();
    event->accept();
}

bool TFMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ComboB_FTConnectionType)
        return ConverterListEvent(event) || QWidget::eventFilter(watched, event);
    return QWidget::eventFilter(watched, event);
}

bool TFMain::ConverterListEvent(QEvent* event) {
    // Focus also comes back to the list when its own drop-down closes and when
    // the window is activated again: that is no entering nor leaving.
    const auto byUser = [event] {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
    };
    switch (event->type()) {
    case QEvent::FocusIn:
        if (byUser()) {
            converterOnEntry_ = SelectedConverter();
            emit converterListFocused(); // the refill keeps that choice
        }
        return false;
    case QEvent::FocusOut:
        if (byUser() && SelectedConverter().isEmpty()) SelectConverter(converterOnEntry_);
        return false;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
        SelectConverter(converterOnEntry_); // the typing is dropped
        return true;
    default:
        return false;
    }
}

QString TFMain::SelectedConverter() const {
    return ComboB_FTConnectionType->currentText().trimmed();
}

void TFMain::SelectConverter(const QString& converter) {
    QComboBox* box = ComboB_FTConnectionType;
    if (converter.isEmpty()) {
        box->setCurrentIndex(-1);
        return;
    }
    int index = box->findText(converter, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        box->insertItem(0, converter);
        index = 0;
    }
    box->setCurrentIndex(index);
}

void TFMain::BtnMinimizeClick() {
    // Without a system tray a hidden window could not be brought back.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        showMinimized();
        return;
    }
    TrayIcon1->show();
    hide();
}

void TFMain::TrayIcon1DblClick() {
    showNormal();
    raise();
    activateWindow();
    TrayIcon1->hide();
}

void TFMain::BitBtn1Click() {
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
    WarnUser(Messages.Text(MainMessages::ManualMissing)
                 .arg(folder(InstalledManualPage(ProgramDir, ActiveLanguage())),
                      folder(BesideManualPage(ProgramDir, ActiveLanguage()))));
}

// ---- Languages ------------------------------------------------------------

void TFMain::siLangCombo1Change(int index) {
    if (index >= 0) SetLanguage(index == 1 ? Language::English : Language::Polish);
}

void TFMain::SetLanguage(Language language) {
    Messages.SetLanguage(language);
    const int index = language == Language::English ? 1 : 0;
    if (siLangCombo1->currentIndex() != index) {
        const QSignalBlocker block(siLangCombo1);
        siLangCombo1->setCurrentIndex(index);
    }
    ApplyControlTexts(*this, language);
    ApplyControlFonts(*this, language);
    UseQtTranslations(language);
    UpdateCaption();
    // The language tables hold the status fields' start-up texts; the fields
    // must tell the state as it is, in the new language.
    ApplyLinkView(shownLinkView_);
    if (linkFailureReason_) StatusBar_ConnectionStatus->setToolTip(linkFailureReason_(language));
    emit languageChanged(language);
}
