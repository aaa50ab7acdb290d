// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/telmaro_application.h"

#include <QMessageBox>

// A modal critical box titled with the application name, over the active window; it returns once
// the box is closed.
void ShowEscapedError(const QString& what) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), what, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName("EscapedErrorBox");
    box.exec();
}
