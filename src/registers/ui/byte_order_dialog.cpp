// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/ui/byte_order_dialog.h"

#include "registers/ui/editor_controls.h"
#include "registers/ui/field_feedback.h"
#include "registers/ui/register_editor_controls.h"
#include "widgets/control_texts.h"
#include "widgets/message_boxes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Each table item carries its value type and its layout as data under these two roles; Picked
// reads the choice back from the one selected item.
constexpr int TypeRole = Qt::UserRole;
constexpr int LayoutRole = Qt::UserRole + 1;

// The table row of `type` is its index in ByteOrderTableTypes. A type that is not in that list
// falls back to row 0.
int RowOf(ValueType type) {
    for (size_t i = 0; i < ByteOrderTableTypes.size(); ++i)
        if (ByteOrderTableTypes[i] == type) return int(i);
    return 0;
}

// Four two-digit upper-case hex bytes separated by blanks, with every position from `count` on
// shown as "--". For example, raw {0x12, 0xAB, …} with count 2 gives "12 AB -- --", and count 0
// gives "-- -- -- --".
QString HexBytes(const std::array<uint8_t, 4>& raw, int count) {
    QStringList bytes;
    for (int i = 0; i < 4; ++i)
        bytes << (i < count ? QStringLiteral("%1").arg(raw[size_t(i)], 2, 16, QLatin1Char('0')).toUpper()
                            : QStringLiteral("--"));
    return bytes.join(QLatin1Char(' '));
}

} // namespace

ByteOrderDialog::ByteOrderDialog(const RegisterDefinition& reg, const RawBytesReader& reader,
                                 Language language, char decimalSeparator, QWidget* parent)
    : QDialog(parent), reg_(reg), decimalSeparator_(decimalSeparator) {
    setObjectName("ByteOrderDialog");
    setModal(true);
    messages_.SetLanguage(language);
    auto* layout = new QVBoxLayout(this);

    Label_RawBytes = new QLabel(this);
    Label_RawBytes->setObjectName("Label_RawBytes");
    QFont mono = Label_RawBytes->font();
    mono.setBold(true);
    Label_RawBytes->setFont(mono);
    Label_RawBytes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label_Status = new QLabel(this);
    Label_Status->setObjectName("Label_Status");
    Label_Status->setWordWrap(true);
    auto* hint = new QLabel(this);
    hint->setObjectName("Label_ByteOrderHint");
    hint->setWordWrap(true);

    // There is one row per type in ByteOrderTableTypes and one column per entry of ByteLayouts.
    // FillTable puts each cell in column int(cell.Layout), so a layout's value must equal its
    // position in ByteLayouts, or items land under the wrong header.
    Table_ByteOrder = new QTableWidget(int(ByteOrderTableTypes.size()), int(ByteLayouts.size()), this);
    Table_ByteOrder->setObjectName("Table_ByteOrder");
    Table_ByteOrder->setSelectionMode(QAbstractItemView::SingleSelection);
    Table_ByteOrder->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Cells are results to choose from, never edited; only selection is allowed.
    Table_ByteOrder->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table_ByteOrder->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Table_ByteOrder->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QStringList columns;
    // Each header has two lines: the layout's name, then its byte order name and word order name
    // joined by " / ".
    for (ByteLayout l : ByteLayouts)
        columns << QStringLiteral("%1\n%2 / %3")
                       .arg(QLatin1String(LayoutName(l)),
                            QLatin1String(ByteOrderNames[size_t(LayoutByteOrder(l))]),
                            QLatin1String(RegsOrderNames[size_t(LayoutWordOrder(l))]));
    Table_ByteOrder->setHorizontalHeaderLabels(columns);
    QStringList rows;
    for (ValueType t : ByteOrderTableTypes)
        rows << QLatin1String(ValTypeNames[size_t(t)]);
    Table_ByteOrder->setVerticalHeaderLabels(rows);
    // WORD and INT read the first register: one cell for AB, one for BA.
    for (ValueType t : {ValueType::Word, ValueType::Int}) {
        // In a spanned row only the items at columns 0 and 2 show; items that FillTable sets in
        // columns 1 and 3 of that row stay hidden under the spans.
        Table_ByteOrder->setSpan(RowOf(t), 0, 1, 2);
        Table_ByteOrder->setSpan(RowOf(t), 2, 1, 2);
    }
    Table_ByteOrder->setMinimumSize(560, 170);

    auto* note = new QLabel(this);
    note->setObjectName("Label_SixteenBitNote");
    note->setWordWrap(true);

    Button_ByteOrderOk = new QPushButton(this);
    Button_ByteOrderOk->setObjectName("Button_ByteOrderOk");
    Button_ByteOrderOk->setDefault(true);
    // OK starts disabled. Only the selection handler enables it, and only when Picked yields a
    // choice; FillTable disables it again after every refill.
    Button_ByteOrderOk->setEnabled(false);
    Button_ByteOrderCancel = new QPushButton(this);
    Button_ByteOrderCancel->setObjectName("Button_ByteOrderCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button_ByteOrderOk);
    buttons->addWidget(Button_ByteOrderCancel);

    layout->addWidget(Label_RawBytes);
    layout->addWidget(Label_Status);
    layout->addWidget(hint);
    layout->addWidget(Table_ByteOrder, 1);
    layout->addWidget(note);
    layout->addLayout(buttons);

    // Nothing in this file gives the hint and note labels or the two buttons any text. Their
    // captions are left to ByteOrderDialogTexts, applied here after every control exists.
    ApplyControlTexts(*this, ByteOrderDialogTexts(), language);
    // OK and a double-click both accept only when Picked yields a choice, so double-clicking a
    // greyed cell does nothing.
    connect(Button_ByteOrderOk, &QPushButton::clicked, this, [this] {
        if (Picked()) accept();
    });
    connect(Button_ByteOrderCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Table_ByteOrder, &QTableWidget::itemSelectionChanged, this,
            [this] { Button_ByteOrderOk->setEnabled(Picked().has_value()); });
    connect(Table_ByteOrder, &QTableWidget::itemDoubleClicked, this, [this] {
        if (Picked()) accept();
    });

    // Until a reply arrives, the raw-bytes line shows the address followed by "-- -- -- --".
    Label_RawBytes->setText(messages_.Text(ByteOrderMessages::RawBytes).arg(reg_.Address) +
                            QStringLiteral("  ") + HexBytes({}, 0));
    // With a reader, the status says a read is under way, and ShowReply runs whenever the reader
    // calls back, which may be after the constructor has returned. Without a reader, a
    // default-constructed reply is shown at once, so the table is still filled.
    if (reader) {
        Label_Status->setText(SlaveText(ByteOrderMessages::Reading));
        reader(reg_, this, [this](const RawBytesReply& reply) { ShowReply(reply); });
    } else {
        ShowReply(RawBytesReply{});
    }
}

// The message `key`, with the register's slave number put into its first placeholder.
QString ByteOrderDialog::SlaveText(int key) const {
    return messages_.Text(key).arg(reg_.Slave);
}

// The status comes from one of three cases: no source at all, a source that gave no bytes (the
// reason for the failure), or bytes (where they came from). The table is then rebuilt in every
// case.
void ByteOrderDialog::ShowReply(const RawBytesReply& reply) {
    using namespace ByteOrderMessages;
    Label_RawBytes->setText(messages_.Text(RawBytes).arg(reg_.Address) + QStringLiteral("  ") +
                            HexBytes(reply.Raw, reply.Count));
    QString status;
    if (reply.From == RawBytesReply::Source::None) {
        status = messages_.Text(NothingToShow);
    } else if (reply.Count == 0) {
        switch (reply.Failure) {
        case OneOffResult::Exception:
            // Exception codes 1 to 4 pick their own text counting from Exception1; code 3, for
            // example, takes Exception1 + 2. Any other code fills the second placeholder with an
            // empty string.
            status = SlaveText(ExceptionReply)
                         .arg(int(reply.ExceptionCode))
                         .arg(reply.ExceptionCode >= 1 && reply.ExceptionCode <= 4
                                  ? messages_.Text(Exception1 + reply.ExceptionCode - 1)
                                  : QString());
            break;
        case OneOffResult::Timeout: status = SlaveText(NoAnswer); break;
        case OneOffResult::BadReply: status = SlaveText(BadReply); break;
        case OneOffResult::SlaveHeld: status = SlaveText(SlaveLate); break;
        case OneOffResult::Refused: status = messages_.Text(CannotSend); break;
        // A Reply result that carries no bytes is reported the same way as LinkGone.
        case OneOffResult::Reply:
        case OneOffResult::LinkGone: status = messages_.Text(LinkGone); break;
        }
    } else {
        status = SlaveText(reply.From == RawBytesReply::Source::Bus ? ReadNow : HeldReply);
        // Fewer than four bytes gets the FirstRegisterOnly note appended after a blank.
        if (reply.Count < 4) status += QLatin1Char(' ') + messages_.Text(FirstRegisterOnly);
    }
    // trimmed() drops blanks at either end, such as those left by an empty placeholder at the edge
    // of a message.
    Label_Status->setText(status.trimmed());
    // The table is rebuilt even when no bytes came. BuildByteOrderTable receives reply.Count
    // together with the bytes.
    FillTable(BuildByteOrderTable(reply.Raw, reply.Count, reg_, decimalSeparator_));
}

void ByteOrderDialog::FillTable(const ByteOrderTable& table) {
    // clearContents deletes the previous items but keeps the headers and spans. Cells that are
    // available get their text; only cells that are both available and sensible get enabled and
    // selectable flags. All others get no flags and the disabled palette's text and window
    // colours.
    Table_ByteOrder->clearContents();
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (const ByteOrderCell& cell : table.Cells) {
        auto* item = new QTableWidgetItem;
        item->setData(TypeRole, int(cell.Type));
        item->setData(LayoutRole, int(cell.Layout));
        item->setTextAlignment(Qt::AlignCenter);
        if (cell.Available) item->setText(QString::fromStdString(cell.Text));
        if (cell.Available && cell.Sensible) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        } else {
            item->setFlags(Qt::NoItemFlags);
            item->setForeground(grey);
            item->setBackground(palette().color(QPalette::Disabled, QPalette::Window));
        }
        Table_ByteOrder->setItem(RowOf(cell.Type), int(cell.Layout), item);
    }
    Table_ByteOrder->resizeRowsToContents();
    // Every refill starts with no pick: the selection is cleared and OK is disabled until the user
    // selects a pickable cell.
    Table_ByteOrder->clearSelection();
    Button_ByteOrderOk->setEnabled(false);
}

std::optional<ByteOrderDialog::Choice> ByteOrderDialog::Picked() const {
    const QList<QTableWidgetItem*> selected = Table_ByteOrder->selectedItems();
    // A choice exists only when exactly one item is selected and that item carries
    // ItemIsSelectable; greyed items have no flags and fail this test.
    if (selected.size() != 1 || !(selected[0]->flags() & Qt::ItemIsSelectable)) return std::nullopt;
    const auto type = static_cast<ValueType>(selected[0]->data(TypeRole).toInt());
    const auto layout = static_cast<ByteLayout>(selected[0]->data(LayoutRole).toInt());
    Choice choice;
    choice.Type = type;
    choice.Bytes = LayoutByteOrder(layout);
    // The word order is set only for types that are not sixteen-bit, so picking WORD or INT leaves
    // the editor's register order list as it is.
    if (!IsSixteenBit(type)) choice.Words = LayoutWordOrder(layout);
    return choice;
}

bool RunByteOrderAssistant(RegisterEditorControls& controls, const RegisterFieldInput& fields,
                           const RegisterDefinition& edited, const RawBytesReader& reader,
                           const MessageTable& messages, char decimalSeparator, QWidget* parent) {
    // The register as the fields describe it, the editor's copy untouched.
    RegisterDefinition reg = edited;
    // The fields are stored into a copy, so the editor's register stays unchanged whatever the
    // outcome.
    const FieldRefusal refusal = StoreRegisterFields(fields, reg);
    // Only a refused address or time-out stops the assistant. A name refusal does not, and the
    // dialog opens with the other stored fields.
    if (refusal == FieldRefusal::AddressNotNumber || refusal == FieldRefusal::TimeoutNotNumber ||
        refusal == FieldRefusal::TimeoutTooLong) {
        ShowWarningBox(parent, messages.Text(RegisterDialogMessages::IDS_2),
                       messages.Text(RefusalMessageKey(refusal)));
        return false;
    }
    // exec() blocks until OK, Cancel, Escape or a double-click ends the dialog. The reader's reply
    // may arrive while it runs.
    ByteOrderDialog dialog(reg, reader, messages.ActiveLanguage(), decimalSeparator, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // After acceptance the selection is still there, so Picked gives the same choice that allowed
    // accept().
    const std::optional<ByteOrderDialog::Choice> choice = dialog.Picked();
    if (!choice) return false;
    // ItemIndexOf maps a code value to the item with the same index, or to -1 (no item) when the
    // value is out of range. The combo lists must therefore be in code order.
    controls.ComboBox_ValType->setCurrentIndex(
        ItemIndexOf(int(choice->Type), controls.ComboBox_ValType));
    controls.ComboBox_ByteOrder->setCurrentIndex(
        ItemIndexOf(int(choice->Bytes), controls.ComboBox_ByteOrder));
    if (choice->Words)
        controls.ComboBox_RegOrder->setCurrentIndex(
            ItemIndexOf(int(*choice->Words), controls.ComboBox_RegOrder));
    return true;
}
