// TFMain: the register list's master copy and the rebuild that follows every
// change of it.
#include "app/ui/main_window.h"

#include <QMessageBox>

namespace {

QStringList AllLines(const RegisterList& list) {
    QStringList lines;
    lines.reserve(list.LineCount());
    for (int k = 0; k < list.RegisterCount(); ++k)
        for (const QString& line : list.Group(k))
            lines << line;
    return lines;
}

} // namespace

RebuildResult TFMain::RebuildFromList(bool reportError) {
    const RebuildResult result = RebuildRegisterTable(RegisterLines, Table);
    ShowRegisterLines(AllLines(RegisterLines));
    if (reportError && result.Error) WarnUser(result.Error->Message());
    return result;
}

void TFMain::WarnUser(const QString& text) {
    QMessageBox box(QMessageBox::Warning, Messages.Text(MainMessages::IDS_37), text,
                    QMessageBox::Ok, this);
    box.setObjectName("WarningBox");
    box.exec();
}
