// SPDX-License-Identifier: GPL-3.0-or-later
// The register editor panel on its own: reading factor fields, the checks of
// save and add with their messages and colours, loading, saving, adding, the
// editing switch and the hexadecimal address form.
#include "registers/register_lines.h"
#include "registers/ui/read_float_edit.h"
#include "registers/ui/register_editor_panel.h"
#include "support/message_box_recorder.h"
#include "support/qt_printers.h"
#include "widgets/field_colours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Painted on fields before a check, so a field the check leaves alone can be told from every
// colour the checks set.
const QColor Marker(10, 20, 200); // a colour no check sets

enum class Colour { Unchanged, Normal, Refused, Clamped };

// Maps an expected outcome to the colour the field must show. Unchanged means the Marker painted
// in advance.
QColor Expected(Colour c) {
    switch (c) {
    case Colour::Unchanged:
        return Marker;
    case Colour::Normal:
        return NormalFieldColour();
    case Colour::Refused:
        return RefusedFieldColour();
    case Colour::Clamped:
        return ClampedFieldColour();
    }
    return {};
}

// Builds a register with only its name, slave and address set; the other fields keep the
// RegisterDefinition defaults.
RegisterDefinition Definition(const char* name, int32_t slave, int32_t address) {
    RegisterDefinition reg;
    reg.Name = name;
    reg.Slave = slave;
    reg.Address = address;
    return reg;
}

// ---- ReadFloatEdit ------------------------------------------------------------

struct FloatEditCase {
    // The text typed into the field before the read.
    const char* text;
    // The separator the field is rewritten with. Either '.' or ',' is accepted when reading.
    char separator;
    // ReadFloatEdit's expected return value.
    bool ok;
    float value;       // the target afterwards
    const char* shown; // the field afterwards
    Colour colour;
    // Whether the "Niepoprawny znak" warning must appear.
    bool warns;
};

class FloatEdit : public ::testing::TestWithParam<FloatEditCase> {};

TEST_P(FloatEdit, ReadsColoursAndWarns) {
    const FloatEditCase& c = GetParam();
    // The target starts at 7, so a read that stores nothing leaves 7 and the case can check it.
    QLineEdit field(QString::fromUtf8(c.text));
    SetFieldColour(&field, Marker);
    float target = 7.0f;
    MessageBoxRecorder boxes;

    // The fourth and fifth arguments are the upper and lower bounds: 1234567 comes back as 999999
    // with the clamped colour.
    EXPECT_EQ(ReadFloatEdit(&field, target, 2, 999999.0f, -999999.0f, c.separator), c.ok);

    EXPECT_FLOAT_EQ(target, c.value);
    EXPECT_EQ(field.text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(FieldColour(&field), Expected(c.colour));
    if (c.warns) {
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].Text, "Niepoprawny znak");
        EXPECT_EQ(boxes.Boxes()[0].Caption, "Błąd parametru");
        EXPECT_EQ(boxes.Boxes()[0].Icon, QMessageBox::Warning);
        EXPECT_EQ(boxes.Boxes()[0].ButtonCount, 1);
    } else {
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FloatEdit,
    ::testing::Values(
        FloatEditCase{"0,5", '.', true, 0.5f, "0.5", Colour::Normal, false},
        FloatEditCase{"0.5", '.', true, 0.5f, "0.5", Colour::Normal, false},
        FloatEditCase{"0,5", ',', true, 0.5f, "0,5", Colour::Normal, false},
        FloatEditCase{"0.5", ',', true, 0.5f, "0,5", Colour::Normal, false},
        FloatEditCase{"1.00", '.', true, 1.0f, "1", Colour::Normal, false},
        FloatEditCase{"1234567", '.', true, 999999.0f, "999999", Colour::Clamped, false},
        FloatEditCase{"-1234567", ',', true, -999999.0f, "-999999", Colour::Clamped, false},
        FloatEditCase{"0.0000015", '.', true, 0.0000015f, "1.5E-06", Colour::Normal, false},
        // empty: nothing changes, not even the colour
        FloatEditCase{"", '.', false, 7.0f, "", Colour::Unchanged, false},
        FloatEditCase{"abc", '.', false, 7.0f, "abc", Colour::Refused, true},
        FloatEditCase{"1.2.3", ',', false, 7.0f, "1.2.3", Colour::Refused, true}));

// ---- The checks of save and add ------------------------------------------------

class PanelTest : public ::testing::Test {
protected:
    // The panel works on this list by reference, so tests read and compare it directly. Members
    // are built in order, so list and messages exist before the panel.
    RegisterList list;
    // The message table decides the language of the panel's boxes; FullList switches it per case.
    MessageTable messages{MainMessages::Entries()};
    TRegisterEditorPanel panel{list, messages};
    MessageBoxRecorder boxes;

    // The four fields the save checks colour are painted with Marker, so a field left unchecked
    // keeps it.
    void SetUp() override {
        for (QLineEdit* f : Edits())
            SetFieldColour(f, Marker);
    }
    std::vector<QLineEdit*> Edits() const {
        return {panel.Edit_RegAddr, panel.Edit_RegTimeout, panel.Edit_RegDispName,
                panel.Edit_RegMathCoef};
    }
    // A separator of 0 means the line builder's own default.
    void Append(const RegisterDefinition& reg, char separator = 0) {
        list.Append(BuildRegisterLines(reg, separator));
    }
};

enum class Field { Address, Timeout, Name, Coef };

struct PanelCheckCase {
    const char* name;
    Field field;
    const char* text;
    bool ok;
    const char* message; // nullptr: no message
    // Ignored when message is nullptr.
    const char* caption;
    // The colour of the changed field afterwards, compared through Expected.
    Colour colour; // of the changed field afterwards
};

class PanelChecks : public PanelTest, public ::testing::WithParamInterface<PanelCheckCase> {
protected:
    QLineEdit* Edit(Field f) const {
        switch (f) {
        case Field::Address:
            return panel.Edit_RegAddr;
        case Field::Timeout:
            return panel.Edit_RegTimeout;
        case Field::Name:
            return panel.Edit_RegDispName;
        case Field::Coef:
            return panel.Edit_RegMathCoef;
        }
        return nullptr;
    }
};

TEST_P(PanelChecks, RefuseOrStoreWithTheirMessages) {
    const PanelCheckCase& c = GetParam();
    // Only one field is changed. The others keep the panel's start texts, "Rejestr A", "0", "5"
    // and "1", which all pass.
    Edit(c.field)->setText(QString::fromUtf8(c.text));
    EXPECT_EQ(panel.ReadPanelFields(), c.ok);
    EXPECT_EQ(FieldColour(Edit(c.field)), Expected(c.colour));
    if (c.message) {
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].Text, QString::fromUtf8(c.message));
        EXPECT_EQ(boxes.Boxes()[0].Caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(boxes.Boxes()[0].Icon, QMessageBox::Warning);
        EXPECT_EQ(boxes.Boxes()[0].ButtonCount, 1);
    } else {
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

const char* const NotANumber = "Wpisana wartosc nie jest liczbą";

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelChecks,
    ::testing::Values(
        PanelCheckCase{"AddressAbc", Field::Address, "abc", false, NotANumber, "Uwaga",
                       Colour::Refused},
        PanelCheckCase{"Address300", Field::Address, "300", true, nullptr, "", Colour::Normal},
        PanelCheckCase{"TimeoutAbc", Field::Timeout, "abc", false, NotANumber, "Uwaga",
                       Colour::Refused},
        PanelCheckCase{"Timeout1001", Field::Timeout, "1001", false,
                       "Maksymalny czas timeouta 1000 ms", "Uwaga", Colour::Normal},
        PanelCheckCase{"Timeout1000", Field::Timeout, "1000", true, nullptr, "", Colour::Normal},
        PanelCheckCase{"TimeoutMinus5", Field::Timeout, "-5", true, nullptr, "", Colour::Normal},
        PanelCheckCase{"Name16", Field::Name, "Temperatura zasi", true, nullptr, "",
                       Colour::Normal},
        PanelCheckCase{"Name17", Field::Name, "Temperatura zasil", false,
                       "Nazwa za długa. Maks. 16 znaków", "Uwaga", Colour::Refused},
        PanelCheckCase{"NameEmpty", Field::Name, "", false, "Wprowadź nazwę dla rejestru", "Uwaga",
                       Colour::Refused},
        PanelCheckCase{"NameBlanks", Field::Name, "    ", true, nullptr, "", Colour::Normal},
        // Factors never refuse the save.
        PanelCheckCase{"CoefAbc", Field::Coef, "abc", true, "Niepoprawny znak", "Błąd parametru",
                       Colour::Refused},
        PanelCheckCase{"CoefEmpty", Field::Coef, "", true, nullptr, "", Colour::Unchanged},
        PanelCheckCase{"CoefTooBig", Field::Coef, "1234567", true, nullptr, "", Colour::Clamped}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, ARefusalKeepsTheValuesReadBeforeIt) {
    panel.Edit_RegAddr->setText("17");
    // Slave index 4 is slave 5, since the list starts at slave 1.
    panel.ComboBox_SlaveAddr->setCurrentIndex(4);
    panel.Edit_RegTimeout->setText("abc");
    // Fields are read in order, and each value read is stored before a later one is refused. The
    // address (17) is read before the time-out, and the slave only after it, so the slave keeps
    // its default 1.
    EXPECT_FALSE(panel.ReadPanelFields());
    EXPECT_EQ(panel.EditedRegister.Address, 17);
    EXPECT_EQ(panel.EditedRegister.Slave, 1) << "the slave comes after the time-out";

    panel.Edit_RegTimeout->setText("50");
    panel.Edit_RegDispName->setText("");
    // The time-out 50 and slave 5 are stored this time, so both come before the name, which is
    // refused.
    EXPECT_FALSE(panel.ReadPanelFields());
    EXPECT_EQ(panel.EditedRegister.Timeout, 50);
    EXPECT_EQ(panel.EditedRegister.Slave, 5);
}

TEST_F(PanelTest, EmptiedOrBadFactorsKeepTheOldOnes) {
    panel.EditedRegister.Coef = 2.5f;
    panel.EditedRegister.OffsetA = -3.0f;
    panel.EditedRegister.OffsetB = 4.0f;
    // An empty factor keeps its old value with no message. A bad one keeps it with a warning.
    // "0,5" is read with either separator.
    panel.Edit_RegMathCoef->setText("");
    panel.Edit_RegMathOffs1->setText("x");
    panel.Edit_RegMathOffs2->setText("0,5");
    EXPECT_TRUE(panel.ReadPanelFields());
    EXPECT_FLOAT_EQ(panel.EditedRegister.Coef, 2.5f);
    EXPECT_FLOAT_EQ(panel.EditedRegister.OffsetA, -3.0f);
    EXPECT_FLOAT_EQ(panel.EditedRegister.OffsetB, 0.5f);
    ASSERT_EQ(boxes.Boxes().size(), 1u); // offset A's message only
}

TEST_F(PanelTest, AFieldKeepsItsColourUntilItIsCheckedAgain) {
    panel.Edit_RegDispName->setText("");
    EXPECT_FALSE(panel.ReadPanelFields());
    ASSERT_EQ(FieldColour(panel.Edit_RegDispName), RefusedFieldColour());

    // A refusal before the name leaves the name's colour alone.
    panel.Edit_RegDispName->setText("Moc");
    panel.Edit_RegTimeout->setText("1001");
    EXPECT_FALSE(panel.ReadPanelFields());
    EXPECT_EQ(FieldColour(panel.Edit_RegDispName), RefusedFieldColour());

    panel.Edit_RegTimeout->setText("5");
    EXPECT_TRUE(panel.ReadPanelFields());
    // Once the whole check passes, the name is checked again and turns normal.
    EXPECT_EQ(FieldColour(panel.Edit_RegDispName), NormalFieldColour());
}

// With editing off, the fields that a save or an add checks must look as
// disabled as the ones it never colours (the unit field), on screen too.
struct DisabledLookCase {
    // The name appears in the failure output of the test.
    const char* name;
    // Save or add; either one colours the checked fields when it succeeds.
    bool (TRegisterEditorPanel::*operation)();
};

class DisabledLook : public ::testing::TestWithParam<DisabledLookCase> {
protected:
    RegisterList list;
    MessageTable messages{MainMessages::Entries()};
    TRegisterEditorPanel panel{list, messages};
};

// Samples a pixel 4 pixels from the right edge at mid-height, so text does not decide the colour.
QColor CentreColour(QWidget* w) {
    const QImage image = w->grab().toImage();
    return image.pixelColor(image.width() - 4, image.height() / 2); // right of any text
}

TEST_P(DisabledLook, CheckedFieldsStayGreyWhileEditingIsOff) {
    // Loading binds register 0 with editing off. The list holds one register, so an add is not
    // refused as full.
    list.Append(BuildRegisterLines(Definition("A", 1, 0)));
    ASSERT_TRUE(panel.LoadRegisterToPanel(0));
    ASSERT_FALSE(panel.CheckBox_EditEnable->isChecked());
    ASSERT_TRUE((panel.*GetParam().operation)());

    const QPalette untouched = panel.Edit_RegDispUnit->palette();
    // Without a style that greys disabled fields, matching the unit field would prove nothing.
    ASSERT_NE(untouched.color(QPalette::Disabled, QPalette::Base),
              untouched.color(QPalette::Active, QPalette::Base))
        << "the style greys disabled fields";
    // Gives the panel a size, so the grabbed fields have pixels to compare.
    panel.resize(panel.sizeHint());
    for (QLineEdit* field : {panel.Edit_RegAddr, panel.Edit_RegTimeout, panel.Edit_RegDispName}) {
        SCOPED_TRACE(field->objectName().toStdString());
        ASSERT_FALSE(field->isEnabled());
        // After the operation coloured the field, its disabled background must still equal that of
        // the unit field, which is never coloured.
        EXPECT_EQ(field->palette().color(QPalette::Disabled, QPalette::Base),
                  untouched.color(QPalette::Disabled, QPalette::Base));
        EXPECT_EQ(CentreColour(field), CentreColour(panel.Edit_RegDispUnit));
    }
    // Switching editing on shows the normal (editable) background again.
    panel.CheckBox_EditEnable->setChecked(true);
    // With editing on, the checked fields show the normal colour, and the pixel must match the
    // enabled unit field.
    EXPECT_EQ(FieldColour(panel.Edit_RegAddr), NormalFieldColour());
    EXPECT_EQ(CentreColour(panel.Edit_RegAddr), CentreColour(panel.Edit_RegDispUnit));
}

INSTANTIATE_TEST_SUITE_P(
    Operations, DisabledLook,
    ::testing::Values(DisabledLookCase{"Save", &TRegisterEditorPanel::SavePanelToRegister},
                      DisabledLookCase{"Add", &TRegisterEditorPanel::AddRegisterFromPanel}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused field keeps its colour while editing is off, until it is checked again.
TEST_F(PanelTest, ARefusedFieldKeepsItsColourWhenDisabled) {
    // Editing is off from the start, so the name field is disabled. Its disabled background must
    // show the refused colour.
    panel.Edit_RegDispName->setText("");
    EXPECT_FALSE(panel.ReadPanelFields());
    ASSERT_FALSE(panel.Edit_RegDispName->isEnabled());
    EXPECT_EQ(panel.Edit_RegDispName->palette().color(QPalette::Disabled, QPalette::Base),
              RefusedFieldColour());
}

// ---- Start, editing switch, change notifications --------------------------------

TEST_F(PanelTest, StartsWithItsInitialTextsDisabledAndUnbound) {
    // Start state: the panel shows its start texts, is disabled and is bound to nothing.
    EXPECT_EQ(panel.objectName(), "GroupBox8");
    EXPECT_EQ(panel.title(), "Rejestr");
    EXPECT_EQ(panel.Edit_RegDispName->text(), "Rejestr A");
    EXPECT_EQ(panel.Edit_RegAddr->text(), "0");
    EXPECT_EQ(panel.Edit_RegTimeout->text(), "5");
    EXPECT_EQ(panel.Edit_RegDispUnit->text(), " ");
    EXPECT_EQ(panel.Edit_RegMathCoef->text(), "1");
    EXPECT_EQ(panel.Edit_RegMathOffs1->text(), "0");
    EXPECT_EQ(panel.Edit_RegMathOffs2->text(), "0");
    EXPECT_EQ(panel.Label_RegActualVal->text(), "0");
    EXPECT_TRUE(panel.Label_RegActualVal->font().bold());
    // 246 items, item i being slave i + 1, so the last item, index 245, is "246".
    EXPECT_EQ(panel.ComboBox_SlaveAddr->count(), 246);
    EXPECT_EQ(panel.ComboBox_SlaveAddr->itemText(245), "246");
    const std::pair<QComboBox*, QStringList> lists[] = {
        {panel.ComboBox_RegType, {"0x03 - Holding Reg.", "0x04 - Input Reg."}},
        {panel.ComboBox_ValType, {"WORD", "DWORD", "INT", "DINT", "REAL"}},
        {panel.ComboBox_ByteOrder, {"HI, LO  (standard)", "LO, HI  (reversed)"}},
        {panel.ComboBox_RegOrder, {"LO, HI (standard)", "HI, LO (reversed)"}},
        {panel.ComboBox_RegDispDecp, {"0", "1", "2", "3", "4"}},
    };
    for (const auto& [box, items] : lists) {
        QStringList shown;
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i);
        EXPECT_EQ(shown, items);
        EXPECT_EQ(box->currentIndex(), 0);
    }
    EXPECT_FALSE(panel.CheckBox_EditEnable->isChecked());
    EXPECT_EQ(panel.CheckBox_EditEnable->text(), "Edycja");
    // Every line edit and combo box in the panel, and the scaling switch, start disabled.
    for (QWidget* w : panel.findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            w == panel.CheckBox_Scaling) {
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        }
    }
    EXPECT_FALSE(panel.Btn_EditRegSave->isEnabled());
    EXPECT_EQ(panel.Btn_EditRegSave->text(), "Zapisz zmiany");
    EXPECT_FALSE(panel.IsBound());
    // 65535 is the root index the panel holds while unbound.
    EXPECT_EQ(panel.EditedRootIndex, 65535);
}

TEST_F(PanelTest, EditingSwitchEnablesAllFourteenFieldsScalingIncluded) {
    const QList<QWidget*> fields = {
        panel.Edit_RegDispName,     panel.ComboBox_SlaveAddr, panel.Edit_RegAddr,
        panel.ComboBox_RegType,     panel.ComboBox_ValType,   panel.Edit_RegTimeout,
        panel.ComboBox_ByteOrder,   panel.ComboBox_RegOrder,  panel.Edit_RegDispUnit,
        panel.ComboBox_RegDispDecp, panel.CheckBox_Scaling,   panel.Edit_RegMathOffs1,
        panel.Edit_RegMathCoef,     panel.Edit_RegMathOffs2};
    ASSERT_FALSE(panel.CheckBox_Scaling->isChecked());
    // A click toggles all fourteen fields at once. The scaling fields open too, although scaling
    // is off.
    panel.CheckBox_EditEnable->click();
    for (QWidget* f : fields)
        EXPECT_TRUE(f->isEnabled()) << f->objectName().toStdString();
    EXPECT_FALSE(panel.Btn_EditRegSave->isEnabled()) << "the switch is no change to save";
    panel.CheckBox_EditEnable->click();
    for (QWidget* f : fields)
        EXPECT_FALSE(f->isEnabled()) << f->objectName().toStdString();
}

TEST_F(PanelTest, ScalingSwitchTogglesItsFieldsAndCountsAsAChange) {
    panel.CheckBox_EditEnable->click();
    // Unlike the editing switch, turning scaling on is a change the save button reacts to.
    panel.CheckBox_Scaling->click(); // on
    EXPECT_TRUE(panel.Btn_EditRegSave->isEnabled());
    panel.CheckBox_Scaling->click(); // off
    for (QLineEdit* f : {panel.Edit_RegMathCoef, panel.Edit_RegMathOffs1, panel.Edit_RegMathOffs2})
        EXPECT_FALSE(f->isEnabled());
}

TEST_F(PanelTest, UserChangesEnableSavingProgrammaticListChangesDoNot) {
    panel.CheckBox_EditEnable->click();
    // A change made in code, such as setting the index, does not enable saving; only a user's
    // change does.
    panel.ComboBox_ValType->setCurrentIndex(3);
    EXPECT_FALSE(panel.Btn_EditRegSave->isEnabled());
    // A key press moves the list from index 3 to 4 and counts as a user's change.
    QTest::keyClick(panel.ComboBox_ValType, Qt::Key_Down);
    EXPECT_EQ(panel.ComboBox_ValType->currentIndex(), 4);
    EXPECT_TRUE(panel.Btn_EditRegSave->isEnabled());

    panel.Btn_EditRegSave->setEnabled(false);
    // Typing into the unit field enables saving as well.
    QTest::keyClicks(panel.Edit_RegDispUnit, "kW");
    EXPECT_TRUE(panel.Btn_EditRegSave->isEnabled());
}

// ---- Loading --------------------------------------------------------------------

TEST_F(PanelTest, LoadFillsEveryFieldFromTheLines) {
    // The first register fills indices 0 to 13, so the second one starts at root index 14.
    Append(Definition("First", 1, 0));
    RegisterDefinition reg = Definition("Ciśnienie", 12, 300);
    reg.RegType = 4;
    reg.ValType = 3;
    reg.WordCount = 2;
    reg.Timeout = 40;
    reg.ByteOrder = 1;
    reg.RegsOrder = 1;
    reg.Unit = "bar  ";
    reg.Decp = 2;
    reg.ScalingEnable = 1;
    reg.Coef = 0.5f;
    reg.OffsetA = -10.0f;
    reg.OffsetB = 3.25f;
    // The panel writes factors with its own separator. The lines are built with ',' to match.
    panel.DecimalSeparator = ',';
    Append(reg, ',');

    ASSERT_TRUE(panel.LoadRegisterToPanel(14 + 6)); // any line of the second register
    EXPECT_EQ(panel.EditedRootIndex, 14);
    EXPECT_EQ(panel.ComboBox_SlaveAddr->currentText(), "12");
    EXPECT_EQ(panel.Edit_RegAddr->text(), "300");
    EXPECT_EQ(panel.ComboBox_RegType->currentIndex(), 1);
    EXPECT_EQ(panel.ComboBox_ValType->currentText(), "DINT");
    EXPECT_EQ(panel.Edit_RegTimeout->text(), "40");
    EXPECT_EQ(panel.ComboBox_ByteOrder->currentIndex(), 1);
    EXPECT_EQ(panel.ComboBox_RegOrder->currentIndex(), 1);
    EXPECT_EQ(panel.Edit_RegDispName->text(), "Ciśnienie");
    // The unit "bar  " is shown without trailing blanks.
    EXPECT_EQ(panel.Edit_RegDispUnit->text(), "bar");
    EXPECT_EQ(panel.ComboBox_RegDispDecp->currentIndex(), 2);
    EXPECT_TRUE(panel.CheckBox_Scaling->isChecked());
    // Factors are shown with the register's two decimal places and the comma: 0.5 becomes "0,50".
    EXPECT_EQ(panel.Edit_RegMathCoef->text(), "0,50");
    EXPECT_EQ(panel.Edit_RegMathOffs1->text(), "-10,00");
    EXPECT_EQ(panel.Edit_RegMathOffs2->text(), "3,25");
    // Scaling on opens its fields even with editing off.
    EXPECT_FALSE(panel.CheckBox_EditEnable->isChecked());
    EXPECT_TRUE(panel.Edit_RegMathCoef->isEnabled());
    EXPECT_FALSE(panel.Edit_RegAddr->isEnabled());
    // Loading rewrites the fields' texts, which counts as a change.
    EXPECT_TRUE(panel.Btn_EditRegSave->isEnabled()) << "the fields' texts changed";
}

TEST_F(PanelTest, LoadWithNothingSelectedTakesTheFirstAndWithNoListNothing) {
    // -1 means nothing is selected. With an empty list there is nothing to load, and the panel
    // stays unbound.
    EXPECT_FALSE(panel.LoadRegisterToPanel(-1));
    EXPECT_FALSE(panel.IsBound());
    Append(Definition("First", 3, 1));
    Append(Definition("Second", 4, 2));
    // With nothing selected, the first register is taken.
    ASSERT_TRUE(panel.LoadRegisterToPanel(-1));
    EXPECT_EQ(panel.EditedRootIndex, 0);
    EXPECT_EQ(panel.Edit_RegDispName->text(), "First");
}

TEST_F(PanelTest, SlavesWithoutAnItemLoadAndSaveAsTheListShows) {
    Append(Definition("Zero", 0, 0));
    Append(Definition("Far", 300, 0));
    // Index 6 is slave 7.
    panel.ComboBox_SlaveAddr->setCurrentIndex(6);

    ASSERT_TRUE(panel.LoadRegisterToPanel(0));
    // The list has no item for slave 0, so the earlier choice stays, and the save writes slave 7.
    EXPECT_EQ(panel.ComboBox_SlaveAddr->currentText(), "7") << "slave 0 keeps the choice";
    ASSERT_TRUE(panel.SavePanelToRegister());
    EXPECT_EQ(list.Line(0, 1), "Slave nr: 7");

    ASSERT_TRUE(panel.LoadRegisterToPanel(14));
    // Slave 300 lies beyond the last item, 246, so nothing is selected, and the save writes slave
    // 0.
    EXPECT_EQ(panel.ComboBox_SlaveAddr->currentIndex(), -1);
    ASSERT_TRUE(panel.SavePanelToRegister());
    EXPECT_EQ(list.Line(1, 1), "Slave nr: 0");
}

TEST_F(PanelTest, ARegisterThatDoesNotReadBackIsNotBound) {
    Append(Definition("Good", 1, 0));
    RegisterLineGroup bad = BuildRegisterLines(Definition("Bad", 1, 0));
    // Index 4 is the "Timeout:" line; its text no longer reads as a number.
    bad[4] = "Timeout: many";
    list.Append(bad);
    ASSERT_TRUE(panel.LoadRegisterToPanel(0));

    RegisterLineError error;
    // The failed load also unbinds the earlier binding to register 0. The error gives the line
    // within the group, here 4.
    EXPECT_FALSE(panel.LoadRegisterToPanel(14, &error));
    EXPECT_FALSE(panel.IsBound());
    EXPECT_EQ(error.Line, 4);
    // Unbound, the save is refused, and the bad line stays as it was.
    EXPECT_FALSE(panel.SavePanelToRegister());
    EXPECT_EQ(list.Line(1, 4), "Timeout: many");
}

// ---- Saving and adding ----------------------------------------------------------

TEST_F(PanelTest, SaveRewritesTheBoundRegisterAndSaysTheListChanged) {
    // Saving B must rewrite only B's group and emit registerListChanged once.
    Append(Definition("A", 1, 0));
    Append(Definition("B", 2, 0));
    QSignalSpy changed(&panel, &TRegisterEditorPanel::registerListChanged);
    ASSERT_TRUE(panel.LoadRegisterToPanel(14));
    panel.Edit_RegDispName->setText("Bojler");
    panel.Edit_RegTimeout->setText("100");
    panel.Btn_EditRegSave->click();

    EXPECT_FALSE(panel.Btn_EditRegSave->isEnabled());
    ASSERT_EQ(changed.count(), 1);
    RegisterDefinition expected = Definition("Bojler", 2, 0);
    expected.Timeout = 100;
    // The expected slave 2 and address 0 come from B's loaded lines.
    expected.Unit = ""; // shown without its trailing blank, saved as shown
    EXPECT_EQ(list.Group(1), BuildRegisterLines(expected));
    EXPECT_EQ(list.Group(0), BuildRegisterLines(Definition("A", 1, 0)));
}

TEST_F(PanelTest, SaveBeforeAnyLoadDoesNothingAndDisablesTheButton) {
    Append(Definition("A", 1, 0));
    const RegisterList before = list;
    QSignalSpy changed(&panel, &TRegisterEditorPanel::registerListChanged);
    // The button is enabled by hand to show that clicking it while unbound neither reads nor
    // writes.
    panel.Btn_EditRegSave->setEnabled(true);
    panel.Edit_RegDispName->setText(""); // would be refused if it were read
    panel.Btn_EditRegSave->click();
    EXPECT_FALSE(panel.Btn_EditRegSave->isEnabled());
    EXPECT_EQ(list, before);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(PanelTest, ARefusedSaveChangesNothingAndStillDisablesTheButton) {
    Append(Definition("A", 1, 0));
    ASSERT_TRUE(panel.LoadRegisterToPanel(0));
    const RegisterList before = list;
    panel.Edit_RegAddr->setText("?");
    // "?" is no number, so the save is refused with one message.
    panel.Btn_EditRegSave->click();
    EXPECT_EQ(list, before);
    // Even a refused save disables the button.
    EXPECT_FALSE(panel.Btn_EditRegSave->isEnabled());
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(PanelTest, AddAppendsWithoutSelectingOrRebinding) {
    Append(Definition("A", 1, 0));
    ASSERT_TRUE(panel.LoadRegisterToPanel(0));
    panel.Edit_RegDispName->setText("Nowy");
    // The new register goes to the end of the list; the panel stays bound to register 0.
    ASSERT_TRUE(panel.AddRegisterFromPanel());
    ASSERT_EQ(list.RegisterCount(), 2);
    EXPECT_TRUE(list.Line(1, 0).startsWith("Nowy "));
    EXPECT_EQ(panel.EditedRootIndex, 0);
}

struct FullListCase {
    Language language;
    const char* text;
    const char* caption;
};

class FullList : public PanelTest, public ::testing::WithParamInterface<FullListCase> {};

TEST_P(FullList, RefusesASeventeenthBeforeAnyCheck) {
    // Sixteen registers fill the list.
    for (int k = 0; k < 16; ++k)
        Append(Definition("R", 1, k));
    const RegisterList before = list;
    messages.SetLanguage(GetParam().language);
    // Both fields would be refused if they were read. Their unchanged Marker colour shows the
    // full-list refusal comes first.
    panel.Edit_RegAddr->setText("not a number");
    panel.Edit_RegDispName->setText("");

    EXPECT_FALSE(panel.AddRegisterFromPanel());
    EXPECT_EQ(list, before);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The expected text is compared exactly, trailing blank included.
    EXPECT_EQ(boxes.Boxes()[0].Text, QString::fromUtf8(GetParam().text));
    EXPECT_EQ(boxes.Boxes()[0].Caption, GetParam().caption);
    EXPECT_EQ(boxes.Boxes()[0].Icon, QMessageBox::Warning);
    EXPECT_EQ(FieldColour(panel.Edit_RegAddr), Marker) << "the fields were not checked";
}

INSTANTIATE_TEST_SUITE_P(
    Languages, FullList,
    ::testing::Values(
        FullListCase{Language::Polish, "Wprowadzona maksymalną ilosc rejestrów (16) ", "Uwaga"},
        FullListCase{Language::English, "Added maximum number of registers (16)", "Warning"}));

// ---- Hexadecimal addresses ------------------------------------------------------

TEST_F(PanelTest, HexAddressShowsFourUpperDigitsAndSavesBackUnchanged) {
    Append(Definition("A", 1, 200));
    // Switched before loading, so the loaded address appears at once in hexadecimal.
    panel.SetHexAddresses(true);
    ASSERT_TRUE(panel.LoadRegisterToPanel(0));
    EXPECT_EQ(panel.Edit_RegAddr->text(), "00C8");
    ASSERT_TRUE(panel.SavePanelToRegister());
    // 00C8 read as hexadecimal is 200, so the line is rewritten unchanged.
    EXPECT_EQ(list.Line(0, 2), "Adres: 200");

    // 0x1f4 = 1×256 + 15×16 + 4 = 500; lower-case digits are read too.
    panel.Edit_RegAddr->setText("1f4"); // typed digits are hexadecimal too
    ASSERT_TRUE(panel.SavePanelToRegister());
    EXPECT_EQ(list.Line(0, 2), "Adres: 500");
}

TEST_F(PanelTest, SwitchingTheFormRewritesTheNumberInTheField) {
    panel.Edit_RegAddr->setText("200");
    // Lets the test see whether the switch itself enables saving.
    panel.Btn_EditRegSave->setEnabled(false);
    panel.SetHexAddresses(true);
    EXPECT_EQ(panel.Edit_RegAddr->text(), "00C8");
    EXPECT_FALSE(panel.Btn_EditRegSave->isEnabled()) << "the same address is no change";
    panel.SetHexAddresses(false);
    EXPECT_EQ(panel.Edit_RegAddr->text(), "200");
    // "zz" reads in neither form, so switching leaves the text as it is.
    panel.Edit_RegAddr->setText("zz");
    panel.SetHexAddresses(true);
    EXPECT_EQ(panel.Edit_RegAddr->text(), "zz");
}

} // namespace
