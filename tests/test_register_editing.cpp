// SPDX-License-Identifier: GPL-3.0-or-later
// Editing the register list in the main window: the tree drives the editor
// panel, the add button and popup items, the panel's value label, the
// hexadecimal switch, the binding after list changes, and the register dialog
// offered from the tree's popup menu.
#include "app/ui/main_window.h"
#include "app/ui/registers_page.h"
#include "registers/register_lines.h"
#include "registers/ui/register_dialog.h"
#include "registers/ui/register_editor_panel.h"
#include "support/main_window_controls.h"
#include "support/message_box_recorder.h"
#include "support/modal_answer.h"
#include "support/qt_printers.h"
#include "widgets/shrink_to_fit.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a register with only its name, slave and address set; every other field keeps the
// RegisterDefinition defaults, so BuildRegisterLines of the result can be compared line by line
// with what the window writes.
RegisterDefinition Definition(const char* name, int32_t slave, int32_t address) {
    RegisterDefinition reg;
    reg.Name = name;
    reg.Slave = slave;
    reg.Address = address;
    return reg;
}

// The main window with the register dialog created after it, as the program
// starts them.
class Editing : public ::testing::Test {
protected:
    // Member order matters: the window takes the session by reference, and the dialog needs the
    // window's panel. Each test therefore gets a fresh session, window and dialog.
    CoreSession session;
    std::unique_ptr<TFMain> w = std::make_unique<TFMain>(session);
    // The dialog is handed the panel's EditedRegister, the panel's working copy, and the window as
    // its parent. TearDown must therefore destroy it while the window still exists.
    std::unique_ptr<TFormAddReg> dialog = std::make_unique<TFormAddReg>(
        Control<TRegisterEditorPanel>(*w, "GroupBox8")->EditedRegister, w.get());
    // Records the message boxes shown while the fixture lives, with their text, caption, icon and
    // button count, which the tests read through Boxes().
    MessageBoxRecorder boxes;

    // Attaching the dialog is what lets the tree's "Edytujwoknie1" popup action open it on the
    // selected register.
    void SetUp() override { w->AttachRegisterDialog(*dialog); }
    void TearDown() override {
        dialog.reset(); // before the window whose working copy it uses
        w.reset();
    }

    // Clearing and appending only change the session's line list. ApplyRegisterList then rebuilds
    // the table and the tree from it, and the tests read both afterwards.
    void SetList(std::initializer_list<RegisterDefinition> regs) {
        w->Session().List().Clear();
        for (const RegisterDefinition& reg : regs)
            w->Session().List().Append(BuildRegisterLines(reg));
        Part<TRegistersPage>(*w).ApplyRegisterList();
    }
    void Select(int reg, int line) {
        QTreeWidgetItem* root = Control<QTreeWidget>(*w, "TreeView1")->topLevelItem(reg);
        Control<QTreeWidget>(*w, "TreeView1")->clearSelection();
        (line == 0 ? root : root->child(line - 1))->setSelected(true);
    }
    // A left click on line `line` of register `reg`, through the tree's viewport.
    void ClickLine(int reg, int line) {
        // Expanding first gives the child items a visual rect. Scrolling brings the item into the
        // viewport so its centre can be clicked. The ASSERT only leaves this helper, so the caller
        // goes on after a failure.
        Control<QTreeWidget>(*w, "TreeView1")->expandAll();
        QTreeWidgetItem* root = Control<QTreeWidget>(*w, "TreeView1")->topLevelItem(reg);
        QTreeWidgetItem* item = line == 0 ? root : root->child(line - 1);
        Control<QTreeWidget>(*w, "TreeView1")->scrollToItem(item);
        const QRect rect = Control<QTreeWidget>(*w, "TreeView1")->visualItemRect(item);
        ASSERT_TRUE(rect.isValid());
        QTest::mouseClick(Control<QTreeWidget>(*w, "TreeView1")->viewport(), Qt::LeftButton, {},
                          rect.center());
    }
    void ShowRegistersPage() {
        // The tree lives on TabSheet2; clicks need that page current and the window exposed,
        // otherwise the viewport has no laid-out items to hit.
        Control<QTabWidget>(*w, "PageControl1")
            ->setCurrentWidget(Control<QWidget>(*w, "TabSheet2"));
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    TRegisterEditorPanel& Panel() { return *Control<TRegisterEditorPanel>(*w, "GroupBox8"); }
};

TEST_F(Editing, TheFirstAddAfterStartGivesTheInitialRegister) {
    // With an empty list, the add button appends the panel's start texts ("Rejestr A", slave 1,
    // address 0, time-out 5) as a new register. The expected group below is those fourteen lines.
    Control<QPushButton>(*w, "Btn_RegAdd")->click();
    ASSERT_EQ(w->Session().List().RegisterCount(), 1);
    const RegisterLineGroup expected = {
        "Rejestr A          [Slave:1, Adr:0]",
        "Slave nr: 1",
        "Adres: 0",
        "Val type: WORD",
        "Timeout: 5",
        "Reg type: HOLDING(0x03)",
        "Byte order: HI-LO",
        "Regs order: LO-HI",
        "Unit:  ",
        "Decimal point: 0",
        "Coef: 1",
        "Offset A: 0",
        "Offset B: 0",
        "Scaling: OFF",
    };
    EXPECT_EQ(w->Session().List().Group(0), expected);
    EXPECT_TRUE(boxes.Boxes().empty());
    // The table and the tree follow at once.
    EXPECT_EQ(w->Session().Table().Count, 1);
    // The table holds the name padded with blanks to 16 characters: "Rejestr A" is 9 characters
    // plus 7 blanks. Sixteen is also the longest name the panel accepts.
    EXPECT_EQ(w->Session().Table().Registers[0].Name, "Rejestr A       ");
    ASSERT_EQ(Control<QTreeWidget>(*w, "TreeView1")->topLevelItemCount(), 1);
    EXPECT_EQ(Control<QTreeWidget>(*w, "TreeView1")->topLevelItem(0)->text(0), expected[0]);
    EXPECT_EQ(Control<QTreeWidget>(*w, "TreeView1")->topLevelItem(0)->childCount(), 13);
    EXPECT_FALSE(Panel().IsBound()) << "adding binds nothing";
}

// The layout of the page that holds `button` directly.
QLayout* ColumnOf(QWidget* button) {
    // Searches every layout below the button's parent and returns the first that holds the button
    // directly, or nullptr when none does.
    for (QLayout* layout : button->parentWidget()->findChildren<QLayout*>())
        if (layout->indexOf(button) >= 0) return layout;
    return nullptr;
}

TEST_F(Editing, AddButtonStandsAboveDelete) {
    EXPECT_EQ(Control<QPushButton>(*w, "Btn_RegAdd")->text(), "<-Dodaj");
    QLayout* column = ColumnOf(Control<QPushButton>(*w, "Btn_RegAdd"));
    ASSERT_NE(column, nullptr);
    // Both buttons must be in the same layout; a lower index there means the add button comes
    // first.
    EXPECT_LT(column->indexOf(Control<QPushButton>(*w, "Btn_RegAdd")),
              column->indexOf(Control<QPushButton>(*w, "Btn_RegDelete")));
}

// "Do1" is the popup's add item. One popup add plus 15 button clicks gives 16, the maximum.
TEST_F(Editing, PopupAddAppendsLikeTheButtonAndAFullListIsRefused) {
    Control<QAction>(*w, "Do1")->trigger();
    EXPECT_EQ(w->Session().List().RegisterCount(), 1);
    for (int k = 1; k < 16; ++k)
        Control<QPushButton>(*w, "Btn_RegAdd")->click();
    ASSERT_EQ(w->Session().List().RegisterCount(), 16);
    EXPECT_TRUE(boxes.Boxes().empty());

    Panel().Edit_RegTimeout->setText("sto"); // invalid fields are not even looked at
    w->SetLanguage(Language::English);
    // The seventeenth add is refused with the full-list warning alone. No "not a number" box
    // appears for the bad time-out, so the count is checked before any field. The language switch
    // makes the message English.
    Control<QAction>(*w, "Do1")->trigger();
    EXPECT_EQ(w->Session().List().RegisterCount(), 16);
    EXPECT_EQ(w->Session().Table().Count, 16);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Added maximum number of registers (16)");
    EXPECT_EQ(boxes.Boxes()[0].Caption, "Warning");
}

class ClickedLine : public Editing, public ::testing::WithParamInterface<int> {};

// Every line of register 1 binds the same register. EditedRootIndex is the register's first line
// in the flat list, here 1 × 14 = 14.
TEST_P(ClickedLine, LoadsItsRegister) {
    SetList(
        {Definition("Pierwszy", 1, 10), Definition("Drugi", 2, 20), Definition("Trzeci", 3, 30)});
    ShowRegistersPage();
    ClickLine(1, GetParam());
    EXPECT_EQ(Panel().EditedRootIndex, 14);
    EXPECT_EQ(Panel().Edit_RegDispName->text(), "Drugi");
    EXPECT_EQ(Panel().Edit_RegAddr->text(), "20");
}

// Range(0, 14) gives 0 to 13: the root plus each of the 13 children.
INSTANTIATE_TEST_SUITE_P(Lines, ClickedLine, ::testing::Range(0, 14));

TEST_F(Editing, ClicksOnAnEmptyTreeDoNothingAndWithoutSelectionLoadTheFirst) {
    ShowRegistersPage();
    // On an empty tree, a click at (20, 20) hits no item and must leave the panel unbound.
    QTest::mouseClick(Control<QTreeWidget>(*w, "TreeView1")->viewport(), Qt::LeftButton, {},
                      {20, 20});
    EXPECT_FALSE(Panel().IsBound());

    SetList({Definition("Pierwszy", 1, 10), Definition("Drugi", 2, 20)});
    Control<QTreeWidget>(*w, "TreeView1")->clearSelection();
    const QPoint below(20, Control<QTreeWidget>(*w, "TreeView1")->viewport()->height() -
                               5); // under the last line
    QTest::mouseClick(Control<QTreeWidget>(*w, "TreeView1")->viewport(), Qt::LeftButton, {}, below);
    // With two registers and no selection, a click below the last item still loads a register: the
    // first one, at index 0.
    EXPECT_EQ(Panel().EditedRootIndex, 0);
    EXPECT_EQ(Panel().Edit_RegDispName->text(), "Pierwszy");
}

TEST_F(Editing, DoubleClickKeyUpAndEditItemLoadTheSelectedRegister) {
    SetList({Definition("A", 1, 1), Definition("B", 2, 2), Definition("C", 3, 3)});
    ShowRegistersPage();
    Control<QTreeWidget>(*w, "TreeView1")->expandAll();

    // Child 3 of root 1 belongs to B, so the double click must bind index 14.
    QTreeWidgetItem* bLine = Control<QTreeWidget>(*w, "TreeView1")->topLevelItem(1)->child(3);
    Control<QTreeWidget>(*w, "TreeView1")->scrollToItem(bLine);
    bLine->setSelected(true); // as the click before the double click leaves it
    QTest::mouseDClick(Control<QTreeWidget>(*w, "TreeView1")->viewport(), Qt::LeftButton, {},
                       Control<QTreeWidget>(*w, "TreeView1")->visualItemRect(bLine).center());
    EXPECT_EQ(Panel().EditedRootIndex, 14);

    Select(2, 5);
    // Only a key release is sent, and it loads the register of the selected line. C's line gives 2
    // × 14 = 28.
    QTest::keyRelease(Control<QTreeWidget>(*w, "TreeView1"), Qt::Key_Down);
    EXPECT_EQ(Panel().EditedRootIndex, 28);

    ASSERT_TRUE(Control<QAction>(*w, "Edytuj2")->isVisible());
    // Child 12 is A's last line. Edytuj2 loads A whatever line of it is selected.
    Select(0, 13);
    Control<QAction>(*w, "Edytuj2")->trigger();
    EXPECT_EQ(Panel().EditedRootIndex, 0);
    EXPECT_EQ(Panel().Edit_RegDispName->text(), "A");
}

TEST_F(Editing, SavingRewritesTheBoundRegisterAndRebuildsTheTable) {
    SetList({Definition("A", 1, 1), Definition("B", 2, 2)});
    Select(1, 0);
    Control<QAction>(*w, "Edytuj2")->trigger();
    // Switching editing on enables the fields before they are changed. ValType index 4 is "REAL"
    // in the panel's list.
    Panel().CheckBox_EditEnable->click();
    Panel().Edit_RegDispName->setText("Przepływ");
    Panel().ComboBox_ValType->setCurrentIndex(4);
    Panel().Btn_EditRegSave->click();

    EXPECT_TRUE(w->Session().List().Line(1, 0).startsWith("Przepływ "));
    EXPECT_EQ(w->Session().List().Line(1, 3), "Val type: REAL");
    EXPECT_EQ(w->Session().Table().Registers[1].ValType, 4);
    // A REAL value takes two words, which the table derives when the list is applied after the
    // save.
    EXPECT_EQ(w->Session().Table().Registers[1].WordCount, 2);
    EXPECT_EQ(Control<QTreeWidget>(*w, "TreeView1")->topLevelItem(1)->text(0),
              w->Session().List().Line(1, 0));
    EXPECT_EQ(Part<TRegistersPage>(*w).SelectedRegisterIndex(), 1) << "the selection stays";
}

TEST_F(Editing, HexadecimalSwitchShows00C8AndSavesBack200) {
    SetList({Definition("A", 1, 200)});
    // 200 is C8 in hexadecimal. The panel shows it as four upper-case digits, "00C8", while the
    // list line keeps the decimal form.
    Control<QCheckBox>(*w, "CheckBox_DispHEX")->setChecked(true);
    Select(0, 2);
    Control<QAction>(*w, "Edytuj2")->trigger();
    EXPECT_EQ(Panel().Edit_RegAddr->text(), "00C8");
    Panel().Btn_EditRegSave->click();
    EXPECT_EQ(w->Session().List().Line(0, 2), "Adres: 200");
    EXPECT_EQ(w->Session().Table().Registers[0].Address, 200);

    Control<QCheckBox>(*w, "CheckBox_DispHEX")->setChecked(false);
    // Unchecking the switch rewrites the field's number in decimal form without reloading.
    EXPECT_EQ(Panel().Edit_RegAddr->text(), "200");
}

TEST_F(Editing, ValueLabelFollowsTheBoundRegistersStatusLine) {
    SetList({Definition("A", 1, 1), Definition("B", 2, 2), Definition("C", 3, 3)});
    {
        // The values are written while holding the table's Lock. B gets a value too, so a label
        // that showed the wrong register would be caught.
        std::lock_guard guard(w->Session().Table().Lock);
        w->Session().Table().Registers[2].ValueText = "12.5";
        w->Session().Table().Registers[1].ValueText = "7";
    }
    w->ShowLinkConnected();
    w->DisplayTimerTimer();
    // "0" is the label's start text; the timer leaves it while nothing is bound.
    EXPECT_EQ(Panel().Label_RegActualVal->text(), "0") << "nothing bound yet";

    Select(2, 4);
    Control<QAction>(*w, "Edytuj2")->trigger();
    w->DisplayTimerTimer();
    // The label shows the status line of the bound register, index 2, not that of register 1.
    EXPECT_EQ(Part<TRegistersPage>(*w).StatusLine(2), "12.5");
    EXPECT_EQ(Panel().Label_RegActualVal->text(), "12.5");

    // Once the link is down, the timer shows "---" even though the table still holds 12.5.
    w->ShowLinkDisconnected();
    w->DisplayTimerTimer();
    EXPECT_EQ(Panel().Label_RegActualVal->text(), "---");
}

TEST_F(Editing, ALineThatDoesNotConvertIsReportedAndItsRegisterNotLoaded) {
    w->Session().List().Append(BuildRegisterLines(Definition("Dobry", 1, 1)));
    RegisterLineGroup bad = BuildRegisterLines(Definition("Zly", 2, 2));
    // Index 10 of the group is the "Coef:" line; its text no longer reads as a number.
    bad[10] = "Coef: jeden";
    w->Session().List().Append(bad);
    Part<TRegistersPage>(*w).ApplyRegisterList();
    // The register that fails to convert still gets a table slot, so the indices of the others do
    // not shift.
    EXPECT_EQ(w->Session().Table().Count, 2) << "the bad register keeps its slot";
    EXPECT_TRUE(w->Session().Table().Registers[1].NotPolled) << "but it is not polled";
    EXPECT_FALSE(w->Session().Table().Registers[0].NotPolled);
    EXPECT_EQ(Control<QTreeWidget>(*w, "TreeView1")->topLevelItemCount(), 2)
        << "the tree still shows it, to be mended";
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Icon, QMessageBox::Critical);
    EXPECT_TRUE(boxes.Boxes()[0].Text.contains("Coef: jeden"));

    Select(0, 0);
    Control<QAction>(*w, "Edytuj2")->trigger();
    ASSERT_TRUE(Panel().IsBound());
    // Loading Zly's line unbinds the panel, although A was bound before, and reports the same line
    // again in a second box.
    Select(1, 3);
    Control<QAction>(*w, "Edytuj2")->trigger();
    EXPECT_FALSE(Panel().IsBound());
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_TRUE(boxes.Boxes()[1].Text.contains("Coef: jeden"));
}

// ---- The binding after list changes ----------------------------------------------

struct ListChangeCase {
    // Shown as the test name through the name generator below.
    const char* name;
    // Changes the list through the window's own controls while B is bound.
    void (*change)(TFMain&);
    int boundAfter; // register the panel still shows, -1: unbound
};

class ListChange : public Editing, public ::testing::WithParamInterface<ListChangeCase> {};

// The panel shows B (second of three, value 7.5) and editing is on when the
// list changes under it.
TEST_P(ListChange, UnbindsAndLooksUnboundOrFollowsItsRegister) {
    // The panel starts bound to B at index 14 with editing on, and the label already shows B's
    // value. Each case then changes the list under it.
    SetList({Definition("A", 1, 1), Definition("B", 2, 2), Definition("C", 3, 3)});
    {
        std::lock_guard guard(w->Session().Table().Lock);
        w->Session().Table().Registers[1].ValueText = "7.5";
    }
    Select(1, 0);
    Control<QAction>(*w, "Edytuj2")->trigger();
    ASSERT_EQ(Panel().EditedRootIndex, 14);
    Panel().CheckBox_EditEnable->setChecked(true);
    w->ShowLinkConnected();
    w->DisplayTimerTimer();
    ASSERT_EQ(Panel().Label_RegActualVal->text(), "7.5");

    GetParam().change(*w);
    boxes.Clear(); // a confirmation the change asked for
    w->DisplayTimerTimer();
    // A copy taken after the change, so the save attempt below can be compared with it.
    const RegisterList after = w->Session().List();
    const int bound = GetParam().boundAfter;
    if (bound < 0) {
        EXPECT_FALSE(Panel().IsBound());
        for (QLineEdit* field :
             {Panel().Edit_RegDispName, Panel().Edit_RegAddr, Panel().Edit_RegTimeout,
              Panel().Edit_RegDispUnit, Panel().Edit_RegMathCoef, Panel().Edit_RegMathOffs1,
              Panel().Edit_RegMathOffs2})
            EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
        // When unbound, the panel clears its text fields and label, selects the first slave item,
        // and disables saving.
        EXPECT_EQ(Panel().ComboBox_SlaveAddr->currentIndex(), 0);
        EXPECT_TRUE(Panel().Label_RegActualVal->text().isEmpty());
        EXPECT_FALSE(Panel().Btn_EditRegSave->isEnabled());

        Panel().Edit_RegDispName->setText("Z panelu");
        // The click is made on a disabled button, which does nothing. The list must stay equal to
        // the copy, and no message may appear.
        Panel().Btn_EditRegSave->click();
        EXPECT_EQ(w->Session().List(), after) << "a save overwrites nothing";
        EXPECT_FALSE(Panel().Btn_EditRegSave->isEnabled());
        EXPECT_TRUE(boxes.Boxes().empty());
    } else {
        // A register that survives keeps being shown, at its new root index: register index × 14.
        ASSERT_EQ(Panel().EditedRootIndex, bound * 14);
        EXPECT_EQ(Panel().Edit_RegDispName->text(), "B");
        EXPECT_EQ(Panel().Label_RegActualVal->text(), Part<TRegistersPage>(*w).StatusLine(bound));
        Panel().Edit_RegDispName->setText("Z panelu");
        Panel().Btn_EditRegSave->click();
        EXPECT_TRUE(w->Session().List().Line(bound, 0).startsWith("Z panelu ")) << "saved into B";
        EXPECT_EQ(w->Session().List().RegisterCount(), after.RegisterCount());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ListChange,
    ::testing::Values(
        ListChangeCase{
            "DeleteTheBoundOne",
            [](TFMain& w) {
                Control<QTreeWidget>(w, "TreeView1")->clearSelection();
                // A child line of B is selected, so the delete button removes the register that
                // line belongs to.
                Control<QTreeWidget>(w, "TreeView1")->topLevelItem(1)->child(4)->setSelected(true);
                Control<QPushButton>(w, "Btn_RegDelete")->click();
                ASSERT_EQ(w.Session().List().RegisterCount(), 2);
            },
            -1},
        ListChangeCase{"PopupDeleteTheBoundOne",
                       [](TFMain& w) {
                           Control<QTreeWidget>(w, "TreeView1")->clearSelection();
                           // The popup delete removes the register of the selected root item.
                           Control<QTreeWidget>(w, "TreeView1")->topLevelItem(1)->setSelected(true);
                           Control<QAction>(w, "Usu1")->trigger();
                           ASSERT_EQ(w.Session().List().RegisterCount(), 2);
                       },
                       -1},
        // Deleting A moves B up: the panel goes on showing B, now the first.
        ListChangeCase{
            "DeleteBefore",
            [](TFMain& w) {
                Control<QTreeWidget>(w, "TreeView1")->clearSelection();
                // Removing A moves B from index 1 to 0, so the panel must follow it to root index
                // 0.
                Control<QTreeWidget>(w, "TreeView1")->topLevelItem(0)->child(2)->setSelected(true);
                Control<QPushButton>(w, "Btn_RegDelete")->click();
                ASSERT_EQ(w.Session().List().RegisterCount(), 2);
            },
            0},
        ListChangeCase{"DeleteAfter",
                       [](TFMain& w) {
                           Control<QTreeWidget>(w, "TreeView1")->clearSelection();
                           // Removing C leaves B at index 1 and at root index 14.
                           Control<QTreeWidget>(w, "TreeView1")->topLevelItem(2)->setSelected(true);
                           Control<QPushButton>(w, "Btn_RegDelete")->click();
                           ASSERT_EQ(w.Session().List().RegisterCount(), 2);
                       },
                       1},
        ListChangeCase{"ListLoad",
                       [](TFMain& w) {
                           // The file chooser is replaced by a function returning a fixed path, so
                           // no dialog opens and the load replaces the list.
                           Part<TRegistersPage>(w).ChooseListFileToOpen =
                               [](const FileDialogRequest&) { return QString("/tmp/inna.ini"); };
                           Control<QPushButton>(w, "Btn_LoadList")->click();
                       },
                       -1},
        ListChangeCase{"ListDelete",
                       [](TFMain& w) {
                           // The list deletion asks for confirmation; the box is answered by
                           // clicking its Ok button.
                           ModalAnswer yes([](QWidget* box) {
                               qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
                           });
                           Control<QPushButton>(w, "Btn_DeleteList")->click();
                           ASSERT_TRUE(w.Session().List().IsEmpty());
                       },
                       -1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Factor and offset fields show the widest numbers whole ------------------------

struct WideFactorCase {
    const char* name;
    // The number of decimal places given to the register, which changes how long the factor texts
    // get.
    uint8_t decp;
    // True when the fields must fit the texts without changing their font. With four decimals only
    // the width is checked.
    bool normalFont; // shown whole at the editor's own font
};

class WideFactors : public Editing, public ::testing::WithParamInterface<WideFactorCase> {};

TEST_P(WideFactors, PanelAndDialogShowThemWhole) {
    // ±999999 are the widest values the factor fields accept; ReadFloatEdit clamps to them.
    // Scaling is on, so the fields are enabled and filled.
    RegisterDefinition reg = Definition("Moc", 1, 0);
    reg.Decp = GetParam().decp;
    reg.ScalingEnable = 1;
    reg.OffsetA = -999999.0f;
    reg.Coef = -999999.0f;
    reg.OffsetB = 999999.0f;
    SetList({reg});
    ShowRegistersPage();
    Select(0, 0);
    Control<QAction>(*w, "Edytuj2")->trigger();

    std::vector<QLineEdit*> fields = {Panel().Edit_RegMathOffs1, Panel().Edit_RegMathCoef,
                                      Panel().Edit_RegMathOffs2};
    QLineEdit* plain = Panel().Edit_RegDispUnit;
    // The callback runs on the modal dialog that "Edytujwoknie1" opens. An ASSERT inside it only
    // leaves the lambda, and reject() ends the modal loop so trigger() returns.
    ModalAnswer inDialog([&](QWidget* modal) {
        auto* d = qobject_cast<TFormAddReg*>(modal);
        ASSERT_NE(d, nullptr);
        for (QLineEdit* f : {d->Edit_RegMathOffs1, d->Edit_RegMathCoef, d->Edit_RegMathOffs2}) {
            SCOPED_TRACE("dialog " + f->objectName().toStdString());
            EXPECT_TRUE(f->text().startsWith(f == d->Edit_RegMathOffs2 ? "999999" : "-999999"));
            // TextAreaWidth is the room for text inside the field; the measured text must not be
            // wider than it.
            EXPECT_LE(f->fontMetrics().horizontalAdvance(f->text()), TextAreaWidth(f));
            if (GetParam().normalFont) {
                EXPECT_EQ(f->font(), d->Edit_RegDispUnit->font());
            }
        }
        d->reject();
    });
    Control<QAction>(*w, "Edytujwoknie1")->trigger();
    // Answered() proves the dialog was opened at all, so the checks inside it really ran.
    ASSERT_TRUE(inDialog.Answered());

    for (QLineEdit* f : fields) {
        SCOPED_TRACE("panel " + f->objectName().toStdString());
        EXPECT_TRUE(f->text().contains("999999"));
        EXPECT_LE(f->fontMetrics().horizontalAdvance(f->text()), TextAreaWidth(f));
        if (GetParam().normalFont) {
            EXPECT_EQ(f->font(), plain->font());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Decimals, WideFactors,
                         ::testing::Values(WideFactorCase{"OneDecimal", 1, true},
                                           WideFactorCase{"FourDecimals", 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The slave lists open about twenty items high -------------------------------

struct SlaveListCase {
    const char* name;
    // Shows the window the list belongs to and returns its combo box.
    QComboBox* (*list)(TFMain&, TFormAddReg&); // shows its window and returns its list
};

class SlaveList : public Editing, public ::testing::WithParamInterface<SlaveListCase> {};

TEST_P(SlaveList, OpensTwentyItemsHighWithAScrollBar) {
    // The panel has 246 slave items, more than 200, so the popup cannot show them all at once.
    QComboBox* box = GetParam().list(*w, *dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box->window()));
    ASSERT_GT(box->count(), 200);
    // Index 100 lies in the middle of the list, so the popup must scroll to show the current item.
    box->setCurrentIndex(100); // a choice in the middle: the list opens around it
    box->showPopup();
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const int rowHeight = view->sizeHintForRow(0);
    ASSERT_GT(rowHeight, 0);
    // The rows under the top and bottom pixel of the viewport give the visible range. For example,
    // rows 92 to 111 count 20.
    const int first = view->indexAt(QPoint(4, 1)).row();
    const int last = view->indexAt(QPoint(4, view->viewport()->height() - 1)).row();
    EXPECT_GE(last - first + 1, 18) << "about twenty items";
    EXPECT_LE(last - first + 1, 21) << "about twenty items";
    // The popup window may be at most 22 rows tall. With rowHeight 20, for example, that is 440
    // pixels.
    EXPECT_LE(view->window()->height(), 22 * rowHeight) << "not as tall as the screen";
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    EXPECT_TRUE(view->currentIndex().row() >= first && view->currentIndex().row() <= last)
        << "the chosen item is in view";
    box->hidePopup();
}

INSTANTIATE_TEST_SUITE_P(
    Editors, SlaveList,
    ::testing::Values(
        SlaveListCase{"Panel",
                      [](TFMain& w, TFormAddReg&) {
                          Control<QTabWidget>(w, "PageControl1")
                              ->setCurrentWidget(Control<QWidget>(w, "TabSheet2"));
                          w.show();
                          // The slave list is disabled while editing is off, so it is switched on
                          // before the list is opened.
                          Control<TRegisterEditorPanel>(w, "GroupBox8")
                              ->CheckBox_EditEnable->setChecked(true);
                          return Control<TRegisterEditorPanel>(w, "GroupBox8")->ComboBox_SlaveAddr;
                      }},
        SlaveListCase{"Dialog",
                      [](TFMain&, TFormAddReg& d) {
                          // The dialog is shown without a modal loop, so the test can open its
                          // list directly.
                          d.show();
                          return d.ComboBox_SlaveAddr;
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The register dialog from the tree ---------------------------------------------

TEST_F(Editing, TheDialogEditsTheSelectedRegisterAndOkReplacesItsLines) {
    SetList({Definition("A", 1, 1), Definition("B", 2, 2)});
    // A, slave 1, address 1, and B, slave 2, address 2. Child 5 of B is selected, and the dialog
    // edits B.
    EXPECT_EQ(Control<QAction>(*w, "Edytujwoknie1")->text(), "Edytuj w oknie...");
    Select(1, 6);
    QString shownName;
    ModalAnswer answer([&](QWidget* modal) {
        auto* d = qobject_cast<TFormAddReg*>(modal);
        ASSERT_NE(d, nullptr);
        shownName = d->Edit_RegDispName->text();
        d->Edit_RegDispName->setText("Nowa nazwa");
        d->Edit_RegTimeout->setText("100");
        // Index 0 in the dialog is slave 0. The panel's list starts at slave 1, so it has no item
        // for slave 0.
        d->ComboBox_SlaveAddr->setCurrentIndex(0); // slave 0: only the dialog offers it
        d->Button1->click();
    });
    Control<QAction>(*w, "Edytujwoknie1")->trigger();
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(shownName, "B");

    RegisterDefinition expected = Definition("Nowa nazwa", 0, 2);
    expected.Timeout = 100;
    expected.Unit = ""; // shown without its trailing blank
    // Address 2 is kept from B; only the name, time-out and slave changed.
    EXPECT_EQ(w->Session().List().Group(1), BuildRegisterLines(expected));
    // Register A stays as it was.
    EXPECT_EQ(w->Session().List().Group(0), BuildRegisterLines(Definition("A", 1, 1)));
    EXPECT_EQ(w->Session().Table().Registers[1].Timeout, 100);
    EXPECT_EQ(w->Session().Table().Registers[1].Slave, 0);
    EXPECT_EQ(Control<QTreeWidget>(*w, "TreeView1")->topLevelItem(1)->text(0),
              w->Session().List().Line(1, 0));
    // The panel shows the register as the list now holds it.
    EXPECT_EQ(Panel().EditedRootIndex, 14);
    EXPECT_EQ(Panel().Edit_RegDispName->text(), "Nowa nazwa");
}

TEST_F(Editing, ACancelledDialogChangesNothing) {
    SetList({Definition("A", 1, 1), Definition("B", 2, 2)});
    // A copy of the list, compared after the dialog is cancelled.
    const RegisterList before = w->Session().List();
    Select(0, 0);
    ModalAnswer answer([&](QWidget* modal) {
        auto* d = qobject_cast<TFormAddReg*>(modal);
        ASSERT_NE(d, nullptr);
        d->Edit_RegAddr->setText("999");
        d->Edit_RegDispName->clear();
        d->Button1->click(); // refused: the address is already in the working copy
        QTest::keyClick(d->Edit_RegAddr, Qt::Key_Escape);
    });
    Control<QAction>(*w, "Edytujwoknie1")->trigger();
    ASSERT_TRUE(answer.Answered());
    // Cancelling leaves the list as it was, even after a refused confirmation.
    EXPECT_EQ(w->Session().List(), before);
    // The dialog edited the panel's working copy. After cancelling, it must hold B's original
    // address 1 again, and the panel's address field must show it.
    EXPECT_EQ(Panel().EditedRegister.Address, 1) << "the working copy is the register again";
    EXPECT_EQ(Panel().Edit_RegAddr->text(), "1");
}

TEST_F(Editing, TheDialogSpeaksTheMainWindowsLanguageAndUsesItsHexSwitch) {
    SetList({Definition("A", 1, 200)});
    // Index 1 of the language list switches the window to English, which also renames the popup
    // item.
    Control<QComboBox>(*w, "siLangCombo1")->setCurrentIndex(1);
    Control<QCheckBox>(*w, "CheckBox_DispHEX")->setChecked(true);
    EXPECT_EQ(Control<QAction>(*w, "Edytujwoknie1")->text(), "Edit in dialog...");
    QString title, address;
    ModalAnswer answer([&](QWidget* modal) {
        auto* d = qobject_cast<TFormAddReg*>(modal);
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        address = d->Edit_RegAddr->text();
        // 17 letters, one over the 16 allowed, so Button1 is refused with a warning. Button2 is
        // then clicked so the modal dialog ends.
        d->Edit_RegDispName->setText("abcdefghijklmnopq");
        d->Button1->click();
        d->Button2->click();
    });
    Control<QAction>(*w, "Edytujwoknie1")->trigger();
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(title, "Editing the registry");
    // The dialog uses the window's hexadecimal switch but writes the address as "0xc8", unlike the
    // panel's "00C8".
    EXPECT_EQ(address, "0xc8");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Name to long (max. 16 chartacters)");
    EXPECT_EQ(boxes.Boxes()[0].Caption, "Warning");
}

TEST_F(Editing, WithAnEmptyListTheDialogIsNotOpened) {
    bool opened = false;
    // With no register to edit, the callback must never run; it rejects any dialog only so a wrong
    // opening cannot hang the test.
    ModalAnswer answer([&](QWidget* modal) {
        opened = true;
        if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
    });
    Control<QAction>(*w, "Edytujwoknie1")
        ->trigger(); // an opened dialog would block here until answered
    EXPECT_FALSE(answer.Answered());
    EXPECT_FALSE(opened);
}

} // namespace
