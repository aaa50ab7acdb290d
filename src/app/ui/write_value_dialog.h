// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The write of a value: the user types the new value and sees, before
// anything goes out, the register, its present value, the value it will
// show, the raw words and the exact request frame, or why it cannot be
// written. OK sends it; Cancel and Escape send nothing.

#include "app/register_writer.h"
#include "texts/message_table.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TWriteValueDialog : public QDialog {
    Q_OBJECT
public:
    using Propose = std::function<WriteProposal(const QString& typed)>;

    TWriteValueDialog(Propose propose, Language language, QWidget* parent = nullptr);

    // The proposal for what the field holds now.
    const WriteProposal& Proposal() const { return proposal_; }

    QLabel* Label_WriteRegister = nullptr;
    QLabel* Label_WritePresent = nullptr;
    QLineEdit* Edit_WriteValue = nullptr;
    QLabel* Label_WriteNew = nullptr;
    QLabel* Label_WriteWords = nullptr;
    QLabel* Label_WriteFrame = nullptr;
    QLabel* Label_WriteRefusal = nullptr;
    QPushButton* Button_WriteOk = nullptr;
    QPushButton* Button_WriteCancel = nullptr;

private:
    void Update();

    Propose propose_;
    WriteProposal proposal_;
};

// The whole write from a window: a register that cannot be written is
// refused in a box with the reason; otherwise the dialog, and on OK the
// write is handed to `writer` (a refusal then, such as a write still under
// way, is shown in a box too).
void OpenWriteValue(QWidget* parent, RegisterWriter& writer, int slot, Language language);
// Shows how a write ended, in a box that does not wait ("WriteResultBox").
void ShowWriteOutcome(QWidget* parent, const WriteOutcome& outcome, Language language);
