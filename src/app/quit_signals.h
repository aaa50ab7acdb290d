#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in the terminal that
// started the program) end the program as closing its window does, so the
// settings are written: the signal only wakes the event loop, which then
// calls `close` on the GUI thread.

#include <QObject>

#include <functional>

// Installs the handlers once per process; `close` runs on each signal. The
// notifier lives as a child of `owner`.
void CloseOnQuitSignals(QObject* owner, std::function<void()> close);
