// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/field_colours.h"

#include <QApplication>
#include <QLineEdit>

QColor RefusedFieldColour() {
    return QColor(253, 124, 102);
}

QColor ClampedFieldColour() {
    return QColor(255, 165, 0);
}

QColor NormalFieldColour() {
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

QColor InactiveBorderColour() {
    return QApplication::palette().color(QPalette::Inactive, QPalette::Window);
}

void SetFieldColour(QLineEdit* field, const QColor& colour) {
    QPalette pal = field->palette();
    if (colour == NormalFieldColour()) {
        // Back to the style's own background in every state, so a disabled
        // field looks disabled again instead of white.
        const QPalette normal = QApplication::palette(field);
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(group, QPalette::Base, normal.color(group, QPalette::Base));
    } else {
        // Disabled too: a refused or clamped field keeps its colour while
        // editing is off.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(group, QPalette::Base, colour);
    }
    field->setPalette(pal);
}

QColor FieldColour(const QLineEdit* field) {
    return field->palette().color(QPalette::Active, QPalette::Base);
}

void SetStatusFieldColour(QLineEdit* field, const QColor& colour) {
    if (field->palette().color(QPalette::Base) == colour) return;
    QPalette pal = field->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, colour);
    field->setPalette(pal);
}
