// SPDX-License-Identifier: GPL-3.0-or-later
// TRegistersPage: how the page drives the register editor panel and the
// register dialog: the tree's clicks and keys, the add button and popup items,
// the panel's value label, and the binding that list changes undo.
#include "app/ui/registers_page.h"

#include "app/core_session.h"
#include "registers/register_table_rebuild.h"
#include "registers/register_write_keys.h"
#include "registers/ui/register_dialog.h"
#include "registers/ui/register_editor_panel.h"

#include <QAction>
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

RebuildResult TRegistersPage::ApplyRegisterList(bool reportError) {
    // Read with the separator the editors write lines with.
    const RebuildResult rebuilt = session_.ApplyRegisterList(panel_->DecimalSeparator);
    if (reportError && !rebuilt.Ok()) ShowError(rebuilt.Message(session_.ActiveLanguage()));
    return rebuilt;
}

// ---- Wiring -----------------------------------------------------------------

void TRegistersPage::ConnectRegisterEditor() {
    auto* add = new QPushButton(this);
    add->setObjectName("Btn_RegAdd");
    registerButtons_->insertWidget(registerButtons_->indexOf(deleteRegister_), add);

    auto* editInDialog = new QAction(popup_);
    editInDialog->setObjectName("Edytujwoknie1");
    popup_->addAction(editInDialog);

    // The tree's OnClick, OnDblClick and OnKeyUp: the viewport gets the mouse.
    new EventHook(tree_->viewport(), IsLeftClickOrDoubleClick, [this] { TreeView1DblClick(); });
    new EventHook(tree_, IsKeyUp, [this] { TreeView1KeyUp(); });

    connect(add, &QPushButton::clicked, this, &TRegistersPage::Btn_RegAddClick);
    // The popup menu opens over the tree only, so its items always act on the tree.
    connect(addAction_, &QAction::triggered, this, &TRegistersPage::Do1Click);
    connect(editAction_, &QAction::triggered, this, &TRegistersPage::Edytuj2Click);
    connect(editInDialog, &QAction::triggered, this, &TRegistersPage::Edytujwoknie1Click);
    auto* writeValue = new QAction(popup_);
    writeValue->setObjectName("ZapiszWartosc1");
    popup_->addSeparator();
    popup_->addAction(writeValue);
    connect(writeValue, &QAction::triggered, this, [this] {
        if (const int k = SelectedRegisterIndex(); k >= 0) emit writeValueRequested(k);
    });
    connect(panel_, &TRegisterEditorPanel::registerListChanged, this,
            [this] { ApplyRegisterList(); });
    // Every rebuild, whoever asked for it, shows the list as it now is.
    connect(&session_, &CoreSession::listApplied, this,
            [this] { ShowRegisterLines(session_.List().Lines()); });

    panel_->SetHexAddresses(session_.Settings().DisplayHEX);
    connect(&session_, &CoreSession::settingsChanged, panel_, [this] {
        if (panel_->HexAddresses() != session_.Settings().DisplayHEX)
            panel_->SetHexAddresses(session_.Settings().DisplayHEX);
    });

    // After a delete or a new list the bound index may name another register
    // or none: a save must not write the panel there.
    const auto unbind = [this] { panel_->Unbind(); };
    connect(this, &TRegistersPage::deleteRegisterRequested, panel_, [this](int registerIndex) {
        panel_->RegisterDeleted(registerIndex * RegisterLineCount);
    });
    connect(this, &TRegistersPage::loadListRequested, panel_, unbind);
    connect(this, &TRegistersPage::deleteListConfirmed, panel_, unbind);
}

void TRegistersPage::AttachRegisterDialog(TFormAddReg& dialog) {
    registerDialog_ = &dialog;
    dialog.HexAddressesShown = [this] { return session_.Settings().DisplayHEX; };
    dialog.MainWindowLanguage = [this] { return session_.ActiveLanguage(); };
    dialog.DecimalSeparator = panel_->DecimalSeparator;
    dialog.ReadRawBytes = SessionRawBytesReader(session_);
}

void TRegistersPage::ApplyLanguage(Language language) {
    panel_->ApplyLanguage(language);
}

// ---- Handlers ---------------------------------------------------------------

bool TRegistersPage::LoadSelectedRegisterToPanel() {
    RegisterLineError error;
    if (panel_->LoadRegisterToPanel(SelectedRootIndex(), &error)) return true;
    if (error.Line >= 0) // a hand-edited list line; an empty list says nothing
        ShowError(error.Message(session_.ActiveLanguage()));
    return false;
}

void TRegistersPage::TreeView1DblClick() {
    LoadSelectedRegisterToPanel();
}

void TRegistersPage::TreeView1KeyUp() {
    LoadSelectedRegisterToPanel();
}

void TRegistersPage::Btn_RegAddClick() {
    panel_->AddRegisterFromPanel();
}

void TRegistersPage::Do1Click() {
    panel_->AddRegisterFromPanel();
}

void TRegistersPage::Edytuj2Click() {
    LoadSelectedRegisterToPanel();
}

void TRegistersPage::Edytujwoknie1Click() {
    // The dialog and the panel share the working copy: bind the panel to the
    // register first, so both show the same one.
    if (!registerDialog_ || !LoadSelectedRegisterToPanel()) return;
    const int root = panel_->EditedRootIndex;
    if (registerDialog_->exec() == QDialog::Accepted) {
        session_.List().Replace(
            root, BuildRegisterLines(panel_->EditedRegister, panel_->DecimalSeparator),
            panel_->EditedRegister.Limits);
        StoreWriteKeys(panel_->EditedRegister, session_.List(), root / RegisterLineCount);
        ApplyRegisterList();
    }
    // The panel shows what the list now holds, also after a cancel that
    // followed a refused OK (which had already stored some fields).
    panel_->LoadRegisterToPanel(root);
}

// ---- Display tick -----------------------------------------------------------

void TRegistersPage::ShowBoundRegisterStatus() {
    if (!panel_->IsBound()) return;
    const int slot = panel_->EditedRootIndex / RegisterLineCount;
    if (slot < StatusLineCount) {
        const QString line = StatusLine(slot);
        if (panel_->Label_RegActualVal->text() != line) panel_->Label_RegActualVal->setText(line);
    }
}
