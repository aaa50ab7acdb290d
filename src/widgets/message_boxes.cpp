#include "widgets/message_boxes.h"

#include <QMessageBox>

namespace {

void ShowBox(QMessageBox::Icon icon, const char* name, QWidget* parent, const QString& caption,
             const QString& text) {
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
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                    parent ? parent->window() : nullptr);
    box.setObjectName(name);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}
