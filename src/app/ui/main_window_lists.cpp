// TFMain: warnings and errors shown to the user, captioned in the active language.
#include "app/ui/main_window.h"

#include <QMessageBox>

void TFMain::WarnUser(const QString& text) {
    QMessageBox box(QMessageBox::Warning, Messages.Text(MainMessages::IDS_37), text,
                    QMessageBox::Ok, this);
    box.setObjectName("WarningBox");
    box.exec();
}

void TFMain::ShowError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, Messages.Text(MainMessages::ErrorCaption), text,
                    QMessageBox::Ok, this);
    box.setObjectName("ErrorBox");
    box.exec();
}
