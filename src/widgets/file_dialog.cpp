// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/file_dialog.h"

#include <QFileDialog>

QString RunFileDialog(QWidget* parent, const FileDialogRequest& request) {
    QFileDialog dialog(parent, request.Title, request.StartFolder, request.Filter);
    dialog.setObjectName(request.Name);
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save dialog accepts names that do not yet exist; an open dialog requires an existing file.
    dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.DefaultSuffix);
    // The option is the inverse of the request's flag.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.AskBeforeOverwrite);
    dialog.setSizeGripEnabled(request.Sizable);
    if (!request.ProposedFile.isEmpty()) dialog.selectFile(request.ProposedFile);
    // A cancel, or an accept with nothing selected, returns an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}
