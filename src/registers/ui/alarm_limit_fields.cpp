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
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    // LL and L on the left, H and HH on the right, the hysteresis below.
    constexpr int rows[5] = {1, 0, 0, 1, 2};
    constexpr int columns[5] = {0, 0, 2, 2, 0};
    for (size_t i = 0; i < Fields.size(); ++i) {
        Fields[i] = MakeEditField(AlarmFieldNames[i], QString(), Group);
        Fields[i]->setMaximumWidth(80);
        grid->addWidget(MakeFieldLabel(AlarmLabelNames[i], Group), rows[i], columns[i]);
        grid->addWidget(Fields[i], rows[i], columns[i] + 1);
    }
}

void AlarmLimitFields::FillFrom(const AlarmLimits& limits, char separator) {
    const auto values = LimitValues(limits);
    for (size_t i = 0; i < Fields.size(); ++i) {
        Fields[i]->setText(values[i] ? LimitText(*values[i], separator) : QString());
        SetFieldColour(Fields[i], NormalFieldColour());
    }
}

bool AlarmLimitFields::Read(AlarmLimits& target, int& messageKey) const {
    std::array<std::optional<double>, 5> values;
    for (size_t i = 0; i < Fields.size(); ++i) SetFieldColour(Fields[i], NormalFieldColour());
    for (size_t i = 0; i < Fields.size(); ++i) {
        if (!ParseLimitText(Fields[i]->text(), values[i])) {
            SetFieldColour(Fields[i], RefusedFieldColour());
            messageKey = RegisterDialogMessages::AlarmLimitNotNumber;
            return false;
        }
    }
    const AlarmLimits limits = LimitsFromValues(values);
    switch (CheckLimits(limits)) {
    case LimitsRefusal::Unordered:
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
    target = limits;
    return true;
}

void AlarmLimitFields::SetEnabled(bool enabled) {
    for (QLineEdit* field : Fields) field->setEnabled(enabled);
}
