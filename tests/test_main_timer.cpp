// SPDX-License-Identifier: GPL-3.0-or-later
// MainTimer: calls on its own thread, one at a time, and a disable that waits
// for the running call after cutting its blocking wait short.
#include "link/main_timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Lets the test wait for a number of calls without guessing durations.
struct CallCounter {
    // Guards `calls`; the handler thread adds and the test thread reads.
    std::mutex mutex;
    std::condition_variable changed;
    int calls = 0;

    void Add() {
        std::lock_guard guard(mutex);
        ++calls;
        changed.notify_all();
    }
    // The predicate form returns at once when enough calls came before the wait, and it ignores
    // spurious wake-ups.
    void WaitFor(int n) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return calls >= n; });
    }
    int Count() {
        std::lock_guard guard(mutex);
        return calls;
    }
};

// The handler runs on the timer's thread and returns a zero duration. It records any overlap of
// calls and any call made on the test thread.
TEST(MainTimer, CallsOnItsOwnThreadOneAtATimeWhileEnabled) {
    CallCounter counter;
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    const auto testThread = std::this_thread::get_id();
    std::atomic<bool> onOtherThread{true};
    MainTimer timer([&] {
        // A non-zero previous count means another call was still inside the handler.
        if (running.fetch_add(1) != 0)
            ++overlaps;
        if (std::this_thread::get_id() == testThread)
            onOtherThread = false;
        running.fetch_sub(1);
        counter.Add();
        return std::chrono::microseconds(0);
    });
    EXPECT_FALSE(timer.Enabled());
    timer.SetEnabled(true);
    counter.WaitFor(20);
    timer.SetEnabled(false);
    // After a disable returns, the count must not move during the 20 ms sleep.
    const int stoppedAt = counter.Count();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(counter.Count(), stoppedAt) << "no call after a disable returned";
    EXPECT_EQ(overlaps, 0);
    EXPECT_TRUE(onOtherThread);
}

// The handler blocks until the interrupt hook sets `interrupted`. A disable must therefore switch
// the hook on to free it, wait until the call has left, and then switch the hook off again.
TEST(MainTimer, DisableCutsABlockingCallShortAndWaitsForIt) {
    std::mutex mutex;
    std::condition_variable wake;
    bool interrupted = false;
    std::atomic<bool> inCall{false};
    std::vector<bool> hookCalls;
    CallCounter entered;
    MainTimer timer([&] {
        inCall = true;
        entered.Add();
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return interrupted; }); // a read that would block for ever
        inCall = false;
        return std::chrono::microseconds(0);
    });
    // The hook's calls are recorded in order, so the test can require exactly true then false.
    timer.SetInterruptHook([&](bool on) {
        hookCalls.push_back(on);
        std::lock_guard guard(mutex);
        interrupted = on;
        wake.notify_all();
    });
    timer.SetEnabled(true);
    entered.WaitFor(1);
    timer.SetEnabled(false);
    EXPECT_FALSE(inCall) << "disable returned while the call still ran";
    EXPECT_EQ(hookCalls, (std::vector<bool>{true, false}));
}

// A Pause disables for its scope and then restores the state it found: enabled comes back enabled,
// and disabled stays disabled.
TEST(MainTimer, PauseStopsAndRestoresTheFormerState) {
    CallCounter counter;
    MainTimer timer([&] {
        counter.Add();
        return std::chrono::microseconds(0);
    });
    timer.SetEnabled(true);
    counter.WaitFor(1);
    {
        MainTimer::Pause pause(timer);
        EXPECT_FALSE(timer.Enabled());
        const int during = counter.Count();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(counter.Count(), during);
    }
    EXPECT_TRUE(timer.Enabled());
    counter.WaitFor(counter.Count() + 2);
    timer.SetEnabled(false);
    {
        MainTimer::Pause pause(timer);
    }
    EXPECT_FALSE(timer.Enabled());
}

// The handler disables its own timer from inside a call. That call must still finish, and the
// later SetEnabled(false) must return, with exactly one call counted.
TEST(MainTimer, TheHandlerMayDisableItsOwnTimer) {
    CallCounter counter;
    MainTimer* self = nullptr;
    MainTimer timer([&] {
        self->SetEnabled(false);
        counter.Add();
        return std::chrono::microseconds(0);
    });
    // `self` is set before enabling, so the handler never sees it null.
    self = &timer;
    timer.SetEnabled(true);
    counter.WaitFor(1);
    timer.SetEnabled(false);
    EXPECT_EQ(counter.Count(), 1);
}

} // namespace
