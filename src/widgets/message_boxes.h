// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Modal message boxes with one OK button, over a parent's window.

class QString;
class QWidget;

// A warning box ("WarningBox"); returns when the user closed it.
void ShowWarningBox(QWidget* parent, const QString& caption, const QString& text);
// An error box ("ErrorBox"); returns when the user closed it.
void ShowErrorBox(QWidget* parent, const QString& caption, const QString& text);
// A warning box with OK and Cancel ("Uwaga" boxes before deleting something);
// Escape and closing the box count as Cancel. True for OK.
bool ConfirmWarning(QWidget* parent, const char* name, const QString& caption,
                    const QString& text);
