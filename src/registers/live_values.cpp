// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/live_values.h"

#include <algorithm>
#include <string>

// Worked numbers: timeout 200, reply 350, wait 200 give 200 + 350 - 200 + 5 = 355, which rounds to
// 360. A negative timeout counts as 0. The arithmetic is done in int64 so the subtraction may go
// negative without wrapping.
uint32_t SuggestedTimeout(int32_t timeout, uint32_t replyMs, uint32_t waitMs) {
    constexpr int64_t Margin = 5;
    constexpr int64_t Largest = 1000;
    const int64_t needed =
        int64_t(std::max(timeout, 0)) + int64_t(replyMs) - int64_t(waitMs) + Margin;
    // Rounding up to the next 10 ms: (355 + 9) / 10 * 10 = 360, and 360 itself stays 360. A need
    // of 0 or less is raised to 1, so the result is at least 10.
    const int64_t rounded = (std::max<int64_t>(needed, 1) + 9) / 10 * 10;
    return static_cast<uint32_t>(std::min(rounded, Largest));
}

namespace {

// A stale value's age in `language`, empty when unknown.
std::string StaleAgeText(const SlotSnapshot& slot, int64_t nowUs, const MessageTable& messages,
                         Language language) {
    // LiveNoClock means no clock was given, and a negative age gives no text either.
    if (nowUs == LiveNoClock) return {};
    const int64_t seconds = slot.AgeSeconds(nowUs);
    if (seconds < 0) return {};
    return messages.Text(MainMessages::StaleAge, language).arg(seconds).toStdString();
}

} // namespace

std::array<LiveSlotView, LiveSlotCount>
ComputeLivePage(const TableSnapshot& snapshot, bool connected, Language language, int64_t nowUs) {
    const MessageTable messages(MainMessages::Entries());
    const std::string notPolled =
        messages.Text(MainMessages::NotPolledStatus, language).toStdString();
    std::array<LiveSlotView, LiveSlotCount> views;
    for (int i = 0; i < LiveSlotCount; ++i) {
        LiveSlotView& v = views[static_cast<size_t>(i)];
        // Slots past the snapshot's count only get the blank status. Their name and field stay
        // empty.
        if (i >= snapshot.Count) {
            v.State = LiveSlotView::Kind::Unused;
            v.Status = LiveStatusUnused;
            continue;
        }
        const SlotSnapshot& c = snapshot.Slots[static_cast<size_t>(i)];
        // When offline, no name is written. The age goes into Age only, not into Status, unlike
        // the connected case.
        if (!connected) {
            v.State = LiveSlotView::Kind::Offline;
            v.Field = LiveFieldDashes;
            v.Status = c.Polled ? std::string(LiveStatusOffline) : notPolled;
            // The link is closed: whatever was read is old.
            v.Stale = c.EverRead();
            if (v.Stale) v.Age = StaleAgeText(c, nowUs, messages, language);
        } else if (!c.Polled) {
            v.State = LiveSlotView::Kind::Online;
            v.Name = c.Name;
            v.Field = LiveFieldDashes;
            v.Status = notPolled;
        } else {
            v.State = LiveSlotView::Kind::Online;
            v.Name = c.Name;
            v.Field = c.ValueCurrent() ? c.ValueText + " " + c.Unit : std::string(LiveFieldDashes);
            // Any miss makes the status "Timeout". If a late reply is known, it becomes "Late 350
            // ms" instead, for a LateReplyMs of 350.
            v.Status = c.TimeoutCount >= 1 ? std::string(LiveStatusTimeout) : c.ValueText;
            if (c.LateReplyMs > 0) {
                v.Late = {c.Slave, c.LateReplyMs, c.LateTimeoutMs,
                          SuggestedTimeout(c.Timeout, c.LateReplyMs, c.LateTimeoutMs)};
                if (c.TimeoutCount >= 1)
                    v.Status = LiveStatusLate + std::to_string(c.LateReplyMs) + " ms";
            }
            v.Stale = c.Stale;
            if (v.Stale) v.Age = StaleAgeText(c, nowUs, messages, language);
            // The age is appended after a comma, for example "Timeout, " followed by the age text.
            if (!v.Age.empty()) v.Status += ", " + v.Age;
        }
    }
    return views;
}

std::array<LiveSlotView, LiveSlotCount> ComputeLivePage(const RegisterTable& table, bool connected,
                                                        Language language, int64_t nowUs) {
    TableSnapshot snapshot;
    // Only the first LiveSlotCount slots are copied, and the page is then computed from that one
    // copy.
    TakeTableSnapshot(table, snapshot, LiveSlotCount);
    return ComputeLivePage(snapshot, connected, language, nowUs);
}

QString LateReplyHint(const LiveSlotView& view, const MessageTable& messages) {
    // Each arg call fills the lowest-numbered placeholder left, in this order: the name, the
    // slave, the reply time, the wait and the suggested Timeout. The name is trimmed because names
    // keep their trailing blanks.
    if (view.State != LiveSlotView::Kind::Online || view.Late.ReplyMs == 0) return {};
    return messages.Text(MainMessages::LateReplyHint)
        .arg(QString::fromStdString(view.Name).trimmed())
        .arg(view.Late.Slave)
        .arg(view.Late.ReplyMs)
        .arg(view.Late.WaitMs)
        .arg(view.Late.SuggestedTimeout);
}
