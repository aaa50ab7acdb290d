// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours edit and status fields tell a state with: refused, clamped,
// normal, and the inactive look of the status fields while not connected.

#include <QColor>

class QLineEdit;

// A refused field: light red (red 253, green 124, blue 102).
QColor RefusedFieldColour();
// A number clamped to its range: orange (red 255, green 165, blue 0).
QColor ClampedFieldColour();
// The normal background of an edit field.
QColor NormalFieldColour();
// The system's inactive-border colour: the status fields' colour while not connected.
QColor InactiveBorderColour();

// The normal colour restores the style's background of each state (disabled
// fields greyed); any other colour is shown in every state.
void SetFieldColour(QLineEdit* field, const QColor& colour);
QColor FieldColour(const QLineEdit* field);

// A status field's background in every state, normal colour or not; a field
// already in that colour is left alone.
void SetStatusFieldColour(QLineEdit* field, const QColor& colour);
