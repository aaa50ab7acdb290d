// SPDX-License-Identifier: GPL-3.0-or-later
// The register dialog on its own: creation defaults, showing the working
// copy, the checks of OK with the dialog's own messages in either language,
// the unit length, Escape and Cancel.
#include "registers/ui/register_dialog.h"
#include "support/message_box_recorder.h"
#include "support/qt_printers.h"
#include "widgets/field_colours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Anything but the creation defaults, so the test sees creation set them.
RegisterDefinition Scrambled() {
    // Every field differs from what the creation test expects, so defaults seen after constructing
    // TFormAddReg can only come from the constructor.
    RegisterDefinition reg;
    reg.Slave = 99;
    reg.Address = 1234;
    reg.ValType = 3;
    reg.Timeout = 700;
    reg.RegType = 4;
    reg.ByteOrder = 1;
    reg.RegsOrder = 1;
    reg.Name = "Old";
    reg.Unit = "kW";
    reg.Decp = 3;
    reg.Coef = 9.0f;
    reg.OffsetA = 8.0f;
    reg.OffsetB = 7.0f;
    return reg;
}

// Members are initialised in declaration order and the dialog is built over reg, so reg must stay
// declared before dialog; the tests see the dialog read reg when shown and write it on OK.
class DialogTest : public ::testing::Test {
protected:
    RegisterDefinition reg = Scrambled();
    TFormAddReg dialog{reg};
    Language language = Language::Polish;
    bool hex = false;
    // Captures the message boxes the dialog raises so tests can inspect text, caption, icon and
    // button count without blocking on them.
    MessageBoxRecorder boxes;

    // The lambdas capture this and read language and hex whenever the dialog asks, so a test sets
    // those members before Show rather than before construction.
    void SetUp() override {
        dialog.MainWindowLanguage = [this] { return language; };
        dialog.HexAddressesShown = [this] { return hex; };
        dialog.DecimalSeparator = '.';
    }
    // Hides the dialog so no test leaves a visible window behind.
    void TearDown() override { dialog.hide(); }
    // Shows the dialog (not modally: the test drives it) as a caller would.
    void Show() {
        // Hiding first makes a repeated Show a real new showing, and setResult(-1) clears the
        // result of an earlier close, since -1 is neither Accepted nor Rejected.
        dialog.hide();
        dialog.setResult(-1);
        dialog.show();
    }
};

// Constructing the dialog already wrote defaults into reg; the slave list holds 248 items, 0 to
// 247, so an item's index equals its slave number, and the 16-item display index list stays
// hidden.
TEST_F(DialogTest, CreationFillsTheListsAndSetsTheWorkingCopysDefaults) {
    EXPECT_EQ(reg.Slave, 1);
    EXPECT_EQ(reg.Address, 0);
    EXPECT_EQ(reg.ValType, 0);
    EXPECT_EQ(reg.Timeout, 5);
    EXPECT_EQ(reg.RegType, 3);
    EXPECT_EQ(reg.ByteOrder, 0);
    EXPECT_EQ(reg.RegsOrder, 0);
    EXPECT_EQ(reg.Name, "Register A");
    EXPECT_EQ(reg.Unit, " ");
    EXPECT_EQ(reg.Decp, 0);
    EXPECT_FLOAT_EQ(reg.Coef, 1.0f);
    EXPECT_FLOAT_EQ(reg.OffsetA, 0.0f);
    EXPECT_FLOAT_EQ(reg.OffsetB, 0.0f);

    ASSERT_EQ(dialog.ComboBox_SlaveAddr->count(), 248);
    EXPECT_EQ(dialog.ComboBox_SlaveAddr->itemText(0), "0");
    EXPECT_EQ(dialog.ComboBox_SlaveAddr->itemText(247), "247");
    ASSERT_EQ(dialog.ComboBox_DispIndex->count(), 16);
    EXPECT_EQ(dialog.ComboBox_DispIndex->itemText(15), "15");
    EXPECT_EQ(dialog.ComboBox_DispIndex->currentIndex(), 0);
    Show();
    EXPECT_FALSE(dialog.ComboBox_DispIndex->isVisible());
    EXPECT_FALSE(dialog.Label_DispIndex->isVisible());
}

// Right after creation the Polish texts apply, the stored unit of a single space shows as an empty
// edit, and the factor edits start disabled because scaling is off.
TEST_F(DialogTest, ShowingRightAfterCreationShowsTheDefaults) {
    Show();
    EXPECT_EQ(dialog.windowTitle(), "  Edycja rejestru");
    EXPECT_TRUE(dialog.windowFlags() & Qt::Tool);
    EXPECT_EQ(dialog.Button1->text(), "OK");
    EXPECT_EQ(dialog.Button2->text(), "Anuluj");
    EXPECT_EQ(dialog.ComboBox_SlaveAddr->currentText(), "1");
    EXPECT_EQ(dialog.Edit_RegAddr->text(), "0");
    EXPECT_EQ(dialog.ComboBox_ValType->currentText(), "WORD");
    EXPECT_EQ(dialog.Edit_RegTimeout->text(), "5");
    EXPECT_EQ(dialog.ComboBox_RegType->currentIndex(), 0);
    EXPECT_EQ(dialog.ComboBox_ByteOrder->currentIndex(), 0);
    EXPECT_EQ(dialog.ComboBox_RegOrder->currentIndex(), 0);
    EXPECT_EQ(dialog.Edit_RegDispName->text(), "Register A");
    EXPECT_EQ(dialog.Edit_RegDispUnit->text(), "");
    EXPECT_EQ(dialog.ComboBox_RegDispDecp->currentIndex(), 0);
    EXPECT_EQ(dialog.Edit_RegMathCoef->text(), "1");
    EXPECT_EQ(dialog.Edit_RegMathOffs1->text(), "0");
    EXPECT_EQ(dialog.Edit_RegMathOffs2->text(), "0");
    EXPECT_FALSE(dialog.CheckBox_Scaling->isChecked());
    EXPECT_FALSE(dialog.Edit_RegMathCoef->isEnabled());
    EXPECT_TRUE(dialog.Edit_RegAddr->isEnabled());
}

// Trailing spaces in name and unit are dropped for display, and factors are shown with Decp
// decimals, so a Coef of 0.25 with Decp 1 appears as 0.3.
TEST_F(DialogTest, ShowingFillsTheControlsFromTheWorkingCopy) {
    reg.Slave = 17;
    reg.Address = 40001;
    reg.RegType = 4;
    reg.ValType = 4;
    reg.Timeout = 250;
    reg.ByteOrder = 1;
    reg.RegsOrder = 1;
    reg.Name = "Moc czynna       ";
    reg.Unit = "kW ";
    reg.Decp = 1;
    reg.ScalingEnable = 1;
    reg.Coef = 0.25f;
    reg.OffsetA = -2.0f;
    reg.OffsetB = 100.0f;
    Show();
    EXPECT_EQ(dialog.ComboBox_SlaveAddr->currentText(), "17");
    EXPECT_EQ(dialog.Edit_RegAddr->text(), "40001");
    // RegType maps to the list index with an offset: 4 shows as index 1, just as the default 3
    // showed as index 0.
    EXPECT_EQ(dialog.ComboBox_RegType->currentIndex(), 1);
    EXPECT_EQ(dialog.ComboBox_ValType->currentText(), "REAL");
    EXPECT_EQ(dialog.Edit_RegTimeout->text(), "250");
    EXPECT_EQ(dialog.ComboBox_ByteOrder->currentIndex(), 1);
    EXPECT_EQ(dialog.ComboBox_RegOrder->currentIndex(), 1);
    EXPECT_EQ(dialog.Edit_RegDispName->text(), "Moc czynna");
    EXPECT_EQ(dialog.Edit_RegDispUnit->text(), "kW");
    EXPECT_EQ(dialog.ComboBox_RegDispDecp->currentIndex(), 1);
    EXPECT_TRUE(dialog.CheckBox_Scaling->isChecked());
    EXPECT_TRUE(dialog.Edit_RegMathCoef->isEnabled());
    EXPECT_EQ(dialog.Edit_RegMathCoef->text(), "0.3"); // 1 decimal place
    EXPECT_EQ(dialog.Edit_RegMathOffs1->text(), "-2.0");
    EXPECT_EQ(dialog.Edit_RegMathOffs2->text(), "100.0");

    // Unchecking scaling disables the factor edits again.
    dialog.CheckBox_Scaling->click();
    EXPECT_FALSE(dialog.Edit_RegMathOffs2->isEnabled());
}

TEST_F(DialogTest, OkStoresEveryFieldAndClosesWithOk) {
    Show();
    // Index 5 stores slave 5 because the list starts at 0; the negative timeout below is accepted.
    dialog.ComboBox_SlaveAddr->setCurrentIndex(5);
    dialog.Edit_RegAddr->setText("12");
    dialog.ComboBox_RegType->setCurrentIndex(1);
    dialog.ComboBox_ValType->setCurrentIndex(2);
    dialog.Edit_RegTimeout->setText("-5");
    dialog.ComboBox_ByteOrder->setCurrentIndex(1);
    dialog.Edit_RegDispName->setText("Licznik");
    dialog.Edit_RegDispUnit->setText("szt");
    dialog.ComboBox_RegDispDecp->setCurrentIndex(2);
    dialog.CheckBox_Scaling->click();
    // The comma in 0,5 is read as a decimal point although the dialog's DecimalSeparator is '.'.
    dialog.Edit_RegMathCoef->setText("0,5");
    dialog.Button1->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(reg.Slave, 5);
    EXPECT_EQ(reg.Address, 12);
    EXPECT_EQ(reg.RegType, 4);
    EXPECT_EQ(reg.ValType, 2);
    EXPECT_EQ(reg.ValTypeText, "INT");
    EXPECT_EQ(reg.Timeout, -5);
    EXPECT_EQ(reg.ByteOrder, 1);
    // The name is stored padded with trailing spaces, the reverse of the trimming done when
    // showing.
    EXPECT_EQ(reg.Name, "Licznik          ");
    EXPECT_EQ(reg.Unit, "szt");
    EXPECT_EQ(reg.Decp, 2);
    EXPECT_EQ(reg.ScalingEnable, 1);
    EXPECT_FLOAT_EQ(reg.Coef, 0.5f);
}

// typed is the text entered before OK; a null pointer keeps the text the dialog showed.
struct AddressCase {
    bool hex;
    int32_t address;
    const char* shown;
    const char* typed; // nullptr: left as shown
    int32_t stored;
};

// Inheriting both gives the parameterised test the same fixture members as DialogTest.
class DialogAddress : public DialogTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(DialogAddress, ShowsAndStores) {
    const AddressCase& c = GetParam();
    hex = c.hex;
    reg.Address = c.address;
    Show();
    EXPECT_EQ(dialog.Edit_RegAddr->text(), c.shown);
    if (c.typed) dialog.Edit_RegAddr->setText(c.typed);
    dialog.Button1->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(reg.Address, c.stored);
}

// In hex mode 200 shows as 0xc8, and -200 shows as its 32-bit pattern 0xffffff38 yet is stored
// back as -200; 64 typed without a prefix is read as decimal even in hex mode, while $10 is read
// as hex 16 in decimal mode.
INSTANTIATE_TEST_SUITE_P(Cases, DialogAddress,
                         ::testing::Values(AddressCase{true, 200, "0xc8", nullptr, 200},
                                           AddressCase{true, 200, "0xc8", "64", 64},
                                           AddressCase{true, -200, "0xffffff38", nullptr, -200},
                                           AddressCase{false, 200, "200", nullptr, 200},
                                           AddressCase{false, 200, "200", "$10", 16}));

// The stored slave is the list's current index: 0 is a real item, while 248 matches no item,
// leaves the index at -1, and OK still accepts and stores -1.
TEST_F(DialogTest, SlaveZeroIsAnItemAndNoItemStoresMinusOne) {
    reg.Slave = 0;
    Show();
    EXPECT_EQ(dialog.ComboBox_SlaveAddr->currentText(), "0");
    dialog.Button1->click();
    EXPECT_EQ(reg.Slave, 0);

    reg.Slave = 248; // beyond the list
    Show();
    EXPECT_EQ(dialog.ComboBox_SlaveAddr->currentIndex(), -1);
    dialog.Button1->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(reg.Slave, -1);
}

// Both typing and setText are cut to eight characters: the ninth key press is dropped and a long
// text keeps its first eight.
TEST_F(DialogTest, UnitIsCutToEightCharacters) {
    Show();
    QTest::keyClicks(dialog.Edit_RegDispUnit, "123456789");
    EXPECT_EQ(dialog.Edit_RegDispUnit->text(), "12345678");
    dialog.Edit_RegDispUnit->setText("m3/h pod ciśnieniem");
    EXPECT_EQ(dialog.Edit_RegDispUnit->text(), "m3/h pod");
}

// The parameter is the objectName of the control that receives the Escape key.
class DialogEscape : public DialogTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DialogEscape, ClosesWithCancelFromAnyControl) {
    Show();
    auto* control = dialog.findChild<QWidget*>(GetParam());
    ASSERT_NE(control, nullptr);
    // Disabled widgets take no key events, so a disabled factor edit is enabled by switching
    // scaling on before Escape is sent.
    if (!control->isEnabled()) dialog.CheckBox_Scaling->click();
    // The slave change made before Escape must not reach reg, showing that Escape rejects without
    // storing.
    const int slaveBefore = reg.Slave;
    dialog.ComboBox_SlaveAddr->setCurrentIndex(9);
    QTest::keyClick(control, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(reg.Slave, slaveBefore);
}

INSTANTIATE_TEST_SUITE_P(Controls, DialogEscape,
                         ::testing::Values("ComboBox_SlaveAddr", "Edit_RegAddr", "ComboBox_ValType",
                                           "Edit_RegDispName", "Edit_RegTimeout",
                                           "ComboBox_RegOrder", "CheckBox_Scaling",
                                           "Edit_RegMathCoef", "Button1", "Button2"));

TEST_F(DialogTest, CancelButtonClosesWithCancel) {
    Show();
    dialog.Button2->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// OK stores fields one by one and stops at the first refused one: address, timeout and slave are
// already in reg when the overlong name is refused and coloured, the unit after it is never
// stored, and the following Cancel does not undo what was stored.
TEST_F(DialogTest, ARefusedOkStaysOpenWithTheEarlierValuesStoredAndCancelKeepsThem) {
    Show();
    dialog.Edit_RegAddr->setText("77");
    dialog.Edit_RegTimeout->setText("300");
    dialog.ComboBox_SlaveAddr->setCurrentIndex(12);
    dialog.Edit_RegDispName->setText("Zbyt długa nazwa rejestru");
    dialog.Edit_RegDispUnit->setText("V");
    dialog.Button1->click();

    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(FieldColour(dialog.Edit_RegDispName), RefusedFieldColour());
    EXPECT_EQ(reg.Address, 77);
    EXPECT_EQ(reg.Timeout, 300);
    EXPECT_EQ(reg.Slave, 12);
    EXPECT_EQ(reg.Name, "Register A");
    EXPECT_EQ(reg.Unit, " ") << "the unit comes after the name";

    dialog.Button2->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(reg.Address, 77);
}

// Bad factor texts never block OK: the empty coefficient and the non-number trzy keep their
// earlier values, 1234567 is clamped to 999999 and coloured, and only the non-number raises a box.
TEST_F(DialogTest, FactorsNeverKeepTheDialogOpen) {
    reg.Coef = 2.5f;
    reg.OffsetA = 3.0f;
    Show();
    dialog.CheckBox_Scaling->click();
    dialog.Edit_RegMathCoef->setText("");
    dialog.Edit_RegMathOffs1->setText("trzy");
    dialog.Edit_RegMathOffs2->setText("1234567");
    dialog.Button1->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(reg.Coef, 2.5f);
    EXPECT_FLOAT_EQ(reg.OffsetA, 3.0f);
    EXPECT_FLOAT_EQ(reg.OffsetB, 999999.0f);
    EXPECT_EQ(FieldColour(dialog.Edit_RegMathOffs2), ClampedFieldColour());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Niepoprawny znak");
    EXPECT_EQ(boxes.Boxes()[0].Caption, "Błąd parametru");
}

// ---- Messages in the main window's language --------------------------------------

enum class Mistake { Address, Timeout, TimeoutTooLong, NameTooLong, NameEmpty };

// One refused OK: the mistake to make, the language to show in, and the expected text and caption;
// the text is read as UTF-8 for the Polish letters.
struct MessageCase {
    const char* name;
    Language language;
    Mistake mistake;
    const char* text;
    const char* caption;
};

class DialogMessages : public DialogTest, public ::testing::WithParamInterface<MessageCase> {};

// Each mistake must raise exactly one warning box with a single button and keep the dialog open.
TEST_P(DialogMessages, FollowTheLanguageChosenInTheMainWindow) {
    const MessageCase& c = GetParam();
    language = c.language;
    Show();
    switch (c.mistake) {
    case Mistake::Address:
        dialog.Edit_RegAddr->setText("0xZZ");
        break;
    case Mistake::Timeout:
        dialog.Edit_RegTimeout->setText("abc");
        break;
    case Mistake::TimeoutTooLong:
        // 1001 ms is one above the largest timeout the message allows.
        dialog.Edit_RegTimeout->setText("1001");
        break;
    case Mistake::NameTooLong:
        // Seventeen characters, one more than the sixteen the message allows.
        dialog.Edit_RegDispName->setText("abcdefghijklmnopq");
        break;
    case Mistake::NameEmpty:
        dialog.Edit_RegDispName->clear();
        break;
    }
    dialog.Button1->click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, QString::fromUtf8(c.text));
    EXPECT_EQ(boxes.Boxes()[0].Caption, c.caption);
    EXPECT_EQ(boxes.Boxes()[0].Icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.Boxes()[0].ButtonCount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogMessages,
    ::testing::Values(MessageCase{"AddressPl", Language::Polish, Mistake::Address,
                                  "Wpisana wartosc nie jest liczbą", "Uwaga"},
                      MessageCase{"TimeoutPl", Language::Polish, Mistake::Timeout,
                                  "Wpisana wartosc nie jest liczbą", "Uwaga"},
                      MessageCase{"TimeoutTooLongPl", Language::Polish, Mistake::TimeoutTooLong,
                                  "Maksymalny czas timeouta 1000 ms", "Uwaga"},
                      MessageCase{"NameTooLongPl", Language::Polish, Mistake::NameTooLong,
                                  "Nazwa za długa. Maks. 16 znaków", "Uwaga"},
                      MessageCase{"NameEmptyPl", Language::Polish, Mistake::NameEmpty,
                                  "Wprowadź nazwę dla rejestru", "Uwaga"},
                      MessageCase{"AddressEn", Language::English, Mistake::Address,
                                  "Entered value is not a number", "Warning"},
                      MessageCase{"TimeoutEn", Language::English, Mistake::Timeout,
                                  "Entered value is not a number", "Warning"},
                      MessageCase{"TimeoutTooLongEn", Language::English, Mistake::TimeoutTooLong,
                                  "Max. timeout 1000 ms", "Warning"},
                      MessageCase{"NameTooLongEn", Language::English, Mistake::NameTooLong,
                                  "Name to long (max. 16 chartacters)", "Warning"},
                      MessageCase{"NameEmptyEn", Language::English, Mistake::NameEmpty,
                                  "Input Register name", "Warning"}),
    [](const auto& info) { return std::string(info.param.name); });

// The language is read at each showing, so switching it between two showings changes the title and
// button texts.
TEST_F(DialogTest, EachShowingTakesTheMainWindowsLanguage) {
    language = Language::English;
    Show();
    EXPECT_EQ(dialog.windowTitle(), "Editing the registry");
    EXPECT_EQ(dialog.Button2->text(), "Cancel");
    EXPECT_EQ(dialog.Button1->text(), "OK");
    dialog.Button2->click();
    language = Language::Polish;
    Show();
    EXPECT_EQ(dialog.windowTitle(), "  Edycja rejestru");
    EXPECT_EQ(dialog.Button2->text(), "Anuluj");
}

} // namespace
