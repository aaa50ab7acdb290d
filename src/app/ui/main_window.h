// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TFMain: the main window. It composes the connection bar, the five pages
// and the status bar over the core session, shows the link state, and runs
// the display tick that brings the live values, the status column and the
// recording page up to date from one snapshot of the table. The pages own
// their controls and talk to the session themselves.

#include "app/core_session.h"
#include "files/recent_folders.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>

class QSystemTrayIcon;
class QTabWidget;
class QTimer;
class TAlarmStrip;
class TChartPage;
class TConnectionBar;
class TFormAddReg;
class TLiveValuesPage;
class TRecordingPage;
class TRegistersPage;
class TSettingsPage;
class TStatusBar;

class TFMain : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 891;
    static constexpr int ClientHeight = 616;

    explicit TFMain(CoreSession& session, QWidget* parent = nullptr);
    ~TFMain() override;

    CoreSession& Session() { return session_; }

    // ---- Link reactions, wired to the session's link signals: any thread;
    // they take effect on the GUI thread in call order, a reaction not yet
    // shown being replaced by a newer one.
    using ReasonText = LinkReasonText;
    void ShowLinkConnected();
    // The write of a value to slot `slot` (register_writer.h): the dialog, then the write.
    void WriteValue(int slot);
    void ShowLinkDisconnected();
    void ShowLinkNotFound();
    // As the tooltip of the connection status field, rewritten on a language
    // switch; an empty function clears it.
    void ShowLinkFailureReason(ReasonText reason);
    // True from the Connected reaction until the next Disconnected/NotFound one.
    bool LinkShownConnected() const { return linkConnected_; }

    // The second half of the start-up, when the window is first shown: the
    // connection at start, or the converters listed.
    void ConnectOrListConverters();

    // A warning box captioned IDS_37 ("Uwaga"), for errors the user must see.
    void WarnUser(const QString& text);
    // An error box captioned "Błąd" / "Error".
    void ShowError(const QString& text);

    // ---- Languages. A switch also rewrites the texts that tell a state (the
    // connection and recording status, their reasons) and Qt's own texts.
    void SetLanguage(Language language) { session_.SetLanguage(language); }
    Language ActiveLanguage() const { return session_.ActiveLanguage(); }

    // ---- Another running copy holds the configuration: its caption says so.
    void ShowConfigurationNotSaved(bool notSaved);
    bool ConfigurationNotSaved() const { return configNotSaved_; }
    // ---- `telmaro --demo`: the caption says so, in the active language.
    void ShowDemo(bool demo);

    // ---- Help: the folder the manual is looked for from (the executable's),
    // and how a found file is opened (the desktop's viewer). Tests replace them.
    QString ProgramDir;
    std::function<void(const QString& path)> OpenHelpFile;

    // The folders last used per kind of file, for every file dialog of the pages.
    void SetFolders(RecentFolders* folders);
    // The register dialog that the registers page opens; created after this window.
    void AttachRegisterDialog(TFormAddReg& dialog);

public slots:
    void DisplayTimerTimer();
    void FreqMesTimerTimer();
    void BtnMinimizeClick();
    void TrayIcon1DblClick();
    void BitBtn1Click(); // help
    void PageControl1Change(int index);

signals:
    void formShown();   // the window became visible (not on restore from minimised)
    void formClosing(); // the window is closing: the program ends after this
    void transmissionPreviewRequested();
    void busStatisticsRequested();
    void visualisationRequested();
    // Every link reaction's status text and colour, for other windows to mirror.
    void connectionStatusShown(const QString& text, const QColor& colour);
    void languageChanged(Language language);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class LinkShown : int { Connected, Disconnected, NotFound };

    void BuildPages();
    void ConnectSession();
    void PostLinkView(LinkShown view);
    void ApplyLinkView(LinkShown view);
    void ApplyLanguage(Language language);
    void UpdateCaption();
    // The window grows by the alarm strip while it shows, so the pages keep their size.
    void FitAlarmStrip(bool shown);

    CoreSession& session_;
    TConnectionBar* connectionBar_ = nullptr;
    QTabWidget* pages_ = nullptr;
    TLiveValuesPage* livePage_ = nullptr;
    TRecordingPage* recordingPage_ = nullptr;
    TChartPage* chartPage_ = nullptr;
    TRegistersPage* registersPage_ = nullptr;
    TSettingsPage* settingsPage_ = nullptr;
    TStatusBar* statusBar_ = nullptr;
    TAlarmStrip* alarmStrip_ = nullptr;
    QTimer* displayTimer_ = nullptr;
    QTimer* freqMesTimer_ = nullptr;
    QSystemTrayIcon* trayIcon_ = nullptr;

    bool linkConnected_ = false;
    LinkShown shownLinkView_ = LinkShown::Disconnected;
    ReasonText linkFailureReason_;
    bool configNotSaved_ = false;
    bool demo_ = false;
    std::atomic<int> pendingLinkView_{-1}; // a reaction posted to the GUI thread, not yet shown
};
