// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, a service stop, `kill`, Ctrl+C in the
// terminal that started the program) end the program as closing its window
// does, whatever dialog is open: the settings are written by the same rules.
//
// The handler only wakes the event loop. There, the first signal marks the
// program as ending and leaves every event loop of the GUI thread: the
// application's and those of the modal boxes and dialogs open on it, nested
// or not. A box or dialog opened after that returns at once as if cancelled,
// so the code under them runs to its end without waiting for the user, and
// control comes back to main(), which then closes the window once. Further
// signals change nothing.

#include <QObject>

// Installs the handlers (once per process). Called early at start-up: a
// signal that comes before the event loop runs is kept for it, not lost.
void CatchQuitSignals();

// Acts on the signals caught from the event loops of `owner`'s thread (the
// notifier is a child of `owner`). Catches them if not yet done.
void QuitOnSignals(QObject* owner);

// True once a quit signal was acted on: the program is ending.
bool QuitRequested();
