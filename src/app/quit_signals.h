#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in the terminal that
// started the program) end the program as closing its window does, so the
// settings are written: the signal only wakes the event loop, which then
// calls `close` on the GUI thread.

#include <QObject>

#include <functional>

// Installs the handlers (once per process). Called early at start-up: a
// signal that comes before the event loop runs is kept for it, not lost.
void CatchQuitSignals();

// Runs `close` for each signal caught, from the event loop of `owner`'s
// thread (the notifier is a child of `owner`). Catches them if not yet done.
void CloseOnQuitSignals(QObject* owner, std::function<void()> close);
