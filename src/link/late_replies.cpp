// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/late_replies.h"

#include <algorithm>

void LateReplyGuard::Sent(uint8_t slave, const Request& request) {
    Slave& s = slaves_[slave];
    // The previous request is kept because during a read of the slave `last` is that read's own
    // request, so a late frame there can only answer the one before it.
    s.previous = s.last;
    s.last = request;
    s.sentCount = std::min(s.sentCount + 1, 2);
    // A new request takes the pending turn, so TurnAfter() stops reporting one.
    s.turnAfter = -1;
}

void LateReplyGuard::Answered(uint8_t slave) {
    Slave& s = slaves_[slave];
    // The lateness seen is kept, so later holds still allow for it.
    s.awaitedCount = 0;
    s.holdUntilUs = 0;
}

int64_t LateReplyGuard::HoldFor(const Slave& s, const Request& request) const {
    const int64_t timeoutUs = request.readTimeoutUs;
    // Example: a 100 ms time-out with no lateness seen gives 100 + max(100, 150) = 250 ms; once
    // the slave was 400 ms late, 1.5 × 400 = 600 ms wins.
    const int64_t window = std::max(timeoutUs + std::max(timeoutUs, FirstLateWindowUs),
                                    s.latenessUs + s.latenessUs / 2);
    return request.sentUs + window;
}

void LateReplyGuard::Unanswered(uint8_t slave, const Request& request) {
    Slave& s = slaves_[slave];
    // When the list is full, the oldest awaited request is dropped to make room, and the rest stay
    // oldest first.
    if (s.awaitedCount == MaxAwaited) {
        std::move(s.awaited.begin() + 1, s.awaited.end(), s.awaited.begin());
        --s.awaitedCount;
    }
    s.awaited[s.awaitedCount++] = request;
    s.turnAfter = static_cast<int32_t>(request.slot);
    // The hold only grows here; it shrinks in Answered() or when a late reply is matched.
    s.holdUntilUs = std::max(s.holdUntilUs, HoldFor(s, request));
}

void LateReplyGuard::DropOlderThan(Slave& s, int64_t limitUs) {
    // Compacts in place and keeps the order, so the oldest kept request stays first.
    size_t kept = 0;
    for (size_t i = 0; i < s.awaitedCount; ++i)
        if (s.awaited[i].sentUs >= limitUs) s.awaited[kept++] = s.awaited[i];
    s.awaitedCount = kept;
}

bool LateReplyGuard::Frame::Answers(const Request& r) const {
    // The exception bit is masked off so an exception reply matches its request's function; an
    // exception answers any request of that function, a data reply only one whose byte count is
    // twice its word count, e.g. 3 words and 6 bytes.
    if ((function & 0x7F) != r.function) return false;
    return (function & 0x80) || byteCount == 2 * r.wordCount;
}

std::optional<LateReplyGuard::LateReply> LateReplyGuard::LateFrame(const Frame& frame, int64_t atUs,
                                                                   bool duringOwnRead) {
    Slave& s = slaves_[frame.slave];
    // Requests sent more than MaxLatenessUs before the frame can no longer be answered by it, so
    // they are dropped before matching.
    DropOlderThan(s, atUs - MaxLatenessUs);
    Request answers;
    const auto awaitedEnd = s.awaited.begin() + long(s.awaitedCount);
    const auto awaited = std::find_if(s.awaited.begin(), awaitedEnd,
                                      [&](const Request& r) { return frame.Answers(r); });
    // The matched request leaves the awaited list, so a second frame of the same shape is matched
    // to the next one.
    if (awaited != awaitedEnd) {
        answers = *awaited;
        std::move(awaited + 1, awaitedEnd, awaited);
        --s.awaitedCount;
    } else if (!duringOwnRead && s.sentCount >= 1 && frame.Answers(s.last)) {
        answers = s.last;
    } else if (duringOwnRead && s.sentCount >= 2 && frame.Answers(s.previous)) {
        answers = s.previous; // `last` is the request being read
    } else {
        return std::nullopt;
    }
    const int64_t afterUs = atUs - answers.sentUs;
    // A frame before its request or more than MaxLatenessUs after it answers nothing; lateness and
    // hold are then left unchanged.
    if (afterUs < 0 || afterUs > MaxLatenessUs) return std::nullopt;
    s.latenessUs = std::max(s.latenessUs, afterUs);
    // Come and gone: held on only for the replies still awaited.
    s.holdUntilUs = 0;
    // Recomputed with the lateness just raised; with nothing left awaited the hold stays 0 and the
    // slave is free at once.
    for (size_t i = 0; i < s.awaitedCount; ++i)
        s.holdUntilUs = std::max(s.holdUntilUs, HoldFor(s, s.awaited[i]));
    return LateReply{answers, afterUs};
}
