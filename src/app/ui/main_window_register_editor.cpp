// TFMain: the register list it owns, and how the registers page drives the
// register editor panel and the register dialog: the tree's clicks and keys,
// the add button and popup items, the panel's value label, and the binding
// that list changes undo.
#include "app/ui/main_window.h"

#include "app/ui/telmaro_application.h"
#include "registers/register_table_rebuild.h"
#include "registers/ui/register_dialog.h"
#include "registers/ui/register_editor_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// Runs `react` for the events of one object that `wanted` picks; the events
// still reach the object.
class EventHook : public QObject {
public:
    EventHook(QObject* watched, std::function<bool(const QEvent*)> wanted,
              std::function<void()> react)
        : QObject(watched), wanted_(std::move(wanted)), react_(std::move(react)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (wanted_(event)) react_();
        return false;
    }

private:
    std::function<bool(const QEvent*)> wanted_;
    std::function<void()> react_;
};

bool IsLeftClickOrDoubleClick(const QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonDblClick)
        return false;
    return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}

bool IsKeyUp(const QEvent* event) {
    return event->type() == QEvent::KeyRelease &&
           !static_cast<const QKeyEvent*>(event)->isAutoRepeat();
}

} // namespace

// ---- The register list ------------------------------------------------------

RebuildResult TFMain::ApplyRegisterList(bool reportError) {
    // Read with the separator the editors write lines with.
    const RebuildResult rebuilt = RebuildRegisterTable(List, Table, GroupBox8->DecimalSeparator);
    ShowRegisterLines(List.Lines());
    if (reportError && !rebuilt.Ok()) ShowError(rebuilt.Message(ActiveLanguage()));
    return rebuilt;
}

void TFMain::DeleteRegister(int registerIndex) {
    if (List.RemoveRegisterAt(registerIndex * LinesPerRegister)) ApplyRegisterList();
}

void TFMain::DeleteAllRegisters() {
    List.Clear();
    ApplyRegisterList();
}

// ---- Wiring -----------------------------------------------------------------

void TFMain::ConnectRegisterEditor() {
    Btn_RegAdd = new QPushButton(QStringLiteral("<-Dodaj"), TabSheet2);
    Btn_RegAdd->setObjectName("Btn_RegAdd");
    RegisterButtonsColumn->insertWidget(RegisterButtonsColumn->indexOf(Btn_RegDelete), Btn_RegAdd);

    Edytujwoknie1 = new QAction(PopupMenu_TreeEdit);
    Edytujwoknie1->setObjectName("Edytujwoknie1");
    PopupMenu_TreeEdit->addAction(Edytujwoknie1);

    // The tree's OnClick, OnDblClick and OnKeyUp: the viewport gets the mouse.
    new EventHook(TreeView1->viewport(), IsLeftClickOrDoubleClick, [this] { TreeView1DblClick(); });
    new EventHook(TreeView1, IsKeyUp, [this] { TreeView1KeyUp(); });

    connect(Btn_RegAdd, &QPushButton::clicked, this, &TFMain::Btn_RegAddClick);
    // The popup menu opens over the tree only, so its items always act on the tree.
    connect(Do1, &QAction::triggered, this, &TFMain::Do1Click);
    connect(Edytuj2, &QAction::triggered, this, &TFMain::Edytuj2Click);
    connect(Edytujwoknie1, &QAction::triggered, this, &TFMain::Edytujwoknie1Click);
    connect(GroupBox8, &TRegisterEditorPanel::registerListChanged, this,
            [this] { ApplyRegisterList(); });

    GroupBox8->SetHexAddresses(CheckBox_DispHEX->isChecked());
    connect(CheckBox_DispHEX, &QCheckBox::toggled, GroupBox8,
            &TRegisterEditorPanel::SetHexAddresses);

    // After a delete or a new list the bound index may name another register
    // or none: a save must not write the panel there.
    const auto unbind = [this] { GroupBox8->Unbind(); };
    connect(this, &TFMain::deleteRegisterRequested, GroupBox8, [this](int registerIndex) {
        GroupBox8->RegisterDeleted(registerIndex * LinesPerRegister);
    });
    connect(this, &TFMain::loadListRequested, GroupBox8, unbind);
    connect(this, &TFMain::deleteListConfirmed, GroupBox8, unbind);
}

void TFMain::AttachRegisterDialog(TFormAddReg& dialog) {
    registerDialog_ = &dialog;
    dialog.HexAddressesShown = [this] { return CheckBox_DispHEX->isChecked(); };
    dialog.MainWindowLanguage = [this] {
        return siLangCombo1->currentIndex() == 1 ? Language::English : Language::Polish;
    };
    dialog.DecimalSeparator = GroupBox8->DecimalSeparator;
}

// ---- Handlers ---------------------------------------------------------------

bool TFMain::LoadSelectedRegisterToPanel() {
    RegisterLineError error;
    if (GroupBox8->LoadRegisterToPanel(SelectedRootIndex(), &error)) return true;
    if (error.Line >= 0) // a hand-edited list line; an empty list says nothing
        ShowError(error.Message(ActiveLanguage()));
    return false;
}

void TFMain::TreeView1DblClick() {
    LoadSelectedRegisterToPanel();
}

void TFMain::TreeView1KeyUp() {
    LoadSelectedRegisterToPanel();
}

void TFMain::Btn_RegAddClick() {
    GroupBox8->AddRegisterFromPanel();
}

void TFMain::Do1Click() {
    GroupBox8->AddRegisterFromPanel();
}

void TFMain::Edytuj2Click() {
    LoadSelectedRegisterToPanel();
}

void TFMain::Edytujwoknie1Click() {
    // The dialog and the panel share the working copy: bind the panel to the
    // register first, so both show the same one.
    if (!registerDialog_ || !LoadSelectedRegisterToPanel()) return;
    const int root = GroupBox8->EditedRootIndex;
    if (registerDialog_->exec() == QDialog::Accepted) {
        List.Replace(root,
                     BuildRegisterLines(GroupBox8->EditedRegister, GroupBox8->DecimalSeparator));
        ApplyRegisterList();
    }
    // The panel shows what the list now holds, also after a cancel that
    // followed a refused OK (which had already stored some fields).
    GroupBox8->LoadRegisterToPanel(root);
}

// ---- Display tick -----------------------------------------------------------

void TFMain::ShowBoundRegisterStatus() {
    if (!GroupBox8->IsBound()) return;
    const int slot = GroupBox8->EditedRootIndex / LinesPerRegister;
    if (slot < StatusLineCount) {
        const QString line = StatusLine(slot);
        if (GroupBox8->Label_RegActualVal->text() != line)
            GroupBox8->Label_RegActualVal->setText(line);
    }
}
