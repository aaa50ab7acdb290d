// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quit_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] written by the handler, [1] read by the event loop.
int wakePipe[2] = {-1, -1};
std::atomic<bool> quitRequested{false};

void OnQuitSignal(int) {
    // Only async-signal-safe work here; errno belongs to the interrupted code.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakePipe[0], &byte, 1);
    errno = saved;
}

} // namespace

void CatchQuitSignals() {
    if (wakePipe[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wakePipe) != 0)
        return; // without the pair a signal ends the program as before
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

void QuitOnSignals(QObject* owner) {
    CatchQuitSignals();
    if (wakePipe[1] < 0) return;
    auto* notifier = new QSocketNotifier(wakePipe[1], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [] {
        char bytes[16];
        [[maybe_unused]] const ssize_t n = ::read(wakePipe[1], bytes, sizeof bytes);
        if (quitRequested.exchange(true)) return; // already ending
        // Leaves every event loop of this thread, a modal box's too; until
        // the application's loop runs again, a new one returns at once.
        QCoreApplication::exit(0);
    });
}

bool QuitRequested() {
    return quitRequested.load();
}
