// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding the main window's controls as a user of the window finds them: by
// their names. A control that is not there fails the test that asked for it.

#include "app/core_session.h"
#include "app/ui/main_window.h"

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

// The child of `root` named `name` of type T; throws (so the test fails and
// names it) when there is none.
template <class T = QWidget> T* Control(const QObject& root, const QString& name) {
    T* found = root.findChild<T*>(name);
    if (!found && root.objectName() == name) found = qobject_cast<T*>(const_cast<QObject*>(&root));
    if (!found) throw std::logic_error("no control named " + name.toStdString());
    return found;
}

// The one child of type T (a page, the editor panel); throws when there is none.
template <class T> T& Part(const QObject& root) {
    T* found = root.findChild<T*>();
    if (!found) throw std::logic_error("no such part of the window");
    return *found;
}

// Controls numbered from 1 in their names: Edit_Disp1 .. 16, CB_SaveR1 .. 36, ...
template <class T = QWidget> T* Numbered(const QObject& root, const char* prefix, size_t index) {
    return Control<T>(root, QString::fromLatin1(prefix) + QString::number(index + 1));
}

// A main window on a session of its own, without a configuration file.
struct WindowOnSession {
    CoreSession session;
    TFMain w{session};
};
