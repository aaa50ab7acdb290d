// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/main_timer.h"

#include <algorithm>
#include <ctime>
#include <pthread.h>
#include <sys/prctl.h>

// The worker starts at once but sleeps until the first enable; thread_ is declared last, so every
// member it reads is built before it starts.
MainTimer::MainTimer(Handler handler, std::chrono::microseconds interval)
    : handler_(std::move(handler)), interval_(interval), thread_([this] { Run(); }) {}

MainTimer::~MainTimer() {
    // Disabling first waits for a running call to finish, so the handler never runs while the
    // object is torn down.
    SetEnabled(false);
    {
        std::lock_guard guard(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool MainTimer::Enabled() const {
    std::lock_guard guard(mutex_);
    return enabled_;
}

void MainTimer::SetEnabled(bool on) {
    std::unique_lock lock(mutex_);
    enabled_ = on;
    if (on) {
        // kick_ cuts short the sleep after the last call, so an enable takes effect at once, not
        // after a long sleep the handler asked for.
        kick_ = true;
        lock.unlock();
        changed_.notify_all();
        return;
    }
    // From inside the handler there is nothing to wait for.
    if (!inCall_ || std::this_thread::get_id() == thread_.get_id())
        return;
    // The hook runs without the lock, so it can cut a blocking read short while the handler is
    // inside it.
    lock.unlock();
    if (interrupt_)
        interrupt_(true);
    lock.lock();
    changed_.wait(lock, [this] { return !inCall_; });
    lock.unlock();
    if (interrupt_)
        interrupt_(false);
}

void MainTimer::Run() {
    // A finer timer slack keeps the 1 ms sleep and the bus gaps close to asked.
    prctl(PR_SET_TIMERSLACK, 10'000UL, 0, 0, 0);
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return quit_ || enabled_; });
        if (quit_)
            return;
        inCall_ = true;
        kick_ = false;
        lock.unlock();
        const std::chrono::microseconds asked = handler_();
        lock.lock();
        inCall_ = false;
        changed_.notify_all();
        // Example: a handler returning 0 sleeps 1 ms; one returning 50 ms sleeps 50 ms unless an
        // enable or quit wakes it.
        changed_.wait_for(lock, std::max(asked, interval_), [this] { return quit_ || kick_; });
    }
}

std::chrono::nanoseconds MainTimer::ThreadCpuTime() const {
    clockid_t id{};
    timespec ts{};
    // A failed lookup gives zero; const_cast only because native_handle() is not const.
    if (pthread_getcpuclockid(const_cast<std::thread&>(thread_).native_handle(), &id) != 0 ||
        clock_gettime(id, &ts) != 0)
        return {};
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}
