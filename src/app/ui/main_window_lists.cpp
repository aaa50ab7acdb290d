// TFMain: warnings shown to the user.
#include "app/ui/main_window.h"

#include <QMessageBox>

void TFMain::WarnUser(const QString& text) {
    QMessageBox box(QMessageBox::Warning, Messages.Text(MainMessages::IDS_37), text,
                    QMessageBox::Ok, this);
    box.setObjectName("WarningBox");
    box.exec();
}
