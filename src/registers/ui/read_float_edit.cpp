// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/ui/read_float_edit.h"

#include "registers/register_fields.h"
#include "widgets/field_colours.h"
#include "widgets/message_boxes.h"

#include <QLineEdit>

#include <initializer_list>
#include <utility>

bool ReadFloatEdit(QLineEdit* field, float& target, uint8_t decimals, float maximum, float minimum,
                   char separator, Language language) {
    using Result = ScalingFieldReading::Result;
    const ScalingFieldReading reading =
        ReadScalingText(field->text(), decimals, maximum, minimum, separator);
    // An empty field returns before any recolouring, so it keeps whatever colour it had. Every
    // other case first resets the colour, which clears an earlier red or orange.
    if (reading.What == Result::Empty) return false;
    SetFieldColour(field, NormalFieldColour());
    if (reading.What == Result::NotNumber) {
        SetFieldColour(field, RefusedFieldColour());
        // The table is built for this warning alone, and both texts are taken in `language`.
        const MessageTable texts(RegisterDialogMessages::Entries());
        ShowWarningBox(field, texts.Text(RegisterDialogMessages::ParameterErrorCaption, language),
                       texts.Text(RegisterDialogMessages::InvalidCharacter, language));
        return false;
    }
    // A clamped value is still stored and written back; only the colour differs from an in-range
    // value.
    if (reading.What == Result::Clamped) SetFieldColour(field, ClampedFieldColour());
    field->setText(reading.Text);
    target = reading.Value;
    return true;
}

void ReadScalingFields(QLineEdit* coef, QLineEdit* offsetA, QLineEdit* offsetB,
                       RegisterDefinition& reg, char separator, Language language) {
    // All three fields are read whatever happens to the others. reg.Decp gives the decimals, so it
    // must already hold the register's value before this call.
    for (auto [field, target] : {std::pair{coef, &reg.Coef}, std::pair{offsetA, &reg.OffsetA},
                                 std::pair{offsetB, &reg.OffsetB}})
        ReadFloatEdit(field, *target, reg.Decp, MaxScalingValue, MinScalingValue, separator,
                      language);
}
