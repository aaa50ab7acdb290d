#pragma once
// How the register editors tell the user about a field: its colour (normal,
// refused, clamped) and a warning box with one OK button.

#include "registers/register_fields.h"

#include <QColor>
#include <QString>

class QLineEdit;
class QWidget;

// A refused field: light red (red 253, green 124, blue 102).
QColor RefusedFieldColour();
// A number clamped to its range: orange (red 255, green 165, blue 0).
QColor ClampedFieldColour();
// The normal background of an edit field.
QColor NormalFieldColour();

// The normal colour restores the style's background of each state (disabled
// fields greyed); any other colour is shown in every state.
void SetFieldColour(QLineEdit* field, const QColor& colour);
QColor FieldColour(const QLineEdit* field);

// A modal warning box over `parent`'s window; returns when the user closed it.
void ShowWarningBox(QWidget* parent, const QString& caption, const QString& text);

// The edit fields that the register checks colour.
struct CheckedRegisterEdits {
    QLineEdit* Address;
    QLineEdit* Timeout;
    QLineEdit* Name;
};

// Colours the fields as the checks that ran before `refusal` leave them: each
// field that was checked turns back to normal, the refused one light red (a
// time-out above the maximum colours nothing). The name turns back to normal
// only when it passed its checks.
void ColourCheckedFields(FieldRefusal refusal, const CheckedRegisterEdits& edits);
