// SPDX-License-Identifier: GPL-3.0-or-later
// The byte-order assistant from the register dialog and the editor panel:
// its table on the bytes a reader gives, picking a cell, OK and Cancel, greyed
// cells, the reader's failures, and its English texts.
#include "registers/register_lines.h"
#include "registers/ui/byte_order_dialog.h"
#include "registers/ui/register_dialog.h"
#include "registers/ui/register_editor_panel.h"
#include "support/modal_answer.h"
#include "support/qt_printers.h"

#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A reader that answers at once with these bytes, read now, and keeps what it was asked.
struct FakeReader {
    // Returned to the dialog unchanged on every call.
    RawBytesReply reply;
    // The register of the last request, so a test can see which fields were read.
    RegisterDefinition asked;
    int calls = 0;

    // Calls done before returning, so the dialog has its bytes the moment it asks; the lambda
    // captures this, so the FakeReader must outlive the reader it hands out.
    RawBytesReader Reader() {
        return [this](const RegisterDefinition& reg, QObject*,
                      std::function<void(const RawBytesReply&)> done) {
            asked = reg;
            ++calls;
            done(reply);
        };
    }
};

// Four bytes by default, which is two registers, taken from the bus.
RawBytesReply BusBytes(std::array<uint8_t, 4> raw, int count = 4) {
    RawBytesReply r;
    r.From = RawBytesReply::Source::Bus;
    r.Raw = raw;
    r.Count = count;
    return r;
}

// The cell of `type` under `layout` in the assistant's table.
QTableWidgetItem* CellOf(QWidget* dialog, ValueType type, ByteLayout layout) {
    auto* table = dialog->findChild<QTableWidget*>("Table_ByteOrder");
    if (!table) return nullptr;
    int row = 0;
    while (ByteOrderTableTypes[size_t(row)] != type)
        ++row;
    return table->item(row, int(layout));
}

// Selects the cell as a click does, then presses OK.
void PickAndOk(QWidget* dialog, ValueType type, ByteLayout layout) {
    auto* table = dialog->findChild<QTableWidget*>("Table_ByteOrder");
    QTableWidgetItem* item = CellOf(dialog, type, layout);
    ASSERT_NE(item, nullptr);
    const QRect cell = table->visualItemRect(item);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    dialog->findChild<QPushButton*>("Button_ByteOrderOk")->click();
}

// The form works on edited, which stays unchanged until the form is applied.
class AssistantTest : public ::testing::Test {
protected:
    RegisterDefinition edited;
    TFormAddReg dialog{edited};
    FakeReader reader;

    void SetUp() override {
        dialog.DecimalSeparator = '.';
        // Called when the assistant opens, to choose its language.
        dialog.MainWindowLanguage = [] { return Language::Polish; };
        dialog.ReadRawBytes = reader.Reader();
        edited.Slave = 7;
        edited.Address = 20;
        edited.ValType = int(ValueType::Word);
        dialog.show();
    }
    void TearDown() override { dialog.hide(); }
    QComboBox* Box(const char* name) { return dialog.findChild<QComboBox*>(name); }
};

// ModalAnswer handles the assistant while it runs modally, inside the button's click.
TEST_F(AssistantTest, PickingACellAndOkSetsTypeByteOrderAndRegisterOrder) {
    reader.reply = BusBytes({0xF1, 0x47, 0x00, 0x20}); // 123456.0 as BADC
    bool shownRight = false;
    ModalAnswer answer([&](QWidget* modal) {
        ASSERT_EQ(modal->objectName(), "ByteOrderDialog");
        QTableWidgetItem* cell = CellOf(modal, ValueType::Real, ByteLayout::BADC);
        shownRight = cell && cell->text() == "123456";
        // The label ends with the four raw bytes in hex, separated by spaces.
        EXPECT_EQ(modal->findChild<QLabel*>("Label_RawBytes")->text().right(11), "F1 47 00 20");
        PickAndOk(modal, ValueType::Real, ByteLayout::BADC);
    });
    dialog.findChild<QPushButton*>("Btn_ByteOrder")->click();
    ASSERT_TRUE(answer.Answered());
    EXPECT_TRUE(shownRight);
    EXPECT_EQ(reader.asked.Slave, 7) << "the fields' register is read";
    EXPECT_EQ(reader.asked.Address, 20);
    EXPECT_EQ(Box("ComboBox_ValType")->currentIndex(), int(ValueType::Real));
    // Choosing BADC sets swapped bytes within each register (LoHi) while keeping the registers in
    // order (HiLo).
    EXPECT_EQ(Box("ComboBox_ByteOrder")->currentIndex(), int(ByteOrder::LoHi));
    EXPECT_EQ(Box("ComboBox_RegOrder")->currentIndex(), int(WordOrder::HiLo));
    EXPECT_EQ(edited.ValType, int(ValueType::Word)) << "kept only when the dialog is applied";
}

TEST_F(AssistantTest, ASixteenBitPickLeavesTheRegisterOrder) {
    // Set beforehand, so the check below shows that a 16-bit pick leaves the register order as it
    // was.
    Box("ComboBox_RegOrder")->setCurrentIndex(int(WordOrder::HiLo));
    reader.reply = BusBytes({0x2C, 0x01, 0x00, 0x00});
    ModalAnswer answer([&](QWidget* modal) {
        EXPECT_EQ(CellOf(modal, ValueType::Word, ByteLayout::BADC)->text(), "300");
        PickAndOk(modal, ValueType::Word, ByteLayout::BADC);
    });
    dialog.findChild<QPushButton*>("Btn_ByteOrder")->click();
    EXPECT_EQ(Box("ComboBox_ValType")->currentIndex(), int(ValueType::Word));
    EXPECT_EQ(Box("ComboBox_ByteOrder")->currentIndex(), int(ByteOrder::LoHi));
    EXPECT_EQ(Box("ComboBox_RegOrder")->currentIndex(), int(WordOrder::HiLo));
}

TEST_F(AssistantTest, CancelAndEscapeChangeNothing) {
    reader.reply = BusBytes({0x47, 0xF1, 0x20, 0x00});
    // Both ways of leaving the assistant are tried, one after the other, on the same form.
    for (bool escape : {false, true}) {
        ModalAnswer answer([&](QWidget* modal) {
            auto* table = modal->findChild<QTableWidget*>("Table_ByteOrder");
            // A cell is selected first, so the test shows that a selection alone applies nothing.
            table->setCurrentItem(CellOf(modal, ValueType::Real, ByteLayout::ABCD));
            if (escape)
                QTest::keyClick(table, Qt::Key_Escape);
            else
                modal->findChild<QPushButton*>("Button_ByteOrderCancel")->click();
        });
        dialog.findChild<QPushButton*>("Btn_ByteOrder")->click();
        ASSERT_TRUE(answer.Answered());
        EXPECT_EQ(Box("ComboBox_ValType")->currentIndex(), int(ValueType::Word)) << escape;
        EXPECT_EQ(Box("ComboBox_ByteOrder")->currentIndex(), 0) << escape;
        EXPECT_EQ(Box("ComboBox_RegOrder")->currentIndex(), 0) << escape;
    }
}

TEST(ByteOrderDialog, GreyedCellsCannotBePicked) {
    FakeReader reader;
    reader.reply = BusBytes({0x47, 0xF1, 0x20, 0x00});
    RegisterDefinition reg;
    ByteOrderDialog dialog(reg, reader.Reader(), Language::Polish, '.');
    dialog.show();
    // 20 00 47 F1 as REAL is 1.1e-19: not a sensible value.
    QTableWidgetItem* grey = CellOf(&dialog, ValueType::Real, ByteLayout::CDAB);
    ASSERT_NE(grey, nullptr);
    EXPECT_FALSE(grey->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(grey->text().isEmpty()) << "shown, only greyed";
    // Neither setting the current item directly nor clicking it picks a greyed cell, and OK stays
    // disabled.
    dialog.Table_ByteOrder->setCurrentItem(grey);
    QTest::mouseClick(dialog.Table_ByteOrder->viewport(), Qt::LeftButton, {},
                      dialog.Table_ByteOrder->visualItemRect(grey).center());
    EXPECT_FALSE(dialog.Picked());
    EXPECT_FALSE(dialog.Button_ByteOrderOk->isEnabled());

    QTableWidgetItem* good = CellOf(&dialog, ValueType::Real, ByteLayout::ABCD);
    QTest::mouseClick(dialog.Table_ByteOrder->viewport(), Qt::LeftButton, {},
                      dialog.Table_ByteOrder->visualItemRect(good).center());
    ASSERT_TRUE(dialog.Picked());
    EXPECT_TRUE(dialog.Button_ByteOrderOk->isEnabled());
}

TEST(ByteOrderDialog, WithoutBytesItSaysWhyAndOffersNothing) {
    struct Case {
        RawBytesReply reply;
        const char* english;
    };
    // A default reply, with neither a link nor a held reply.
    RawBytesReply none;
    RawBytesReply timeout;
    timeout.From = RawBytesReply::Source::Bus;
    timeout.Failure = OneOffResult::Timeout;
    // Copied from timeout so that it also comes from the bus, then turned into an exception with
    // code 2.
    RawBytesReply exception = timeout;
    exception.Failure = OneOffResult::Exception;
    exception.ExceptionCode = 2;
    for (const Case& c : {Case{none, "No link and no reply held: nothing to show."},
                          Case{timeout, "Device 3 did not answer."},
                          Case{exception, "Device 3 answered with exception 2 (illegal data "
                                          "address)."}}) {
        FakeReader reader;
        reader.reply = c.reply;
        RegisterDefinition reg;
        reg.Slave = 3;
        ByteOrderDialog dialog(reg, reader.Reader(), Language::English, '.');
        EXPECT_EQ(dialog.Label_Status->text(), c.english);
        // With no usable bytes, every cell shown is greyed in each case.
        for (int row = 0; row < dialog.Table_ByteOrder->rowCount(); ++row)
            for (int column = 0; column < dialog.Table_ByteOrder->columnCount(); ++column)
                if (QTableWidgetItem* item = dialog.Table_ByteOrder->item(row, column)) {
                    EXPECT_FALSE(item->flags() & Qt::ItemIsSelectable) << c.english;
                }
    }
}

// A held reply of only two bytes covers one register, so only the 16-bit rows can be picked.
TEST(ByteOrderDialog, AHeldReplyOfTheFirstRegisterOnlyOffersTheSixteenBitTypes) {
    FakeReader reader;
    reader.reply.From = RawBytesReply::Source::Held;
    reader.reply.Raw = {0x01, 0x2C, 0, 0};
    reader.reply.Count = 2;
    RegisterDefinition reg;
    reg.Slave = 4;
    ByteOrderDialog dialog(reg, reader.Reader(), Language::English, '.');
    EXPECT_EQ(dialog.Label_Status->text(),
              "Link closed: the last reply of device 4. Only the first register is known: no "
              "32-bit types.");
    EXPECT_TRUE(CellOf(&dialog, ValueType::Word, ByteLayout::ABCD)->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(CellOf(&dialog, ValueType::Real, ByteLayout::ABCD)->flags() &
                 Qt::ItemIsSelectable);
}

TEST(ByteOrderDialog, EnglishTexts) {
    FakeReader reader;
    reader.reply = BusBytes({0x47, 0xF1, 0x20, 0x00});
    RegisterDefinition reg;
    reg.Address = 20;
    ByteOrderDialog dialog(reg, reader.Reader(), Language::English, '.');
    EXPECT_EQ(dialog.windowTitle(), "Byte order");
    EXPECT_EQ(dialog.Button_ByteOrderCancel->text(), "Cancel");
    EXPECT_EQ(dialog.Button_ByteOrderOk->text(), "OK");
    // Four bytes count as two registers; the bytes follow two spaces after the colon.
    EXPECT_EQ(dialog.Label_RawBytes->text(), "Raw bytes (2 registers from address 20):  47 F1 20 00");
    EXPECT_TRUE(dialog.findChild<QLabel*>("Label_SixteenBitNote")->text().startsWith("WORD and INT"));
    // No Polish letter anywhere in the dialog's texts.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(QRegularExpression("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]")))
            << label->text().toStdString();

    RegisterDefinition edited;
    TFormAddReg form(edited);
    // The form's button text follows ApplyLanguage both ways, checked by switching there and back.
    form.ApplyLanguage(Language::English);
    EXPECT_EQ(form.findChild<QPushButton*>("Btn_ByteOrder")->text(), "Byte order...");
    form.ApplyLanguage(Language::Polish);
    EXPECT_EQ(form.findChild<QPushButton*>("Btn_ByteOrder")->text(), "Kolejność bajtów...");
}

// The panel reads from its own fields and treats a pick like any other edit.
TEST(ByteOrderPanel, APickIsAChangeToSaveAndFollowsEditing) {
    RegisterList list;
    MessageTable mainMessages{MainMessages::Entries()};
    TRegisterEditorPanel panel(list, mainMessages);
    FakeReader reader;
    reader.reply = BusBytes({0x20, 0x00, 0x47, 0xF1});
    panel.ReadRawBytes = reader.Reader();
    panel.show();
    auto* button = panel.findChild<QPushButton*>("Btn_ByteOrder");
    ASSERT_NE(button, nullptr);
    // The button follows the editing box, disabled until editing is switched on.
    EXPECT_FALSE(button->isEnabled()) << "editing is off";
    panel.CheckBox_EditEnable->setChecked(true);
    EXPECT_TRUE(button->isEnabled());
    panel.ComboBox_SlaveAddr->setCurrentIndex(4); // slave 5
    panel.Edit_RegAddr->setText("20");
    // Disabled on purpose, so becoming enabled shows that the pick counts as a change to save.
    panel.Btn_EditRegSave->setEnabled(false);
    ModalAnswer answer([&](QWidget* modal) { PickAndOk(modal, ValueType::Real, ByteLayout::CDAB); });
    button->click();
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(reader.asked.Slave, 5);
    EXPECT_EQ(panel.ComboBox_ValType->currentIndex(), int(ValueType::Real));
    // CDAB keeps the bytes within each register in order (HiLo) and swaps the registers (LoHi).
    EXPECT_EQ(panel.ComboBox_ByteOrder->currentIndex(), int(ByteOrder::HiLo));
    EXPECT_EQ(panel.ComboBox_RegOrder->currentIndex(), int(WordOrder::LoHi));
    EXPECT_TRUE(panel.Btn_EditRegSave->isEnabled());
}

} // namespace
