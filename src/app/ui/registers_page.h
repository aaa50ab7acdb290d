// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TRegistersPage: the "Rejestry" page: the register list as a tree (every 14
// lines one register: its root line and 13 children) with the status column
// beside it, the "Lista" group (load, save, delete, collapse), deleting one
// register, and the register editor panel with the register dialog. The list
// and the table are the session's: the page edits the list through the panel
// and the dialog, and shows it again after every rebuild.

#include "files/recent_folders.h"
#include "registers/live_values.h"
#include "widgets/alarm_looks.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

class CoreSession;
class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;
class TFormAddReg;
class TRegisterEditorPanel;
struct RebuildResult;

class TRegistersPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int StatusLineCount = LiveSlotCount;

    explicit TRegistersPage(CoreSession& session, QWidget* parent = nullptr);

    // The register dialog that the popup item "Edytuj w oknie..." opens on the
    // selected register; created after the page, so handed in then.
    void AttachRegisterDialog(TFormAddReg& dialog);
    // The register editor panel's texts in `language` (the page's own are
    // the main window's table's).
    void ApplyLanguage(Language language);
    TRegisterEditorPanel& EditorPanel() { return *panel_; }

    // After every change of the list: rebuilds the table from it and shows it
    // in the tree. A line that does not convert is reported to the user
    // (naming the register and the line) unless `reportError` is false.
    RebuildResult ApplyRegisterList(bool reportError = true);
    // Shows the list's lines: new nodes start collapsed; nodes that stay keep
    // their expansion and selection.
    void ShowRegisterLines(const QStringList& lines);
    // Position in the list of the selected register, -1 with no selection.
    int SelectedRegisterIndex() const;
    // Absolute line index of the root of the selected register, -1 with no selection.
    int SelectedRootIndex() const;

    // One display tick: the status column from the views of the 16 slots,
    // its tooltip from theirs, and the value label of the register the panel shows.
    void ShowStatus(const std::array<LiveSlotView, LiveSlotCount>& views,
                    const std::array<QString, LiveSlotCount>& tooltips);
    // Line `slot` of the status column. The column takes its lines while the
    // page is shown: a hidden column's text layout would cost every display
    // tick for nobody; it is brought up to date when the page shows.
    QString StatusLine(int slot) const;
    // The status lines' alarm colours: a line of an abnormal register takes
    // its state's colour (its symbol is in the line's text already).
    void ShowStatusAlarms(const std::array<AlarmLook, LiveSlotCount>& looks);

    // File dialogs of the "Lista" group; they start in the given folder and
    // return the chosen path, empty when the user cancels. Tests replace them.
    FileChooser ChooseListFileToOpen;
    FileChooser ChooseListFileToSave;
    // The folders last used per kind of file (null: none kept).
    RecentFolders* Folders = nullptr;

public slots:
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

signals:
    void loadListRequested(const QString& path);
    void saveListRequested(const QString& path);
    void deleteListConfirmed(); // the whole list is to go (confirmed by the user)
    void deleteRegisterRequested(int registerIndex);
    // "Zapisz wartość..." on a row of the tree: the register's place in the list.
    void writeValueRequested(int registerIndex);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildPage();
    void InstallDefaultFileDialogs();
    void ConnectRegisterEditor();
    bool LoadSelectedRegisterToPanel();
    void ShowBoundRegisterStatus();
    void SetStatusLine(int slot, const QString& text);
    void WriteStatusLines(); // the lines not yet in the column go into it
    void ShowError(const QString& text);

    CoreSession& session_;
    QTreeWidget* tree_ = nullptr;
    QPlainTextEdit* status_ = nullptr;
    QPushButton* deleteRegister_ = nullptr;
    QVBoxLayout* registerButtons_ = nullptr; // room above "Usuń" for the add button
    QMenu* popup_ = nullptr;
    QAction* addAction_ = nullptr;
    QAction* deleteAction_ = nullptr;
    QAction* editAction_ = nullptr;
    TRegisterEditorPanel* panel_ = nullptr;
    TFormAddReg* registerDialog_ = nullptr;
    std::array<QString, StatusLineCount> statusLines_;
    std::array<bool, StatusLineCount> statusUnwritten_{}; // not yet in the column
    std::array<AlarmLook, StatusLineCount> statusLooks_{};
};
