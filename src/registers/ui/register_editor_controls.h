// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controls the register dialog and the editor panel both have, under their
// form names, and the way both fill them from a register and read them back.
// Each editor builds and lays out the controls itself; what differs between
// them (slave list, address form, messages) is passed in.

#include "registers/register_definition.h"
#include "registers/register_fields.h"
#include "texts/message_table.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;

// How an address field writes a number.
enum class AddressForm {
    Decimal,
    PrefixedHex, // "0x" and lower-case digits, no padding
    PaddedHex,   // upper-case digits, at least 4, no prefix
};
// Hexadecimal forms show the bit pattern, so a negative address reads back as itself.
QString AddressText(int32_t address, AddressForm form);

// How one editor shows a register.
struct RegisterFillOptions {
    // Slave of the slave list's first item (item i is slave FirstSlave + i).
    int FirstSlave = 0;
    AddressForm Address = AddressForm::Decimal;
    char DecimalSeparator = 0; // of the factor fields (0 = the user's)
};

struct RegisterEditorControls {
    QComboBox* ComboBox_SlaveAddr = nullptr;
    QLineEdit* Edit_RegAddr = nullptr;
    QComboBox* ComboBox_RegType = nullptr;
    QComboBox* ComboBox_ValType = nullptr;
    QLineEdit* Edit_RegTimeout = nullptr;
    QComboBox* ComboBox_ByteOrder = nullptr;
    QComboBox* ComboBox_RegOrder = nullptr;
    QLineEdit* Edit_RegDispName = nullptr;
    QLineEdit* Edit_RegDispUnit = nullptr;
    QComboBox* ComboBox_RegDispDecp = nullptr;
    QCheckBox* CheckBox_Scaling = nullptr;
    QLineEdit* Edit_RegMathOffs1 = nullptr;
    QLineEdit* Edit_RegMathCoef = nullptr;
    QLineEdit* Edit_RegMathOffs2 = nullptr;

    // Shows `reg` in the controls. A slave below the list's first item leaves
    // the list's choice as it is when the list starts above 0; any other slave
    // without an item clears the choice.
    void FillFrom(const RegisterDefinition& reg, const RegisterFillOptions& options);

    // The fields as they stand; the slave is mapped by the list's first item
    // (FirstSlave - 1 when no item is chosen). The address text is taken as
    // typed; AddressHexDigits is left for the caller.
    RegisterFieldInput FieldInput(int firstSlave) const;

    // Stores `in` into `target` and colours the checked fields; when nothing
    // was refused, also reads the factor and offsets (which never refuse).
    // The caller shows the refusal's message in its own words; a factor that
    // is no number is told in `language`.
    FieldRefusal StoreCheckedFields(const RegisterFieldInput& in, RegisterDefinition& target,
                                    char decimalSeparator, Language language);

    void EnableScalingFields(bool enable);
};
