// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/ui/register_editor_controls.h"

#include "numbers/number_format.h"
#include "registers/ui/editor_controls.h"
#include "registers/ui/field_feedback.h"
#include "registers/ui/read_float_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

// The hexadecimal forms go through the unsigned bit pattern, so -1 prints as "0xffffffff" or
// "FFFFFFFF", while 300 prints as "0x12c" or "012C" (padded to four digits, then upper-cased). The
// decimal form leaves the switch and prints the signed value.
QString AddressText(int32_t address, AddressForm form) {
    const auto bits = static_cast<uint32_t>(address);
    switch (form) {
    case AddressForm::PrefixedHex:
        return QStringLiteral("0x") + QString::number(bits, 16);
    case AddressForm::PaddedHex:
        return QStringLiteral("%1").arg(bits, 4, 16, QLatin1Char('0')).toUpper();
    case AddressForm::Decimal:
        break;
    }
    return QString::number(address);
}

// List items are indexed by slave minus FirstSlave, so slave 5 with FirstSlave 1 selects item 4.
// Slave 0 is skipped only when the list starts above 0.
void RegisterEditorControls::FillFrom(const RegisterDefinition& reg,
                                      const RegisterFillOptions& options) {
    // Slave 0 has no item in a list starting at 1: the list keeps its choice.
    if (reg.Slave != 0 || options.FirstSlave == 0)
        ComboBox_SlaveAddr->setCurrentIndex(
            ItemIndexOf(reg.Slave - options.FirstSlave, ComboBox_SlaveAddr));
    Edit_RegAddr->setText(AddressText(reg.Address, options.Address));
    // A kind that is neither Holding nor Input leaves the kind list on its current item.
    if (reg.RegType == static_cast<uint8_t>(RegisterKind::Holding))
        ComboBox_RegType->setCurrentIndex(0);
    else if (reg.RegType == static_cast<uint8_t>(RegisterKind::Input))
        ComboBox_RegType->setCurrentIndex(1);
    ComboBox_ValType->setCurrentIndex(ItemIndexOf(reg.ValType, ComboBox_ValType));
    ComboBox_ByteOrder->setCurrentIndex(ItemIndexOf(reg.ByteOrder, ComboBox_ByteOrder));
    ComboBox_RegOrder->setCurrentIndex(ItemIndexOf(reg.RegsOrder, ComboBox_RegOrder));
    ComboBox_RegDispDecp->setCurrentIndex(ItemIndexOf(reg.Decp, ComboBox_RegDispDecp));
    Edit_RegTimeout->setText(QString::number(reg.Timeout));
    Edit_RegDispName->setText(WithoutTrailingBlanks(QString::fromStdString(reg.Name)));
    Edit_RegDispUnit->setText(WithoutTrailingBlanks(QString::fromStdString(reg.Unit)));
    // Only the value 1 turns scaling on. The switch is set before the factor fields are enabled,
    // so their state follows the stored flag.
    CheckBox_Scaling->setChecked(reg.ScalingEnable == 1);
    EnableScalingFields(CheckBox_Scaling->isChecked());
    // Factor and offsets are written with the register's own decimal places and the editor's
    // separator, the same Decp that picks the decimal-places item above.
    const auto number = [&](float value) {
        return QString::fromStdString(
            FormatNumber(static_cast<double>(value), reg.Decp, options.DecimalSeparator));
    };
    Edit_RegMathCoef->setText(number(reg.Coef));
    Edit_RegMathOffs1->setText(number(reg.OffsetA));
    Edit_RegMathOffs2->setText(number(reg.OffsetB));
}

// The slave comes from the item index plus firstSlave, so item 4 with firstSlave 1 gives slave 5.
// The value type is passed both as its index and as its shown text.
RegisterFieldInput RegisterEditorControls::FieldInput(int firstSlave) const {
    RegisterFieldInput in;
    in.AddressText = Edit_RegAddr->text();
    in.TimeoutText = Edit_RegTimeout->text();
    in.Slave = ComboBox_SlaveAddr->currentIndex() + firstSlave;
    in.ValTypeIndex = ComboBox_ValType->currentIndex();
    in.ValTypeText = ComboBox_ValType->currentText();
    in.RegTypeIndex = ComboBox_RegType->currentIndex();
    in.ByteOrderIndex = ComboBox_ByteOrder->currentIndex();
    in.RegsOrderIndex = ComboBox_RegOrder->currentIndex();
    in.Name = Edit_RegDispName->text();
    in.Unit = Edit_RegDispUnit->text();
    in.DecpIndex = ComboBox_RegDispDecp->currentIndex();
    in.Scaling = CheckBox_Scaling->isChecked();
    return in;
}

FieldRefusal RegisterEditorControls::StoreCheckedFields(const RegisterFieldInput& in,
                                                        RegisterDefinition& target,
                                                        char decimalSeparator, Language language) {
    // The register fields are written into `target` first. The refusal then decides which of the
    // three checked fields are coloured.
    const FieldRefusal refusal = StoreRegisterFields(in, target);
    ColourCheckedFields(refusal, {Edit_RegAddr, Edit_RegTimeout, Edit_RegDispName});
    // A factor or offset that is empty or no number keeps its old value; the
    // register is still stored.
    if (refusal == FieldRefusal::None)
        ReadScalingFields(Edit_RegMathCoef, Edit_RegMathOffs1, Edit_RegMathOffs2, target,
                          decimalSeparator, language);
    return refusal;
}

void RegisterEditorControls::EnableScalingFields(bool enable) {
    for (QLineEdit* field : {Edit_RegMathCoef, Edit_RegMathOffs1, Edit_RegMathOffs2})
        field->setEnabled(enable);
}
