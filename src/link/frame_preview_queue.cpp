// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/frame_preview_queue.h"

#include <utility>

void FramePreviewQueue::AddLine(PreviewLineKind kind, std::string text) {
    std::lock_guard guard(lock_);
    waiting_.push_back({kind, std::move(text)});
    if (kind == PreviewLineKind::RxValid) ++validWaiting_;
    // More than 500 lines waiting already overflow the box, whatever it holds.
    if (kind == PreviewLineKind::Tx && waiting_.size() > PreviewMaxLines) {
        waiting_.clear();
        clearPending_ = true;
        validDropped_ += validWaiting_;
        validWaiting_ = 0;
    }
}

FramePreviewQueue::Batch FramePreviewQueue::Take(int linesInBox) {
    Batch batch;
    {
        std::lock_guard guard(lock_);
        batch.Lines.swap(waiting_);
        batch.ClearBox = std::exchange(clearPending_, false);
        batch.ValidReplies = std::exchange(validDropped_, 0) + std::exchange(validWaiting_, 0);
    }
    // Replay the rule line by line against the box: a Tx line that takes the
    // box over the limit empties it, so only what follows it is appended.
    int lines = batch.ClearBox ? 0 : linesInBox;
    size_t firstKept = 0;
    for (size_t i = 0; i < batch.Lines.size(); ++i) {
        ++lines;
        if (batch.Lines[i].Kind == PreviewLineKind::Tx && lines > PreviewMaxLines) {
            batch.ClearBox = true;
            firstKept = i + 1;
            lines = 0;
        }
    }
    batch.Lines.erase(batch.Lines.begin(),
                      batch.Lines.begin() + static_cast<std::ptrdiff_t>(firstKept));
    return batch;
}

void FramePreviewQueue::Discard() {
    std::lock_guard guard(lock_);
    waiting_.clear();
    clearPending_ = false;
    validDropped_ = 0;
    validWaiting_ = 0;
}
