// TFMain: the registers page: the list tree, the status column, the "Lista"
// group, deleting, and the place of the register editor panel.
#include "app/ui/main_window.h"

#include "registers/ui/register_editor_panel.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QPushButton* MakeButton(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// A fixed-pitch font; fontconfig picks one when the family is not installed.
QFont FixedPitchFont(const char* family, int pointSize) {
    QFont f(family, pointSize);
    // The TypeWriter style hint and the fixed-pitch flag make the font matcher substitute a
    // monospaced face when the family is missing.
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
}

// A dialog of the "Lista" group: INI register lists.
QString RunListDialog(QWidget* parent, const char* name, QFileDialog::AcceptMode mode,
                      const QString& startFolder) {
    QFileDialog dialog(parent, QString(), startFolder);
    dialog.setObjectName(name);
    dialog.setAcceptMode(mode);
    // Opening accepts only a file that exists, while saving accepts any name, new or existing.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilter("Modbus scada (*ini)");
    // A name typed without a suffix gets ".ini" appended.
    dialog.setDefaultSuffix("ini");
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // a list is written into as it is
    // A cancel, or an accept with nothing selected, returns an empty string, which BitBtn2Click
    // and BitBtn3Click treat as no choice. Otherwise the first selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

// Builds three columns: the list group (tree, status column and the "Lista" buttons), then a
// column holding the delete button, then the fixed-width editor panel.
void TFMain::BuildRegistersPage() {
    auto* page = new QHBoxLayout(TabSheet2);
    page->setContentsMargins(4, 4, 4, 4);

    // The list and its status column, then the "Lista" group below them.
    auto* listGroup = new QGroupBox("Lista rejestrów do odczytu", TabSheet2);
    listGroup->setObjectName("GroupBox_RegisterList");
    auto* listLayout = new QGridLayout(listGroup);
    TreeView1 = new QTreeWidget(listGroup);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Single selection means SelectedRegisterIndex has only one item to resolve, and in-place
    // editing is off so the tree mirrors List and is never the source of its text.
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView1->setFont(FixedPitchFont("Courier New", 9));
    TreeView1->header()->setStretchLastSection(false);
    // The column is sized to its contents without stretching, so long lines make the tree scroll
    // sideways instead of eliding the text.
    TreeView1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);

    RichEdit_RegStatus = new QPlainTextEdit(listGroup);
    RichEdit_RegStatus->setObjectName("RichEdit_RegStatus");
    RichEdit_RegStatus->setReadOnly(true);
    RichEdit_RegStatus->setFrameShape(QFrame::NoFrame);
    RichEdit_RegStatus->setUndoRedoEnabled(false);
    RichEdit_RegStatus->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit_RegStatus->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit_RegStatus->setFocusPolicy(Qt::NoFocus);
    QFont statusFont("Arial Unicode MS");
    statusFont.setPixelSize(13);
    RichEdit_RegStatus->setFont(statusFont);
    QPalette cream = RichEdit_RegStatus->palette();
    // The cream base is set in all three groups, including Disabled, so the column keeps its
    // colour even when disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        cream.setColor(group, QPalette::Base, QColor(255, 251, 240));
    RichEdit_RegStatus->setPalette(cream);
    // StatusLineCount-1 line breaks give exactly StatusLineCount lines, one per status slot.
    RichEdit_RegStatus->setPlainText(QString(StatusLineCount - 1, '\n')); // 16 empty lines
    RichEdit_RegStatus->setFixedWidth(130);

    GroupBox10 = new QGroupBox("Lista", listGroup);
    GroupBox10->setObjectName("GroupBox10");
    auto* buttons = new QHBoxLayout(GroupBox10);
    Btn_LoadList = MakeButton("Btn_LoadList", "Wczytaj", GroupBox10);
    Btn_SaveList = MakeButton("Btn_SaveList", "Zapisz", GroupBox10);
    Btn_DeleteList = MakeButton("Btn_DeleteList", "Usuń", GroupBox10);
    Btn_CollapseAll = MakeButton("Btn_CollapseAll", "Zwiń listę", GroupBox10);
    for (QPushButton* b : {Btn_LoadList, Btn_SaveList, Btn_DeleteList, Btn_CollapseAll})
        buttons->addWidget(b);

    listLayout->addWidget(TreeView1, 0, 0);
    listLayout->addWidget(RichEdit_RegStatus, 0, 1);
    // The "Lista" group spans both columns of row 1. Column 0 alone stretches, so the tree takes
    // any extra width while the status column stays 130 pixels wide.
    listLayout->addWidget(GroupBox10, 1, 0, 1, 2);
    listLayout->setColumnStretch(0, 1);
    page->addWidget(listGroup, 1);

    // Between the list and the editor panel.
    RegisterButtonsColumn = new QVBoxLayout;
    RegisterButtonsColumn->addStretch(1);
    Btn_RegDelete = MakeButton("Btn_RegDelete", "Usuń", TabSheet2);
    RegisterButtonsColumn->addWidget(Btn_RegDelete);
    RegisterButtonsColumn->addStretch(1);
    page->addLayout(RegisterButtonsColumn);

    // The register editor panel.
    GroupBox8 = new TRegisterEditorPanel(List, Messages, TabSheet2);
    GroupBox8->setFixedWidth(320);
    page->addWidget(GroupBox8);

    PopupMenu_TreeEdit = new QMenu(this);
    PopupMenu_TreeEdit->setObjectName("PopupMenu_TreeEdit");
    Do1 = PopupMenu_TreeEdit->addAction(QString());
    Do1->setObjectName("Do1");
    Usu1 = PopupMenu_TreeEdit->addAction(QString());
    Usu1->setObjectName("Usu1");
    Edytuj2 = PopupMenu_TreeEdit->addAction(QString());
    Edytuj2->setObjectName("Edytuj2");

    // The point arrives in the viewport's coordinates, so it is mapped through the viewport, not
    // the tree, to place the menu under the cursor.
    connect(TreeView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu_TreeEdit->popup(TreeView1->viewport()->mapToGlobal(at));
    });
    // The menu opens over the tree only, so its "Usuń" always acts on the tree.
    connect(Usu1, &QAction::triggered, this, &TFMain::Btn_RegDeleteClick);
    connect(Btn_RegDelete, &QPushButton::clicked, this, &TFMain::Btn_RegDeleteClick);
    connect(Btn_CollapseAll, &QPushButton::clicked, this, &TFMain::NewBtrnClick);
    connect(Btn_LoadList, &QPushButton::clicked, this, &TFMain::BitBtn2Click);
    connect(Btn_SaveList, &QPushButton::clicked, this, &TFMain::BitBtn3Click);
    connect(Btn_DeleteList, &QPushButton::clicked, this, &TFMain::Btn_DeleteListClick);
}

// These are the default choosers. Each takes the start folder and returns the chosen path, or an
// empty string on cancel, and the members can be replaced.
void TFMain::InstallDefaultFileDialogs() {
    ChooseListFileToOpen = [this](const QString& folder) {
        return RunListDialog(this, "OpenDialog1", QFileDialog::AcceptOpen, folder);
    };
    ChooseListFileToSave = [this](const QString& folder) {
        return RunListDialog(this, "SaveDialog1", QFileDialog::AcceptSave, folder);
    };
}

// Each register is LinesPerRegister consecutive lines: the first becomes a top-level item and the
// rest its children. Existing items are reused and rewritten only when their text differs, and
// surplus items are trimmed from the end. For example, with 3 lines per register, 7 lines give
// (7+2)/3 = 3 roots, and the third root gets min(2, 7-6-1) = 0 children.
void TFMain::ShowRegisterLines(const QStringList& lines) {
    const int groups = static_cast<int>((lines.size() + LinesPerRegister - 1) / LinesPerRegister);
    // Repaints are held off during the batch and turned back on once every item is in place.
    TreeView1->setUpdatesEnabled(false);
    // takeTopLevelItem detaches the last root, and delete then frees it together with its
    // children.
    while (TreeView1->topLevelItemCount() > groups)
        delete TreeView1->takeTopLevelItem(TreeView1->topLevelItemCount() - 1);
    for (int k = 0; k < groups; ++k) {
        QTreeWidgetItem* root = TreeView1->topLevelItem(k);
        if (!root) {
            root = new QTreeWidgetItem(TreeView1); // appended, collapsed
        }
        const qsizetype first = qsizetype(k) * LinesPerRegister;
        if (root->text(0) != lines[first]) root->setText(0, lines[first]);
        const int children =
            static_cast<int>(std::min<qsizetype>(LinesPerRegister - 1, lines.size() - first - 1));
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
    TreeView1->setUpdatesEnabled(true);
}

// Climbs from a selected child line to its root, so selecting a detail line still names its
// register. Returns -1 when nothing is selected.
int TFMain::SelectedRegisterIndex() const {
    const QList<QTreeWidgetItem*> selected = TreeView1->selectedItems();
    if (selected.isEmpty()) return -1;
    QTreeWidgetItem* item = selected.constFirst();
    while (item->parent())
        item = item->parent();
    return TreeView1->indexOfTopLevelItem(item);
}

int TFMain::SelectedRootIndex() const {
    const int k = SelectedRegisterIndex();
    // Converts the register index to the index of its first line in the list, for example register
    // 2 becomes 2*LinesPerRegister. A -1 passes through unchanged.
    return k < 0 ? -1 : k * LinesPerRegister;
}

void TFMain::Btn_RegDeleteClick() {
    const int k = SelectedRegisterIndex();
    // Only emits the request, so with nothing selected nothing happens.
    if (k >= 0) emit deleteRegisterRequested(k);
}

void TFMain::NewBtrnClick() {
    TreeView1->collapseAll();
}

void TFMain::BitBtn2Click() {
    // ChooseFile starts from the recent folder kept for register lists, and an empty result means
    // the dialog was cancelled.
    const QString path = ChooseFile(Folders, FileKind::RegisterList, ChooseListFileToOpen);
    if (!path.isEmpty()) emit loadListRequested(path);
}

void TFMain::BitBtn3Click() {
    const QString path = ChooseFile(Folders, FileKind::RegisterList, ChooseListFileToSave);
    if (!path.isEmpty()) emit saveListRequested(path);
}

void TFMain::Btn_DeleteListClick() {
    QMessageBox box(QMessageBox::Warning, Messages.Text(MainMessages::IDS_37),
                    Messages.Text(MainMessages::IDS_67), QMessageBox::Ok | QMessageBox::Cancel,
                    this);
    box.setObjectName("DeleteListBox");
    box.setEscapeButton(QMessageBox::Cancel); // closing the box counts as Cancel
    if (box.exec() == QMessageBox::Cancel) return;
    // Listeners on the same thread, such as the editor panel's unbind, run inside this emit,
    // before the column below is blanked.
    emit deleteListConfirmed();
    // The column keeps its 16 lines, blanked.
    for (int slot = 0; slot < StatusLineCount; ++slot)
        SetStatusLine(slot, QString());
}
