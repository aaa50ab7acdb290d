#include "registers/ui/field_feedback.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>

QColor RefusedFieldColour() {
    return QColor(253, 124, 102);
}

QColor ClampedFieldColour() {
    return QColor(255, 165, 0);
}

QColor NormalFieldColour() {
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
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

void ShowWarningBox(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok,
                    parent ? parent->window() : nullptr);
    box.setObjectName("WarningBox");
    box.exec();
}

void ColourCheckedFields(FieldRefusal refusal, const CheckedRegisterEdits& edits) {
    const auto colour = [](QLineEdit* field, bool refused) {
        SetFieldColour(field, refused ? RefusedFieldColour() : NormalFieldColour());
    };
    colour(edits.Address, refusal == FieldRefusal::AddressNotNumber);
    if (refusal == FieldRefusal::AddressNotNumber) return;
    colour(edits.Timeout, refusal == FieldRefusal::TimeoutNotNumber);
    if (refusal == FieldRefusal::NameTooLong || refusal == FieldRefusal::NameEmpty)
        colour(edits.Name, true);
    else if (refusal == FieldRefusal::None)
        colour(edits.Name, false);
}
