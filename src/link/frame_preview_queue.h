// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hands frame monitor lines from the poll thread to the GUI thread in order.
//
// The box keeps at most 500 lines: after a request line (Tx) is added, a box
// holding more than 500 lines is emptied, that line included. Only Tx lines
// check, so the box can hold 501 lines until the next Tx line. The queue applies
// the same rule to what is waiting, so a stalled GUI thread never lets it grow
// past about 500 lines, and Take() tells the GUI what the box must do.

#include "link/frame_preview_sink.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

inline constexpr int PreviewMaxLines = 500;

class FramePreviewQueue final : public FramePreviewSink {
public:
    // What the box must do with the lines waiting since the last Take().
    struct Batch {
        bool ClearBox = false;          // empty the box before appending
        std::vector<PreviewLine> Lines; // to append, in order
        uint32_t ValidReplies = 0;      // RxValid lines among all taken, shown or not
    };

    bool IsActive() const noexcept override { return active_.load(std::memory_order_relaxed); }
    void SetActive(bool active) noexcept { active_.store(active, std::memory_order_relaxed); }

    // Any thread. Lines of one producer keep their order.
    void AddLine(PreviewLineKind kind, std::string text) override;

    // GUI thread: everything waiting, planned against a box holding `linesInBox`.
    Batch Take(int linesInBox);

    // Drops what is waiting (the box is being emptied by the user).
    void Discard();

private:
    std::atomic<bool> active_{false};
    std::mutex lock_;
    std::vector<PreviewLine> waiting_;
    bool clearPending_ = false; // the waiting lines overflowed: the box goes too
    uint32_t validDropped_ = 0; // RxValid lines dropped with an overflow
    uint32_t validWaiting_ = 0;
};
