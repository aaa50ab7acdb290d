// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings of writing from the program in both register editors: the
// switch "Zapis dozwolony" and the optional limits, in the register's units.

#include "registers/register_definition.h"

class QCheckBox;
class QFormLayout;
class QLineEdit;
class QWidget;

struct WriteSettingsControls {
    QCheckBox* CheckBox_WriteAllowed = nullptr;
    QLineEdit* Edit_WriteMin = nullptr;
    QLineEdit* Edit_WriteMax = nullptr;

    // Makes the controls and adds their rows to `form`.
    void Build(QFormLayout* form, QWidget* parent);
    void FillFrom(const RegisterDefinition& reg, char decimalSeparator);
    // Stores the switch and the limits into `target`; an empty limit is none.
    // A limit that is no number, or a lower limit above the upper one (which
    // would refuse every value), is coloured and refused: false with the key
    // of the register dialog's message saying why, and nothing stored.
    bool Store(RegisterDefinition& target, int& messageKey) const;
    void Clear();
    void SetEnabled(bool enabled);
};
