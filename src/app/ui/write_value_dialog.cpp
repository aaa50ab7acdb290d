// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/write_value_dialog.h"

#include "widgets/control_texts.h"
#include "widgets/message_boxes.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Built once, on the first call. Each entry names a widget by its object name, the property it
// sets, then the Polish and the English text; ApplyControlTexts matches them to the dialog's
// widgets by those names.
const std::vector<TranslatedText>& WriteValueDialogTexts() {
    using P = TextProperty;
    static const std::vector<TranslatedText> texts = {
        {"WriteValueDialog", P::Window, "Zapisz wartość", "Write value"},
        {"Label_WriteRegisterCaption", P::Caption, "Rejestr:", "Register:"},
        {"Label_WritePresentCaption", P::Caption, "Wartość obecna:", "Present value:"},
        {"Label_WriteValueCaption", P::Caption, "Nowa wartość:", "New value:"},
        {"Label_WriteNewCaption", P::Caption, "Rejestr pokaże:", "The register will show:"},
        {"Label_WriteWordsCaption", P::Caption, "Słowa rejestru:", "Register words:"},
        {"Label_WriteFrameCaption", P::Caption, "Ramka zapytania:", "Request frame:"},
        {"Button_WriteOk", P::Caption, "OK", ""},
        {"Button_WriteCancel", P::Caption, "Anuluj", "Cancel"},
    };
    return texts;
}

// Its text comes later from ApplyControlTexts, so `name` must match an entry in
// WriteValueDialogTexts or the caption stays blank.
QLabel* Caption(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

// Update fills these labels; they can be selected with the mouse, so the words and the frame can
// be copied out.
QLabel* Shown(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// The texts are applied and the signals connected before the first Update, so the dialog opens
// with a proposal for the empty field and the OK button already matching it.
TWriteValueDialog::TWriteValueDialog(Propose propose, Language language, QWidget* parent)
    : QDialog(parent), propose_(std::move(propose)) {
    setObjectName("WriteValueDialog");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    Label_WriteRegister = Shown("Label_WriteRegister", this);
    Label_WritePresent = Shown("Label_WritePresent", this);
    Edit_WriteValue = new QLineEdit(this);
    Edit_WriteValue->setObjectName("Edit_WriteValue");
    Label_WriteNew = Shown("Label_WriteNew", this);
    Label_WriteWords = Shown("Label_WriteWords", this);
    Label_WriteFrame = Shown("Label_WriteFrame", this);
    // A fixed-width font keeps the characters of the words and the frame in even columns.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Label_WriteWords->setFont(fixed);
    Label_WriteFrame->setFont(fixed);
    form->addRow(Caption("Label_WriteRegisterCaption", this), Label_WriteRegister);
    form->addRow(Caption("Label_WritePresentCaption", this), Label_WritePresent);
    form->addRow(Caption("Label_WriteValueCaption", this), Edit_WriteValue);
    form->addRow(Caption("Label_WriteNewCaption", this), Label_WriteNew);
    form->addRow(Caption("Label_WriteWordsCaption", this), Label_WriteWords);
    form->addRow(Caption("Label_WriteFrameCaption", this), Label_WriteFrame);
    Label_WriteRefusal = new QLabel(this);
    Label_WriteRefusal->setObjectName("Label_WriteRefusal");
    Label_WriteRefusal->setWordWrap(true);
    // Only this label's palette is changed, so the refusal alone shows in dark red.
    QPalette red = Label_WriteRefusal->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    Label_WriteRefusal->setPalette(red);
    layout->addWidget(Label_WriteRefusal);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button_WriteOk = new QPushButton(this);
    Button_WriteOk->setObjectName("Button_WriteOk");
    Button_WriteOk->setDefault(true);
    Button_WriteCancel = new QPushButton(this);
    Button_WriteCancel->setObjectName("Button_WriteCancel");
    buttons->addWidget(Button_WriteOk);
    buttons->addWidget(Button_WriteCancel);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    ApplyControlTexts(*this, WriteValueDialogTexts(), language);
    connect(Edit_WriteValue, &QLineEdit::textChanged, this, &TWriteValueDialog::Update);
    // OK is the default button, so Enter clicks it too; the check keeps a proposal that is not Ok
    // from being accepted.
    connect(Button_WriteOk, &QPushButton::clicked, this, [this] {
        if (proposal_.Ok()) accept(); // never without a proposal that may go out
    });
    connect(Button_WriteCancel, &QPushButton::clicked, this, &QDialog::reject);
    Update();
}

// Runs on every change of the field: asks `propose_` for a new proposal and keeps it in proposal_,
// which Proposal() hands to OpenWriteValue after the dialog is accepted.
void TWriteValueDialog::Update() {
    proposal_ = propose_(Edit_WriteValue->text());
    const WriteProposal& p = proposal_;
    const RegisterDefinition& reg = p.Register;
    // The clamp keeps the index within 0..4 whatever ValType holds, so a ValType of 7 shows the
    // name at index 4 and a negative one the name at index 0.
    Label_WriteRegister->setText(QStringLiteral("%1  [Slave:%2, Adr:%3]  %4")
                                     .arg(p.Name)
                                     .arg(reg.Slave)
                                     .arg(reg.Address)
                                     .arg(QLatin1String(
                                         ValTypeNames[size_t(std::clamp(reg.ValType, 0, 4))])));
    Label_WritePresent->setText(p.PresentValue.isEmpty() ? QStringLiteral("-") : p.PresentValue);
    // Nothing typed yet is no refusal to shout about.
    const bool typed = !Edit_WriteValue->text().trimmed().isEmpty();
    Label_WriteNew->setText(p.Ok() ? p.NewValue : QString());
    Label_WriteWords->setText(p.Ok() ? p.WordsText : QString());
    Label_WriteFrame->setText(p.Ok() ? p.FrameText : QString());
    // A blank field gets a proposal that is not Ok, yet no refusal is shown for it.
    Label_WriteRefusal->setText(typed ? p.Refusal : QString());
    Button_WriteOk->setEnabled(p.Ok());
}

// A register the writer refuses is never offered in the dialog; its reason goes straight to a
// warning box. The dialog gets the parent's top-level window as its parent, and only an accepted
// dialog reaches Send.
void OpenWriteValue(QWidget* parent, RegisterWriter& writer, int slot, Language language) {
    const MessageTable texts(WriteMessages::Entries());
    const QString caption = texts.Text(WriteMessages::Caption, language);
    if (const QString refusal = writer.RefusalOf(slot); !refusal.isEmpty()) {
        ShowWarningBox(parent, caption, refusal);
        return;
    }
    // The lambda captures `writer` by reference; the dialog lives only for this call, so it never
    // outlives the writer.
    TWriteValueDialog dialog([&writer, slot](const QString& typed) { return writer.Propose(slot, typed); },
                             language, parent ? parent->window() : nullptr);
    if (dialog.exec() != QDialog::Accepted) return;
    if (const QString refusal = writer.Send(dialog.Proposal()); !refusal.isEmpty())
        ShowWarningBox(parent, caption, refusal);
}

// The box is modeless and deletes itself on close, so this returns at once and the caller owns
// nothing.
void ShowWriteOutcome(QWidget* parent, const WriteOutcome& outcome, Language language) {
    const MessageTable texts(WriteMessages::Entries());
    // A write that went out but missed its log line is still a fault to see.
    const bool fine = outcome.Written && outcome.LogError.isEmpty();
    // A log error follows the message after a blank line, and it turns the box into a warning even
    // when the write went out.
    const QString text =
        outcome.LogError.isEmpty() ? outcome.Message : outcome.Message + "\n\n" + outcome.LogError;
    auto* box = new QMessageBox(fine ? QMessageBox::Information : QMessageBox::Warning,
                                texts.Text(WriteMessages::Caption, language), text,
                                QMessageBox::Ok, parent ? parent->window() : nullptr);
    box->setObjectName("WriteResultBox");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}
