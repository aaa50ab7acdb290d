// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A LinkObserver that keeps every reaction, in order, from any thread.

#include "link/link_state.h"

#include <mutex>
#include <utility>
#include <vector>

class RecordingLinkObserver final : public LinkObserver {
public:
    void ShowLinkConnected() override { Add(LinkState::Connected); }
    void ShowLinkDisconnected() override { Add(LinkState::Disconnected); }
    void ShowLinkNotFound() override { Add(LinkState::NotFound); }
    void ShowLinkBroken(const OpenFailure& reason) override {
        std::lock_guard guard(mutex_);
        breaks_.push_back(reason);
    }

    std::vector<LinkState> Take() {
        std::lock_guard guard(mutex_);
        return std::exchange(states_, {});
    }

    // The reasons of the breaks told so far, taken.
    std::vector<OpenFailure> TakeBreaks() {
        std::lock_guard guard(mutex_);
        return std::exchange(breaks_, {});
    }

private:
    void Add(LinkState s) {
        std::lock_guard guard(mutex_);
        states_.push_back(s);
    }
    std::mutex mutex_;
    std::vector<LinkState> states_;
    std::vector<OpenFailure> breaks_;
};
