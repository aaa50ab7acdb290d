// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/ui/alarm_limit_fields.h"

#include "registers/alarm_limit_text.h"
#include "registers/ui/editor_controls.h"
#include "widgets/field_colours.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Field i shows entry i of LimitValues and feeds entry i of LimitsFromValues, so this order must
// match theirs.
constexpr std::array<const char*, 5> AlarmFieldNames = {"Edit_AlarmLowLow", "Edit_AlarmLow",
                                                   "Edit_AlarmHigh", "Edit_AlarmHighHigh",
                                                   "Edit_AlarmHysteresis"};
constexpr std::array<const char*, 5> AlarmLabelNames = {"Label_AlarmLowLow", "Label_AlarmLow",
                                                   "Label_AlarmHigh", "Label_AlarmHighHigh",
                                                   "Label_AlarmHysteresis"};

} // namespace

void AlarmLimitFields::Build(QWidget* parent) {
    Group = new QGroupBox(parent);
    Group->setObjectName("GroupBox_Alarms");
    auto* grid = new QGridLayout(Group);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(2);
    // The four limits in one row, low to high; the hysteresis below: the
    // editor panel has little height to spare.
    for (size_t i = 0; i < Fields.size(); ++i) {
        Fields[i] = MakeEditField(AlarmFieldNames[i], QString(), Group);
        // Limits 0..3 put their labels in columns 0, 2, 4, 6 of row 0 and their fields one column
        // to the right; the hysteresis uses row 1, with its label in column 0 and its field
        // spanning columns 1 to 3.
        const int row = i < 4 ? 0 : 1;
        const int column = i < 4 ? 2 * static_cast<int>(i) : 0;
        grid->addWidget(MakeFieldLabel(AlarmLabelNames[i], Group), row, column);
        grid->addWidget(Fields[i], row, column + 1, 1, i < 4 ? 1 : 3);
    }
}

void AlarmLimitFields::FillFrom(const AlarmLimits& limits, char separator) {
    const auto values = LimitValues(limits);
    for (size_t i = 0; i < Fields.size(); ++i) {
        // An empty optional leaves the field blank; resetting the colour removes the mark of an
        // earlier refused read.
        Fields[i]->setText(values[i] ? LimitText(*values[i], separator) : QString());
        SetFieldColour(Fields[i], NormalFieldColour());
    }
}

bool AlarmLimitFields::Read(AlarmLimits& target, int& messageKey) const {
    std::array<std::optional<double>, 5> values;
    // All colours are reset first, so fields marked by a previous read do not stay marked.
    for (size_t i = 0; i < Fields.size(); ++i) SetFieldColour(Fields[i], NormalFieldColour());
    for (size_t i = 0; i < Fields.size(); ++i) {
        // Stops at the first field that does not parse, marking only that field and leaving
        // `target` as it was.
        if (!ParseLimitText(Fields[i]->text(), values[i])) {
            SetFieldColour(Fields[i], RefusedFieldColour());
            messageKey = RegisterDialogMessages::AlarmLimitNotNumber;
            return false;
        }
    }
    const AlarmLimits limits = LimitsFromValues(values);
    switch (CheckLimits(limits)) {
    case LimitsRefusal::Unordered:
        // Only the limit fields that hold a value are marked; the hysteresis field is left alone.
        for (size_t i = 0; i < 4; ++i)
            if (values[i]) SetFieldColour(Fields[i], RefusedFieldColour());
        messageKey = RegisterDialogMessages::AlarmLimitsUnordered;
        return false;
    case LimitsRefusal::NegativeHysteresis:
        SetFieldColour(Fields[4], RefusedFieldColour());
        messageKey = RegisterDialogMessages::AlarmHysteresisNegative;
        return false;
    case LimitsRefusal::None:
        break;
    }
    // `target` is written only when every check has passed.
    target = limits;
    return true;
}

void AlarmLimitFields::SetEnabled(bool enabled) {
    // The same setting applies to all five fields, the hysteresis included.
    for (QLineEdit* field : Fields) field->setEnabled(enabled);
}
