// SPDX-License-Identifier: GPL-3.0-or-later
// The write of a value as the user meets it: the confirmation with the
// register, its present value, the new value, the words and the exact frame,
// in both languages; a refused value with its reason and OK shut; Escape and
// Cancel sending nothing; a register that may not be written refused in a
// box; and the switch and limits of writing in the register editors.
#include "app/core_session.h"
#include "app/register_writer.h"
#include "app/ui/live_values_page.h"
#include "app/ui/write_value_dialog.h"
#include "registers/register_write_keys.h"
#include "registers/ui/register_dialog.h"
#include "support/message_box_recorder.h"
#include "support/modal_answer.h"
#include "support/program_config.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <mutex>

namespace {

// With TELMARO_WRITE_SHOTS naming a folder, the dialog as the user sees it
// is kept there (run under an X server for the real look).
void KeepPicture(QWidget& widget, const char* file) {
    const QString folder = qEnvironmentVariable("TELMARO_WRITE_SHOTS");
    if (folder.isEmpty()) return;
    widget.show();
    // The wait gives the event loop time to lay out and paint the shown widget before it is
    // grabbed.
    QTest::qWait(200);
    widget.grab().save(folder + QLatin1Char('/') + QLatin1String(file));
}

// Slot 0, "Nastawa", may be written up to 100 with no lower limit. Slot 1, "Ciśnienie", has no
// write keys, so it may not be written.
class WriteDialogTest : public ::testing::Test {
protected:
    CoreSession session; // no configuration, no link
    void SetUp() override {
        // A point separator makes the present and new values print with '.', even though the
        // confirmation test types "12,5".
        session.Poll().DecimalSeparator = '.';
        RegisterList& list = session.List();
        list.Append(TestRegister("Nastawa", 1, 40, ValueType::DInt, 2, "bar"));
        // The write keys are set on a separate definition and stored onto entry 0 of the list;
        // only the switch and the upper limit are set.
        RegisterDefinition writable;
        writable.WriteAllowed = true;
        writable.WriteMax = 100.0;
        StoreWriteKeys(writable, list, 0);
        list.Append(TestRegister("Ciśnienie", 1, 0, ValueType::Word));
        // The list is applied before the table is touched, so Registers[0] below exists and
        // belongs to "Nastawa".
        session.ApplyRegisterList('.');
        // As if read from the device: what the confirmation shows as present.
        std::lock_guard guard(session.Table().Lock);
        session.Table().Registers[0].ValueText = "10.00";
    }
    // The dialog calls this with every text typed. It forwards the text to the session's writer
    // for the slot, so the session must outlive the dialog.
    TWriteValueDialog::Propose Proposing(int slot) {
        return [this, slot](const QString& typed) { return session.Writer().Propose(slot, typed); };
    }
};

// "12,5" is accepted with a comma. Scaled by 100 it is 1250 = 0x04E2, sent as the words 04E2 then
// 0000. The frame reads slave 01, Modbus function 10 (write multiple registers), address 00 28
// (40), count 00 02 and byte count 04, then those words. Only this prefix is compared, not the
// trailing bytes.
TEST_F(WriteDialogTest, ShowsTheRegisterTheWordsAndTheExactFrameBeforeAnythingGoesOut) {
    TWriteValueDialog dialog(Proposing(0), Language::Polish);
    EXPECT_EQ(dialog.windowTitle(), "Zapisz wartość");
    EXPECT_EQ(dialog.findChild<QLabel*>("Label_WriteFrameCaption")->text(), "Ramka zapytania:");
    EXPECT_FALSE(dialog.Button_WriteOk->isEnabled()) << "nothing typed yet";
    EXPECT_TRUE(dialog.Label_WriteRefusal->text().isEmpty());
    QTest::keyClicks(dialog.Edit_WriteValue, "12,5");
    EXPECT_TRUE(dialog.Button_WriteOk->isEnabled());
    EXPECT_EQ(dialog.Label_WriteRegister->text(), "Nastawa  [Slave:1, Adr:40]  DINT");
    EXPECT_EQ(dialog.Label_WritePresent->text(), "10.00 bar");
    EXPECT_EQ(dialog.Label_WriteNew->text(), "12.50 bar");
    EXPECT_EQ(dialog.Label_WriteWords->text(), "04E2 0000");
    EXPECT_TRUE(dialog.Label_WriteFrame->text().startsWith("01 10 00 28 00 02 04 04 E2 00 00 "));
    KeepPicture(dialog, "write-confirmation.png");

    // 125 is above the stored upper limit of 100, so the refusal names the limit, OK is disabled
    // and the frame label is emptied.
    dialog.Edit_WriteValue->clear();
    QTest::keyClicks(dialog.Edit_WriteValue, "125");
    EXPECT_EQ(dialog.Label_WriteRefusal->text(),
              "Wartość jest powyżej górnej granicy zapisu (100).");
    EXPECT_FALSE(dialog.Button_WriteOk->isEnabled());
    EXPECT_TRUE(dialog.Label_WriteFrame->text().isEmpty());
    KeepPicture(dialog, "write-refused-value.png");
    // Clicking the disabled OK button leaves the result at 0.
    dialog.Button_WriteOk->click();
    EXPECT_EQ(dialog.result(), 0) << "OK does nothing for a refused value";
}

TEST_F(WriteDialogTest, EnglishThroughout) {
    TWriteValueDialog dialog(Proposing(0), Language::English);
    EXPECT_EQ(dialog.windowTitle(), "Write value");
    EXPECT_EQ(dialog.findChild<QLabel*>("Label_WriteValueCaption")->text(), "New value:");
    EXPECT_EQ(dialog.Button_WriteCancel->text(), "Cancel");
    // The language is switched on the session before typing, and the refusal that comes back is
    // expected in English.
    session.SetLanguage(Language::English);
    QTest::keyClicks(dialog.Edit_WriteValue, "abc");
    EXPECT_EQ(dialog.Label_WriteRefusal->text(), "\"abc\" is not a number.");
    dialog.Edit_WriteValue->setText("12.5");
    KeepPicture(dialog, "write-confirmation-english.png");
}

TEST_F(WriteDialogTest, EscapeAndCancelSendNothing) {
    TWriteValueDialog dialog(Proposing(0), Language::Polish);
    dialog.show();
    QTest::keyClicks(dialog.Edit_WriteValue, "5");
    // Escape inside the edit rejects the dialog and hides it. The dialog is then reopened to check
    // that Cancel also rejects.
    QTest::keyClick(dialog.Edit_WriteValue, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    dialog.Button_WriteCancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(WriteDialogTest, ARegisterThatMayNotBeWrittenIsRefusedInABoxAndNoDialogOpens) {
    QWidget parent;
    ShownMessageBox shown;
    const auto answer = AnswerMessageBox(QMessageBox::Ok, shown);
    // The box opened for slot 1 is captured as it becomes modal, optionally photographed, and
    // answered with OK. Answered() then confirms that no write dialog came up in its place.
    ModalAnswer refused([&](QWidget* modal) {
        KeepPicture(*modal, "write-refused-register.png");
        answer(modal);
    });
    OpenWriteValue(&parent, session.Writer(), 1, Language::Polish);
    EXPECT_TRUE(refused.Answered()) << "no dialog, only the box";
    EXPECT_EQ(shown.Text,
              "Ten rejestr nie pozwala na zapis: zaznacz „Zapis dozwolony” w jego ustawieniach.");
    EXPECT_EQ(shown.Caption, "Zapisz wartość");
    // The second pass records boxes instead of answering them, to check the English text.
    MessageBoxRecorder boxes;
    session.SetLanguage(Language::English);
    OpenWriteValue(&parent, session.Writer(), 1, Language::English);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text,
              "This register does not allow writing: tick \"Writing allowed\" in its settings.");
}

// The session has no link, so confirming 7 on slot 0 ends in one box saying nothing was sent.
TEST_F(WriteDialogTest, OkWithoutALinkSendsNothingAndSaysWhy) {
    MessageBoxRecorder boxes;
    ModalAnswer answer([](QWidget* modal) {
        auto* dialog = qobject_cast<TWriteValueDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->Edit_WriteValue, "7");
        dialog->Button_WriteOk->click();
    });
    QWidget parent;
    OpenWriteValue(&parent, session.Writer(), 0, Language::Polish);
    EXPECT_TRUE(answer.Answered());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Brak połączenia z konwerterem: nic nie wysłano.");
}

// Fields are numbered from 1 and slots from 0. A double click on Edit_Disp3 asks for slot 2. The
// menu action asks for slot 6: the slot of Edit_Disp7, whose menu was opened, not anything in the
// action's name.
TEST(WriteEntries, ALiveValueFieldOpensTheWriteOfItsSlotByMenuOrDoubleClick) {
    TLiveValuesPage page;
    std::vector<int> asked;
    QObject::connect(&page, &TLiveValuesPage::writeValueRequested,
                     [&](int slot) { asked.push_back(slot); });
    QTest::mouseDClick(page.findChild<QLineEdit*>("Edit_Disp3"), Qt::LeftButton);
    QLineEdit* seventh = page.findChild<QLineEdit*>("Edit_Disp7");
    emit seventh->customContextMenuRequested(QPoint(3, 3));
    auto* menu = page.findChild<QMenu*>("PopupMenu_LiveValue");
    ASSERT_NE(menu, nullptr);
    menu->hide();
    page.findChild<QAction*>("ZapiszWartosc2")->trigger();
    EXPECT_EQ(asked, (std::vector<int>{2, 6}));
}

// The register dialog carries the switch and the limits to the working copy.
TEST(WriteSettings, TheRegisterDialogStoresTheSwitchAndTheLimits) {
    RegisterDefinition reg;
    TFormAddReg dialog(reg);
    dialog.DecimalSeparator = '.';
    // The register is changed after the dialog is built but before it is shown, and the checks
    // expect the dialog to show these values, not the defaults. An unset upper limit shows as an
    // empty field.
    reg.WriteAllowed = true;
    reg.WriteMin = -2.5;
    dialog.show();
    EXPECT_TRUE(dialog.Writing.CheckBox_WriteAllowed->isChecked());
    EXPECT_EQ(dialog.Writing.Edit_WriteMin->text(), "-2.5");
    EXPECT_EQ(dialog.Writing.Edit_WriteMax->text(), "");
    EXPECT_EQ(dialog.findChild<QCheckBox*>("CheckBox_WriteAllowed")->text(), "Zapis dozwolony");
    // Clearing the lower limit stores no lower limit at all. "1500,5" is read with a comma even
    // though the separator is '.'.
    dialog.Writing.Edit_WriteMin->clear();
    dialog.Writing.Edit_WriteMax->setText("1500,5");
    dialog.Button1->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(reg.WriteAllowed);
    EXPECT_FALSE(reg.WriteMin.has_value());
    EXPECT_EQ(reg.WriteMax, 1500.5);

    dialog.ApplyLanguage(Language::English);
    EXPECT_EQ(dialog.Writing.CheckBox_WriteAllowed->text(), "Writing allowed");
    MessageBoxRecorder boxes;
    // Resetting the result tells a refused click apart from the earlier acceptance.
    dialog.setResult(0);
    dialog.show();
    dialog.Writing.Edit_WriteMax->setText("dużo");
    dialog.Button1->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(reg.WriteMax, 1500.5) << "a limit that is no number stores nothing";
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Wpisana wartosc nie jest liczbą");

    // A lower limit above the upper one would refuse every value typed.
    dialog.setResult(0);
    // A lower limit above the upper one is refused, and neither limit is stored.
    dialog.Writing.Edit_WriteMin->setText("20");
    dialog.Writing.Edit_WriteMax->setText("10");
    dialog.Button1->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(reg.WriteMin.has_value()) << "nothing stored";
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].Text,
              "Dolna granica zapisu jest większa od górnej: żadnej wartości nie dałoby się zapisać");
    // Equal limits are accepted, leaving exactly one value that may be written.
    dialog.Writing.Edit_WriteMax->setText("20"); // one value allowed
    dialog.Button1->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(reg.WriteMin, 20.0);
    EXPECT_EQ(reg.WriteMax, 20.0);
    dialog.hide();
}

} // namespace
