// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Escape cancels a dialog wherever the focus is within it: in an edit box, on
// a button, in a combo box and in a combo box's open list. While the dialog is
// shown an application-wide filter takes the key before any control can use it
// (a combo box's list would otherwise only close). A window the dialog opens
// on top of itself (a colour dialog, a message box) keeps its own Escape.

#include <QObject>

class QDialog;

class EscapeCancels : public QObject {
public:
    explicit EscapeCancels(QDialog* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsWithinDialog(QObject* receiver) const;
    void Filter(bool on);

    QDialog* dialog_;
    bool filtering_ = false;
};
