// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The byte-order assistant: the raw bytes of the two registers at a
// register's address, and one table of what they mean as each value type in
// each layout (registers/byte_order_table.h). The user picks the cell showing
// what the device should show; OK hands the pick back to the editor, which
// sets its value type, byte order and register order (kept only when the
// editor itself is applied). Cancel or Escape changes nothing. Cells that
// cannot be a sensible value, or whose bytes were not read, cannot be picked.

#include "app/byte_order_source.h"
#include "registers/byte_order_table.h"
#include "registers/byte_order_texts.h"
#include "registers/register_definition.h"
#include "registers/register_fields.h"
#include "texts/message_table.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;
struct RegisterEditorControls;

class ByteOrderDialog : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        ValueType Type = ValueType::Word;
        ByteOrder Bytes = ByteOrder::HiLo;
        std::optional<WordOrder> Words; // none for WORD and INT: left as it is
    };

    // Asks `reader` (if any) for the bytes of `reg` at once; the table fills
    // when they come.
    ByteOrderDialog(const RegisterDefinition& reg, const RawBytesReader& reader, Language language,
                    char decimalSeparator, QWidget* parent = nullptr);

    // Shows what the reader answered.
    void ShowReply(const RawBytesReply& reply);
    // The cell chosen now, if it may be picked.
    std::optional<Choice> Picked() const;

    QLabel* Label_RawBytes = nullptr;
    QLabel* Label_Status = nullptr;
    QTableWidget* Table_ByteOrder = nullptr;
    QPushButton* Button_ByteOrderOk = nullptr;
    QPushButton* Button_ByteOrderCancel = nullptr;

private:
    void FillTable(const ByteOrderTable& table);
    QString SlaveText(int key) const;

    RegisterDefinition reg_;
    char decimalSeparator_;
    MessageTable messages_{ByteOrderMessages::Entries()};
};

// The editors' button: opens the assistant for the register their fields
// describe (`fields`, read as the editor reads them; a refused address or
// time-out is told with the editor's `messages`, nothing opens) and, on OK,
// sets the value type, byte order and register order lists. True when it
// changed them.
bool RunByteOrderAssistant(RegisterEditorControls& controls, const RegisterFieldInput& fields,
                           const RegisterDefinition& edited, const RawBytesReader& reader,
                           const MessageTable& messages, char decimalSeparator, QWidget* parent);
