// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/ui/write_settings_controls.h"

#include "numbers/number_format.h"
#include "numbers/number_parse.h"
#include "registers/ui/editor_controls.h"
#include "texts/message_table.h"
#include "widgets/field_colours.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>

#include <cmath>

namespace {

// Empty: no limit. Either decimal separator is taken.
bool ReadLimit(QLineEdit* field, std::optional<double>& out) {
    // Blanks around the number are dropped, so " 12 " reads as 12, and a field of blanks only
    // counts as empty, which means no limit.
    QString text = field->text().trimmed();
    // Only '.' is handed to ParseDouble, so a comma is turned into a point first: "2,5" and "2.5"
    // both give 2.5.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    double value = 0.0;
    // A text that parses but is not finite (NaN or infinity) is refused like one that does not
    // parse.
    const bool ok =
        text.isEmpty() || (ParseDouble(QStringView(text), value, '.') && std::isfinite(value));
    // The colour is set on every read, so a field that was refused and has since been corrected
    // goes back to normal.
    SetFieldColour(field, ok ? NormalFieldColour() : RefusedFieldColour());
    // On a refusal `out` is left untouched; Store starts both limits as nullopt.
    if (ok) out = text.isEmpty() ? std::nullopt : std::optional<double>(value);
    return ok;
}

} // namespace

// Must run before any other member, since they all use these pointers without checking them. The
// object names are what a window's text table matches controls by.
void WriteSettingsControls::Build(QFormLayout* form, QWidget* parent) {
    CheckBox_WriteAllowed = new QCheckBox(parent);
    CheckBox_WriteAllowed->setObjectName("CheckBox_WriteAllowed");
    Edit_WriteMin = MakeEditField("Edit_WriteMin", QString(), parent);
    Edit_WriteMax = MakeEditField("Edit_WriteMax", QString(), parent);
    form->addRow(CheckBox_WriteAllowed);
    form->addRow(MakeFieldLabel("Label_WriteMin", parent), Edit_WriteMin);
    form->addRow(MakeFieldLabel("Label_WriteMax", parent), Edit_WriteMax);
}

void WriteSettingsControls::FillFrom(const RegisterDefinition& reg, char decimalSeparator) {
    CheckBox_WriteAllowed->setChecked(reg.WriteAllowed);
    const auto show = [&](QLineEdit* field, const std::optional<double>& limit) {
        // Keeps setText from emitting textChanged, so listeners do not take the filled text for an
        // edit by the user.
        const QSignalBlocker noChange(field);
        // Every digit it has: a limit read back from the field must not move.
        QString text =
            limit ? QString::number(*limit, 'g', QLocale::FloatingPointShortest) : QString();
        // A separator of 0 means the program's default one.
        const char separator = decimalSeparator ? decimalSeparator : DefaultDecimalSeparator();
        // QString::number always writes '.', so it is swapped for the separator shown: 2.5 with
        // ',' shows "2,5", which ReadLimit turns back into 2.5.
        text.replace(QLatin1Char('.'), QLatin1Char(separator));
        field->setText(text);
        // A colour left from an earlier refusal is reset along with the text.
        SetFieldColour(field, NormalFieldColour());
    };
    show(Edit_WriteMin, reg.WriteMin);
    show(Edit_WriteMax, reg.WriteMax);
}

bool WriteSettingsControls::Store(RegisterDefinition& target, int& messageKey) const {
    std::optional<double> lower;
    std::optional<double> upper;
    // Both fields are read before either result is tested, so each bad field gets coloured, not
    // only the first.
    const bool lowerOk = ReadLimit(Edit_WriteMin, lower);
    const bool upperOk = ReadLimit(Edit_WriteMax, upper);
    if (!lowerOk || !upperOk) {
        messageKey = RegisterDialogMessages::IDS_5;
        return false;
    }
    // Equal limits pass (5 and 5 allow only 5); the order is checked only when both are set.
    if (lower && upper && *lower > *upper) {
        for (QLineEdit* field : {Edit_WriteMin, Edit_WriteMax})
            SetFieldColour(field, RefusedFieldColour());
        messageKey = RegisterDialogMessages::WriteLimitsInverted;
        return false;
    }
    // Nothing in `target` changes until every check above has passed.
    target.WriteAllowed = CheckBox_WriteAllowed->isChecked();
    target.WriteMin = lower;
    target.WriteMax = upper;
    return true;
}

void WriteSettingsControls::Clear() {
    // Blocked like the fields, so clearing is not taken for a user's change.
    const QSignalBlocker noChange(CheckBox_WriteAllowed);
    CheckBox_WriteAllowed->setChecked(false);
    for (QLineEdit* field : {Edit_WriteMin, Edit_WriteMax}) {
        const QSignalBlocker noText(field);
        field->clear();
        SetFieldColour(field, NormalFieldColour());
    }
}

void WriteSettingsControls::SetEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox_WriteAllowed, Edit_WriteMin,
                                                      Edit_WriteMax})
        w->setEnabled(enabled);
}
