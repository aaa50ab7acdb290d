// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A PreviewSink that keeps its lines, for tests.

#include "link/preview_lines.h"

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class RecordingPreviewSink final : public PreviewSink {
public:
    // PreviewActive reports this flag. It is atomic, so a test may change it while another thread
    // reads it.
    std::atomic<bool> active{true};

    bool PreviewActive() const override { return active; }
    void AddPreviewLine(PreviewLineKind kind, std::string_view text) override {
        std::lock_guard guard(mutex_);
        lines_.emplace_back(kind, std::string(text));
    }
    // Hands back every line added since the last Take, in the order added, and leaves the list
    // empty.
    std::vector<std::pair<PreviewLineKind, std::string>> Take() {
        std::lock_guard guard(mutex_);
        return std::exchange(lines_, {});
    }

private:
    // Guards lines_, since lines may be added from any thread.
    std::mutex mutex_;
    std::vector<std::pair<PreviewLineKind, std::string>> lines_;
};
