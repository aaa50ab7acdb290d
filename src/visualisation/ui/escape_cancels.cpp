// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/ui/escape_cancels.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

// Here the filter watches only the dialog's own Show and Hide events; the application-wide filter
// is added only while the dialog is visible.
EscapeCancels::EscapeCancels(QDialog* dialog) : QObject(dialog), dialog_(dialog) {
    dialog->installEventFilter(this);
}

void EscapeCancels::Filter(bool on) {
    // The flag keeps the application filter in step with repeated Show and Hide events, so the
    // filter is installed once and removed only when it is present.
    if (on == filtering_) return;
    filtering_ = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

// The dialog itself, its controls and the lists that pop up from them; not a
// window of its own that it opened.
bool EscapeCancels::IsWithinDialog(QObject* receiver) const {
    // The walk goes up through parents. A popup window, such as a combo box's list, is passed
    // through; any other window met on the way means the key belongs to that window.
    for (QWidget* w = qobject_cast<QWidget*>(receiver); w; w = w->parentWidget()) {
        if (w == dialog_) return true;
        if (w->isWindow() && w->windowType() != Qt::Popup) return false;
    }
    return false;
}

bool EscapeCancels::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dialog_) {
        if (event->type() == QEvent::Show) Filter(true);
        if (event->type() == QEvent::Hide) Filter(false);
        // Returning false lets the dialog handle its own Show and Hide as usual.
        return false;
    }
    if (event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape || !IsWithinDialog(watched))
        return false;
    // Any open list is closed first, so none stays on screen after the dialog has been rejected.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    dialog_->reject();
    // Returning true consumes the key, so the control that had it does not also act on it.
    return true;
}
