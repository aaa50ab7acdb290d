// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/registers_page.h"

#include "app/core_session.h"
#include "registers/ui/register_editor_panel.h"
#include "widgets/file_dialog.h"
#include "widgets/message_boxes.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QPushButton* MakeButton(const char* name, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    return b;
}

// A fixed-pitch font; fontconfig picks one when the family is not installed.
QFont FixedPitchFont(const char* family, int pointSize) {
    QFont f(family, pointSize);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
}

// A dialog of the "Lista" group: INI register lists.
FileDialogRequest ListDialog(bool save) {
    FileDialogRequest request;
    request.Name = save ? "SaveDialog1" : "OpenDialog1";
    request.Save = save;
    request.Filter = QStringLiteral("Modbus scada (*ini)");
    request.DefaultSuffix = QStringLiteral("ini");
    request.AskBeforeOverwrite = false; // a list is written into as it is
    return request;
}

} // namespace

TRegistersPage::TRegistersPage(CoreSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName("TabSheet2");
    BuildPage();
    InstallDefaultFileDialogs();
    // ConnectRegisterEditor must follow BuildPage: it inserts the add button next to
    // deleteRegister_ in registerButtons_, adds items to popup_ and connects addAction_,
    // editAction_, tree_ and panel_, all of which BuildPage creates.
    ConnectRegisterEditor();
}

void TRegistersPage::BuildPage() {
    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);

    // The list and its status column, then the "Lista" group below them.
    auto* listGroup = new QGroupBox(this);
    listGroup->setObjectName("GroupBox_RegisterList");
    auto* listLayout = new QGridLayout(listGroup);
    tree_ = new QTreeWidget(listGroup);
    tree_->setObjectName("TreeView1");
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setFont(FixedPitchFont("Courier New", 9));
    tree_->header()->setStretchLastSection(false);
    // With the last section not stretched and sized to its contents, the single column is as wide
    // as the longest line, so a long register line makes the tree scroll sideways.
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);

    status_ = new QPlainTextEdit(listGroup);
    status_->setObjectName("RichEdit_RegStatus");
    status_->setReadOnly(true);
    status_->setFrameShape(QFrame::NoFrame);
    // Every display tick replaces text in this editor, so undo history is turned off and does not
    // pile up.
    status_->setUndoRedoEnabled(false);
    // No wrapping keeps each slot's line on one visual row.
    status_->setLineWrapMode(QPlainTextEdit::NoWrap);
    status_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    status_->setFocusPolicy(Qt::NoFocus);
    QFont statusFont("Arial Unicode MS");
    statusFont.setPixelSize(13);
    status_->setFont(statusFont);
    QPalette cream = status_->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        cream.setColor(group, QPalette::Base, QColor(255, 251, 240));
    status_->setPalette(cream);
    // N−1 line breaks make N empty blocks. WriteStatusLines and ShowStatusAlarms find a slot's
    // line by its block number, so all blocks must exist from the start.
    status_->setPlainText(QString(StatusLineCount - 1, '\n')); // 16 empty lines
    status_->setFixedWidth(130);

    auto* listButtons = new QGroupBox(listGroup);
    listButtons->setObjectName("GroupBox10");
    auto* buttons = new QHBoxLayout(listButtons);
    auto* load = MakeButton("Btn_LoadList", listButtons);
    auto* save = MakeButton("Btn_SaveList", listButtons);
    auto* deleteList = MakeButton("Btn_DeleteList", listButtons);
    auto* collapse = MakeButton("Btn_CollapseAll", listButtons);
    for (QPushButton* b : {load, save, deleteList, collapse})
        buttons->addWidget(b);

    listLayout->addWidget(tree_, 0, 0);
    listLayout->addWidget(status_, 0, 1);
    listLayout->addWidget(listButtons, 1, 0, 1, 2);
    // Only the tree takes extra width; the status column is fixed at 130.
    listLayout->setColumnStretch(0, 1);
    page->addWidget(listGroup, 1);

    // Between the list and the editor panel.
    registerButtons_ = new QVBoxLayout;
    // The stretches above and below centre the buttons vertically between the list and the panel.
    registerButtons_->addStretch(1);
    deleteRegister_ = MakeButton("Btn_RegDelete", this);
    registerButtons_->addWidget(deleteRegister_);
    registerButtons_->addStretch(1);
    page->addLayout(registerButtons_);

    // The register editor panel.
    // It scrolls rather than squeeze its rows: with the byte-order, writing
    // and alarm rows it is taller than the page of the window's usual size.
    panel_ = new TRegisterEditorPanel(session_.List(), session_.Messages(), this);
    panel_->setFixedWidth(320);
    panel_->ReadRawBytes = SessionRawBytesReader(session_);
    auto* panelScroll = new QScrollArea(this);
    panelScroll->setObjectName("ScrollBox_RegisterEditor");
    panelScroll->setFrameShape(QFrame::NoFrame);
    panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panelScroll->setWidget(panel_);
    panelScroll->setWidgetResizable(true);
    // The scroll area is the panel's 320 plus the width of a vertical scroll bar. When the bar
    // appears it sits beside the panel instead of covering it, and no horizontal bar is needed.
    panelScroll->setFixedWidth(320 + panelScroll->verticalScrollBar()->sizeHint().width());
    page->addWidget(panelScroll);

    popup_ = new QMenu(this);
    popup_->setObjectName("PopupMenu_TreeEdit");
    // The actions start without text, only object names. ConnectRegisterEditor appends the
    // dialog-edit and write-value items after these three.
    addAction_ = popup_->addAction(QString());
    addAction_->setObjectName("Do1");
    deleteAction_ = popup_->addAction(QString());
    deleteAction_->setObjectName("Usu1");
    editAction_ = popup_->addAction(QString());
    editAction_->setObjectName("Edytuj2");

    connect(tree_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(tree_->viewport()->mapToGlobal(at)); });
    // The menu opens over the tree only, so its "Usuń" always acts on the tree.
    connect(deleteAction_, &QAction::triggered, this, &TRegistersPage::Btn_RegDeleteClick);
    // The side button and the popup's delete item run the same handler.
    connect(deleteRegister_, &QPushButton::clicked, this, &TRegistersPage::Btn_RegDeleteClick);
    connect(collapse, &QPushButton::clicked, this, &TRegistersPage::NewBtrnClick);
    connect(load, &QPushButton::clicked, this, &TRegistersPage::BitBtn2Click);
    connect(save, &QPushButton::clicked, this, &TRegistersPage::BitBtn3Click);
    connect(deleteList, &QPushButton::clicked, this, &TRegistersPage::Btn_DeleteListClick);
}

void TRegistersPage::InstallDefaultFileDialogs() {
    ChooseListFileToOpen = [this](const FileDialogRequest& r) {
        // window() is read when the dialog runs, so the dialog belongs to whatever top-level
        // window holds the page at that time.
        return RunFileDialog(window(), r);
    };
    // Both choosers start as the same function; the request's Save flag tells them apart. Tests
    // can replace each one separately.
    ChooseListFileToSave = ChooseListFileToOpen;
}

void TRegistersPage::ShowRegisterLines(const QStringList& lines) {
    const int groups = static_cast<int>((lines.size() + RegisterLineCount - 1) / RegisterLineCount);
    // Updates stay off while items change and are turned back on at the end, so the tree repaints
    // once.
    tree_->setUpdatesEnabled(false);
    // Only trailing roots are removed. Roots that stay keep their index, expansion and selection.
    while (tree_->topLevelItemCount() > groups)
        delete tree_->takeTopLevelItem(tree_->topLevelItemCount() - 1);
    for (int k = 0; k < groups; ++k) {
        QTreeWidgetItem* root = tree_->topLevelItem(k);
        if (!root) {
            // All roots below k already exist, so the new one lands at index k.
            root = new QTreeWidgetItem(tree_); // appended, collapsed
        }
        const qsizetype first = qsizetype(k) * RegisterLineCount;
        // Text is set only when it differs, so unchanged lines cause no change notification or
        // repaint.
        if (root->text(0) != lines[first]) root->setText(0, lines[first]);
        const int children =
            static_cast<int>(std::min<qsizetype>(RegisterLineCount - 1, lines.size() - first - 1));
        while (root->childCount() > children)
            delete root->takeChild(root->childCount() - 1);
        for (int j = 0; j < children; ++j) {
            const QString& text = lines[first + 1 + j];
            if (QTreeWidgetItem* child = root->child(j)) {
                if (child->text(0) != text) child->setText(0, text);
            } else {
                new QTreeWidgetItem(root, QStringList{text});
            }
        }
    }
    tree_->setUpdatesEnabled(true);
}

int TRegistersPage::SelectedRegisterIndex() const {
    const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
    if (selected.isEmpty()) return -1;
    QTreeWidgetItem* item = selected.constFirst();
    // A selected child line climbs to its root, so clicking any line of a register selects that
    // register.
    while (item->parent())
        item = item->parent();
    return tree_->indexOfTopLevelItem(item);
}

int TRegistersPage::SelectedRootIndex() const {
    const int k = SelectedRegisterIndex();
    return k < 0 ? -1 : k * RegisterLineCount;
}

void TRegistersPage::Btn_RegDeleteClick() {
    const int k = SelectedRegisterIndex();
    if (k < 0) return;
    // The signal is emitted before the session deletes the register. The panel's connected handler
    // therefore hears of the deletion from the root index while the list still holds that
    // register.
    emit deleteRegisterRequested(k);
    session_.DeleteRegister(k);
}

void TRegistersPage::NewBtrnClick() {
    tree_->collapseAll();
}

void TRegistersPage::BitBtn2Click() {
    const QString path =
        ChooseFile(Folders, FileKind::RegisterList, ListDialog(false), ChooseListFileToOpen);
    if (path.isEmpty()) return;
    // The signal goes out before loading, so the panel is unbound before the new list replaces the
    // old one.
    emit loadListRequested(path);
    session_.LoadList(path);
}

void TRegistersPage::BitBtn3Click() {
    const QString path =
        ChooseFile(Folders, FileKind::RegisterList, ListDialog(true), ChooseListFileToSave);
    if (path.isEmpty()) return;
    emit saveListRequested(path);
    session_.SaveList(path);
}

void TRegistersPage::Btn_DeleteListClick() {
    const MessageTable& messages = session_.Messages();
    // If the user declines, nothing is emitted or deleted.
    if (!ConfirmWarning(this, "DeleteListBox", messages.Text(MainMessages::IDS_37),
                        messages.Text(MainMessages::IDS_67)))
        return;
    // As with loading, the panel is unbound before the list goes.
    emit deleteListConfirmed();
    session_.DeleteWholeList();
    // The column keeps its 16 lines, blanked.
    for (int slot = 0; slot < StatusLineCount; ++slot)
        SetStatusLine(slot, QString());
}

// ---- Status column --------------------------------------------------------

void TRegistersPage::ShowStatus(const std::array<LiveSlotView, LiveSlotCount>& views,
                                const std::array<QString, LiveSlotCount>& tooltips) {
    QString hints;
    // StatusLineCount equals LiveSlotCount, so every index is in range for both arrays.
    for (int i = 0; i < StatusLineCount; ++i) {
        SetStatusLine(i, QString::fromStdString(views[size_t(i)].Status));
        // Tooltips are joined as they are, with no separator added here.
        hints += tooltips[size_t(i)];
    }
    // The tooltip is set only when it changes.
    if (status_->toolTip() != hints) status_->setToolTip(hints);
    // This must come after the loop, because it copies the freshly stored StatusLine of the
    // panel's register into the panel's value label.
    ShowBoundRegisterStatus();
}

void TRegistersPage::SetStatusLine(int slot, const QString& text) {
    QString& line = statusLines_[static_cast<size_t>(slot)];
    // Unchanged text does nothing, so a tick that repeats last tick's views writes nothing to the
    // column.
    if (line == text) return;
    line = text;
    statusUnwritten_[static_cast<size_t>(slot)] = true;
    // A hidden column only collects its lines; showEvent writes them all when the page appears.
    if (status_->isVisible()) WriteStatusLines();
}

void TRegistersPage::WriteStatusLines() {
    for (int slot = 0; slot < StatusLineCount; ++slot) {
        if (!statusUnwritten_[static_cast<size_t>(slot)]) continue;
        statusUnwritten_[static_cast<size_t>(slot)] = false;
        // Replace the line's text only: the column always keeps its 16 lines.
        QTextCursor c(status_->document()->findBlockByNumber(slot));
        // Keeping the anchor at the block start selects the old text, and the insert replaces it.
        // An empty text just blanks the line, and the block count stays the same.
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.insertText(statusLines_[static_cast<size_t>(slot)]);
    }
}

void TRegistersPage::ShowStatusAlarms(const std::array<AlarmLook, LiveSlotCount>& looks) {
    // Equal looks return early, so blinking costs a repaint only when some line's look changes.
    if (looks == statusLooks_) return;
    statusLooks_ = looks;
    QList<QTextEdit::ExtraSelection> marks;
    for (int slot = 0; slot < StatusLineCount; ++slot) {
        const AlarmLook& look = looks[static_cast<size_t>(slot)];
        // A normal register, or an abnormal one in its blink-off phase, gets no mark and shows
        // plain.
        if (!IsAbnormal(look.State) || look.BlinkOff) continue;
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(status_->document()->findBlockByNumber(slot));
        mark.format.setBackground(AlarmStateColour(look.State));
        mark.format.setForeground(AlarmTextColour(look.State));
        // The whole row is coloured, not just the width of its text.
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks << mark;
    }
    // This replaces all earlier marks, so lines that have become normal lose their colour.
    status_->setExtraSelections(marks);
}

QString TRegistersPage::StatusLine(int slot) const {
    // This returns the stored text, which may not be in the column yet if the page is hidden.
    return statusLines_[static_cast<size_t>(slot)];
}

void TRegistersPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // This writes only the lines that changed while the page was hidden.
    WriteStatusLines();
}

void TRegistersPage::ShowError(const QString& text) {
    ShowErrorBox(this, session_.Messages().Text(MainMessages::ErrorCaption), text);
}
