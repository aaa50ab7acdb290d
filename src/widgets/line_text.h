// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a read-only line edit only when its text changes, so an unchanged
// tick costs nothing and does not move the view.

class QLineEdit;
class QString;

// A text wider than its field shows its start, like a label: the leading
// digits of a value matter more than the end of its unit.
void ShowTextFromStart(QLineEdit* field, const QString& text);
// A text wider than its field shows its end, where a line edit puts its cursor.
void ShowText(QLineEdit* field, const QString& text);
