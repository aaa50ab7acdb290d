// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MainTimer: a worker thread that calls its handler about once a millisecond,
// one call at a time, while enabled. The next sleep starts when the handler
// returns, so calls never overlap. Enabled and disabled from the GUI thread;
// disabling returns only when no call runs any more.
//
// The handler returns how long the thread may sleep before the next call (0
// or less than the interval: the interval). The poll cycle asks for longer
// sleeps while it has nothing to do, because a thread woken 1000 times a
// second costs over 1% of a core on its own; enabling wakes the thread at once.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class MainTimer {
public:
    using Handler = std::function<std::chrono::microseconds()>;

    explicit MainTimer(Handler handler,
                       std::chrono::microseconds interval = std::chrono::milliseconds(1));
    ~MainTimer();
    MainTimer(const MainTimer&) = delete;
    MainTimer& operator=(const MainTimer&) = delete;

    // Called with true when a disable has to wait for a running call (to cut
    // a blocking read short, e.g. SerialDriver::CancelReads) and with false
    // once that call has returned. Set before the first enable.
    void SetInterruptHook(std::function<void(bool)> hook) { interrupt_ = std::move(hook); }

    void SetEnabled(bool on);
    bool Enabled() const;

    // Holds the timer stopped (no call runs) for its lifetime and restores
    // the enabled state afterwards: for Open/Close while polling.
    class Pause {
    public:
        explicit Pause(MainTimer& timer) : timer_(timer), wasEnabled_(timer.Enabled()) {
            timer_.SetEnabled(false);
        }
        ~Pause() { timer_.SetEnabled(wasEnabled_); }
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        MainTimer& timer_;
        bool wasEnabled_;
    };

    // CPU time the worker thread has used so far (for the idle-cost benchmark).
    std::chrono::nanoseconds ThreadCpuTime() const;

private:
    void Run();

    Handler handler_;
    std::function<void(bool)> interrupt_;
    const std::chrono::microseconds interval_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool enabled_ = false;
    bool inCall_ = false;
    bool quit_ = false;
    bool kick_ = false; // call again at once (just enabled)
    std::thread thread_;
};
