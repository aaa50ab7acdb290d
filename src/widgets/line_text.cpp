// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/line_text.h"

#include <QLineEdit>

void ShowTextFromStart(QLineEdit* field, const QString& text) {
    if (field->text() == text) return;
    field->setText(text);
    // setText leaves the cursor at the end; moving it to 0 scrolls the view back to the text's
    // start.
    field->setCursorPosition(0);
}

void ShowText(QLineEdit* field, const QString& text) {
    if (field->text() != text) field->setText(text);
}
