#pragma once
// TFMain: the main window. It owns the register table, holds every page, shows
// the link state, the live values and the poll rate. User requests that need
// the converter link or the register list leave it as signals; link reactions
// come back through ShowLink*(), which any thread may call.

#include "app/live_values.h"
#include "app/message_table.h"
#include "app/recent_folders.h"
#include "link/register_definition.h"
#include "registers/register_list.h"
#include "registers/register_table_rebuild.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;
class TChartPage;
class TFormAddReg;
class TLamp;
class TRecordingPage;
class TRegisterEditorPanel;

class TFMain : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 891;
    static constexpr int ClientHeight = 616;
    static constexpr int LinesPerRegister = 14;
    static constexpr int StatusLineCount = 16;

    explicit TFMain(QWidget* parent = nullptr);
    ~TFMain() override;

    // The polled registers. The poll thread shares them under Table.Lock.
    RegisterTable Table;
    // The window's keyed texts in the active language.
    MessageTable Messages{MainMessages::Entries()};

    // ---- Link reactions: any thread; they take effect on the GUI thread in
    // call order, a reaction not yet shown being replaced by a newer one.
    void ShowLinkConnected();
    void ShowLinkDisconnected();
    void ShowLinkNotFound();
    // Why the last open failed or the link broke, as the tooltip of the
    // connection status field, in a language given (rewritten on a language
    // switch); an empty function or text clears it. Any thread.
    using ReasonText = std::function<QString(Language)>;
    void ShowLinkFailureReason(ReasonText reason);
    // True from the Connected reaction until the next Disconnected/NotFound one.
    bool LinkShownConnected() const { return linkConnected_; }

    // ---- Poll rate: returns the passes started since the last call and
    // restarts that count. Without a source the rate reads 0.
    void SetPassCountSource(std::function<uint32_t()> takePassCount);

    // ---- Register list: the one master copy, 14 lines per register, that the
    // tree shows and the table is rebuilt from. Changed only through the
    // operations below and the editors, each ending in ApplyRegisterList.
    RegisterList List;
    // After every change of List: rebuilds the table from it (safe while
    // polling) and shows it in the tree. A line that does not convert is
    // reported to the user (naming the register and the line) unless the
    // caller reports it itself.
    RebuildResult ApplyRegisterList(bool reportError = true);
    // Removes register `registerIndex` (0-based) / every register, then applies.
    void DeleteRegister(int registerIndex);
    void DeleteAllRegisters();
    // The register dialog that the tree's popup item "Edytuj w oknie..." opens
    // on the selected register; created after this window, so handed in then.
    void AttachRegisterDialog(TFormAddReg& dialog);

    // ---- Registers page.
    // Shows the register list: every 14 lines are one register, the first of
    // them its top-level node and the other 13 its children. New nodes start
    // collapsed; nodes that stay keep their expansion and selection.
    void ShowRegisterLines(const QStringList& lines);
    // Absolute line index of the root of the selected register, -1 with no selection.
    int SelectedRootIndex() const;
    // Position in the list of the selected register, -1 with no selection.
    int SelectedRegisterIndex() const;
    // Line `slot` of the status column.
    QString StatusLine(int slot) const;

    // ---- Converter list: the converter is what the box shows, a listed name
    // or a device path typed in (/dev/serial/by-id/..., a pseudo-terminal).
    QString SelectedConverter() const;
    // Shows `converter` as the choice, picking its item or adding it at the top
    // when not listed; empty leaves nothing chosen.
    void SelectConverter(const QString& converter);

    // A warning box captioned IDS_37 ("Uwaga"), for errors the user must see.
    void WarnUser(const QString& text);
    // An error box captioned "Błąd" / "Error".
    void ShowError(const QString& text);

    // ---- Languages. A switch also rewrites the texts that tell a state (the
    // connection and recording status, their reasons) and Qt's own texts.
    void SetLanguage(Language language);

    // ---- Another running copy holds config.ini: this one does not save it,
    // and its caption says so.
    void ShowConfigurationNotSaved(bool notSaved);
    bool ConfigurationNotSaved() const { return configNotSaved_; }
    Language ActiveLanguage() const { return Messages.ActiveLanguage(); }

    // ---- Help: the folder the manual is looked for from (the executable's),
    // and how a found file is opened (the desktop's viewer). Tests replace them.
    QString ProgramDir;
    std::function<void(const QString& path)> OpenHelpFile;

    // ---- File dialogs of the "Lista" group; they start in the given folder and
    // return the chosen path, empty when the user cancels. Tests replace them.
    FileChooser ChooseListFileToOpen;
    FileChooser ChooseListFileToSave;
    // The folders last used per kind of file (null: none kept); the program's.
    RecentFolders* Folders = nullptr;

    // ---- Controls, under the names the handlers and settings refer to.
    // Top bar
    QPushButton* BtnConnect = nullptr;
    QPushButton* Btn_Disconnect = nullptr;
    QPushButton* BtnMinimize = nullptr;
    QToolButton* BitBtn1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet_DataAcquisition = nullptr;
    QWidget* TabSheet_Chart = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    // Status group
    QGroupBox* GroupBox6 = nullptr;
    TLamp* JvLED_ComStatus = nullptr;
    QLineEdit* StatusBar_ConnectionStatus = nullptr;
    QLineEdit* StatusBar_CommFreq = nullptr;
    QLabel* Label14 = nullptr;
    TLamp* LED_DataAcqStatus = nullptr;
    QLineEdit* StatusBar_DataAcqStatus = nullptr;
    // Live values page
    QGroupBox* GroupBox4 = nullptr;
    QLabel* JvNavPanelHeader1 = nullptr;
    std::array<QLabel*, 16> Lab_DispName{};
    std::array<QLineEdit*, 16> Edit_Disp{};
    QToolButton* Btn_DataVisualisation = nullptr;
    // Recording page (its grid, buttons and handlers: TRecordingPage)
    TRecordingPage* Recording = nullptr;
    QLabel* JvNavPanelHeader2 = nullptr;
    TLamp* LED_DataAcqStatus2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label_SaveFilePath = nullptr;
    // Chart page
    QLabel* JvNavPanelHeader3 = nullptr;
    QLabel* Label7 = nullptr;
    QComboBox* Cb_ChartTimeWindow = nullptr;
    TChartPage* ChartPage = nullptr; // the chart, its boxes and buttons
    // Registers page
    QTreeWidget* TreeView1 = nullptr;
    QPlainTextEdit* RichEdit_RegStatus = nullptr;
    QGroupBox* GroupBox10 = nullptr;
    QPushButton* Btn_CollapseAll = nullptr;
    QPushButton* Btn_LoadList = nullptr;
    QPushButton* Btn_SaveList = nullptr;
    QPushButton* Btn_DeleteList = nullptr;
    QPushButton* Btn_RegDelete = nullptr;
    QVBoxLayout* RegisterButtonsColumn = nullptr; // room above Btn_RegDelete for the add button
    QMenu* PopupMenu_TreeEdit = nullptr;
    QAction* Do1 = nullptr;
    QAction* Usu1 = nullptr;
    QAction* Edytuj2 = nullptr;
    TRegisterEditorPanel* GroupBox8 = nullptr; // register editor panel
    QPushButton* Btn_RegAdd = nullptr;
    QAction* Edytujwoknie1 = nullptr; // opens the register dialog
    // Settings page: connection
    QGroupBox* GroupBox9 = nullptr;
    QComboBox* ComboB_FTConnectionType = nullptr;
    QComboBox* ComboBox_Baudrate = nullptr;
    QComboBox* ComboBox_MaxReadFreq = nullptr;
    QCheckBox* CheckB_AutoConnect = nullptr;
    QPushButton* Btn_TransmissionPreview = nullptr;
    QLineEdit* EditConnection = nullptr;
    // Settings page: program
    QGroupBox* GroupBox1 = nullptr;
    QComboBox* siLangCombo1 = nullptr;
    QCheckBox* CheckBox_DispHEX = nullptr;
    QCheckBox* Cb_AutoShowVisualisation = nullptr;
    QLineEdit* Edit_ChartTitle = nullptr;
    // Settings page: recording to file
    QGroupBox* GroupBox3 = nullptr;
    QCheckBox* Checkbox_Acquistion = nullptr;
    QPushButton* Button_AcqustionSaveFilePath = nullptr;
    QLineEdit* Edit_AcquisitionSaveFilePath = nullptr;
    QComboBox* ComboB_AcquistionFreq = nullptr;
    QGroupBox* GroupBox11 = nullptr;
    QCheckBox* CB_SaveLP = nullptr;
    QCheckBox* CB_SaveDate = nullptr;
    QCheckBox* CB_SaveTime = nullptr;
    QCheckBox* CB_SaveRegName = nullptr;
    std::array<QCheckBox*, 36> CB_SaveR{}; // W1..W36; only W1..W16 are recorded
    // Timers and tray
    QTimer* DisplayTimer = nullptr;
    QTimer* FreqMesTimer = nullptr;
    QSystemTrayIcon* TrayIcon1 = nullptr;

public slots:
    void DisplayTimerTimer();
    void FreqMesTimerTimer();
    void BtnMinimizeClick();
    void TrayIcon1DblClick();
    void BitBtn1Click();
    void BitBtn2Click(); // "Wczytaj"
    void BitBtn3Click(); // "Zapisz"
    void Btn_DeleteListClick();
    void Btn_RegDeleteClick();
    void NewBtrnClick();      // "Zwiń listę"
    void TreeView1DblClick(); // also the tree's single click
    void TreeView1KeyUp();
    void Btn_RegAddClick();
    void Do1Click();
    void Edytuj2Click();
    void Edytujwoknie1Click();
    void siLangCombo1Change(int index);
    void PageControl1Change(int index);

signals:
    void connectRequested();     // "Połącz"
    void disconnectRequested();  // "Rozłącz"
    void converterListFocused(); // the converter list is about to be used: refill it
    void formShown();            // the window became visible (not on restore from minimised)
    void formClosing();          // the window is closing: the program ends after this
    void loadListRequested(const QString& path);
    void saveListRequested(const QString& path);
    void deleteListConfirmed(); // the whole list is to go (confirmed by the user)
    void deleteRegisterRequested(int registerIndex);
    void transmissionPreviewRequested();
    void visualisationRequested();
    // Every link reaction's status text and colour, for other windows to mirror.
    void connectionStatusShown(const QString& text, const QColor& colour);
    void languageChanged(Language language);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ConverterListEvent(QEvent* event); // true: taken
    enum class LinkView : int { Connected, Disconnected, NotFound };

    void BuildTopBar();
    void BuildPages();
    void BuildLivePage();
    void BuildRecordingPage();
    void BuildChartPage();
    void BuildRegistersPage();
    void BuildSettingsPage();
    void BuildConnectionGroup();
    void BuildProgramGroup();
    void BuildRecordingGroup();
    void BuildStatusGroup();
    void InstallDefaultFileDialogs();
    void ConnectRegisterEditor();
    bool LoadSelectedRegisterToPanel();
    void ShowBoundRegisterStatus();

    void PostLinkView(LinkView view);
    void ApplyLinkView(LinkView view);
    void SetStatusLine(int slot, const QString& text);
    // Tooltip of a register whose slave answers after its time-out; empty otherwise.
    QString LateReplyHint(const LiveSlotView& view) const;
    void UpdateCaption();

    // The converter chosen when the user entered the converter list: Escape,
    // or leaving it emptied, goes back to it.
    QString converterOnEntry_;
    bool linkConnected_ = false;
    LinkView shownLinkView_ = LinkView::Disconnected;
    ReasonText linkFailureReason_;
    bool configNotSaved_ = false;
    std::atomic<int> pendingLinkView_{-1}; // a reaction posted to the GUI thread, not yet shown
    std::function<uint32_t()> takePassCount_;
    std::array<QString, StatusLineCount> statusLines_;
    TFormAddReg* registerDialog_ = nullptr;
};

// The system's inactive-border colour: the status fields' colour while not connected.
QColor InactiveBorderColour();
