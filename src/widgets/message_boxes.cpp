// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/message_boxes.h"

#include "app/quit_signals.h"

#include <QMessageBox>

#include <cstdio>

namespace {

// While the program ends on a signal nobody may be there to answer a box:
// what it would say goes to the standard error (a terminal, the journal).
bool TellOnStandardError(const QString& caption, const QString& text) {
    if (!QuitRequested()) return false;
    std::fprintf(stderr, "telmaro: %s: %s\n", caption.toUtf8().constData(),
                 text.toUtf8().constData());
    return true;
}

void ShowBox(QMessageBox::Icon icon, const char* name, QWidget* parent, const QString& caption,
             const QString& text) {
    if (TellOnStandardError(caption, text)) return;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent ? parent->window() : nullptr);
    box.setObjectName(name);
    box.exec();
}

} // namespace

void ShowWarningBox(QWidget* parent, const QString& caption, const QString& text) {
    ShowBox(QMessageBox::Warning, "WarningBox", parent, caption, text);
}

void ShowErrorBox(QWidget* parent, const QString& caption, const QString& text) {
    ShowBox(QMessageBox::Critical, "ErrorBox", parent, caption, text);
}

bool ConfirmWarning(QWidget* parent, const char* name, const QString& caption,
                    const QString& text) {
    if (QuitRequested()) return false; // as Cancel: nothing is done on the way out
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                    parent ? parent->window() : nullptr);
    box.setObjectName(name);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}
