// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's file dialogs, made from what their seams are given.

#include "files/recent_folders.h"

class QWidget;

// Shows the dialog `request` describes, modal over `parent`; the chosen
// path, empty when cancelled.
QString RunFileDialog(QWidget* parent, const FileDialogRequest& request);
