#include "registers/ui/read_float_edit.h"

#include "registers/register_fields.h"
#include "widgets/field_colours.h"
#include "widgets/message_boxes.h"

#include <QLineEdit>

bool ReadFloatEdit(QLineEdit* field, float& target, uint8_t decimals, float maximum, float minimum,
                   char separator) {
    using Result = ScalingFieldReading::Result;
    const ScalingFieldReading reading =
        ReadScalingText(field->text(), decimals, maximum, minimum, separator);
    if (reading.What == Result::Empty) return false;
    SetFieldColour(field, NormalFieldColour());
    if (reading.What == Result::NotNumber) {
        SetFieldColour(field, RefusedFieldColour());
        ShowWarningBox(field, QStringLiteral("Błąd parametru"), QStringLiteral("Niepoprawny znak"));
        return false;
    }
    if (reading.What == Result::Clamped) SetFieldColour(field, ClampedFieldColour());
    field->setText(reading.Text);
    target = reading.Value;
    return true;
}

void ReadScalingFields(QLineEdit* coef, QLineEdit* offsetA, QLineEdit* offsetB,
                       RegisterDefinition& reg, char separator) {
    ReadFloatEdit(coef, reg.Coef, reg.Decp, MaxScalingValue, MinScalingValue, separator);
    ReadFloatEdit(offsetA, reg.OffsetA, reg.Decp, MaxScalingValue, MinScalingValue, separator);
    ReadFloatEdit(offsetB, reg.OffsetB, reg.Decp, MaxScalingValue, MinScalingValue, separator);
}
