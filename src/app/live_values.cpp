/*
 * Builds what the first 16 display slots show from the register table. ComputeLivePage copies each
 * slot's fields into SlotCopy records under the table's lock, releases it, and then picks each
 * slot's kind, name, value field and status from the copy and the connection state.
 * SuggestedTimeout is called only for slots that recorded a late reply; it proposes a timeout that
 * would have covered that reply.
 */
#include "app/live_values.h"

#include <algorithm>
#include <mutex>

namespace {

// The fields of one register that the view needs, copied out so the string building runs without
// holding the table's lock.
struct SlotCopy {
    std::string Name, Unit, ValueText;
    uint32_t TimeoutCount = 0;
    uint32_t LateReplyMs = 0;
    uint32_t LateTimeoutMs = 0;
    int32_t Slave = 0;
    int32_t Timeout = 0;
    bool NotPolled = false;
};

} // namespace

// Works in 64 bits so timeout + replyMs - waitMs cannot wrap, and a negative timeout counts as 0.
// It adds 5 ms, raises the result to at least 1, rounds up to a multiple of 10 and caps it at
// 1000. Example: timeout 100, reply 180, wait 150 gives 135, then (135 + 9) / 10 * 10 = 140. A
// need of 0 or less still gives 10.
uint32_t SuggestedTimeout(int32_t timeout, uint32_t replyMs, uint32_t waitMs) {
    constexpr int64_t Margin = 5;
    constexpr int64_t Largest = 1000;
    const int64_t needed =
        int64_t(std::max(timeout, 0)) + int64_t(replyMs) - int64_t(waitMs) + Margin;
    const int64_t rounded = (std::max<int64_t>(needed, 1) + 9) / 10 * 10;
    return static_cast<uint32_t>(std::min(rounded, Largest));
}

std::array<LiveSlotView, LiveSlotCount> ComputeLivePage(const RegisterTable& table,
                                                        bool connected) {
    // One short hold of the lock for all 16 slots: the poll thread waits for
    // at most a few string copies, and the page never mixes two table states.
    std::array<SlotCopy, LiveSlotCount> copy;
    int count = 0;
    {
        std::lock_guard guard(table.Lock);
        // A negative Count copies nothing, and a table of more than 16 registers shows only its
        // first 16.
        count = std::clamp(table.Count, 0, LiveSlotCount);
        for (int i = 0; i < count; ++i) {
            const RegisterDefinition& r = table.Registers[static_cast<size_t>(i)];
            copy[static_cast<size_t>(i)] = {r.Name,         r.Unit,        r.ValueText,
                                            r.TimeoutCount, r.LateReplyMs, r.LateTimeoutMs,
                                            r.Slave,        r.Timeout,     r.NotPolled};
        }
    }

    std::array<LiveSlotView, LiveSlotCount> views;
    for (int i = 0; i < LiveSlotCount; ++i) {
        LiveSlotView& v = views[static_cast<size_t>(i)];
        const SlotCopy& c = copy[static_cast<size_t>(i)];
        // Slots past the table's count keep their default-constructed copy, which is never read.
        if (i >= count) {
            v.State = LiveSlotView::Kind::Unused;
            v.Status = LiveStatusUnused;
        } else if (!connected) {
            v.State = LiveSlotView::Kind::Offline;
            v.Field = LiveFieldDashes;
            v.Status = c.NotPolled ? LiveStatusNotPolled : LiveStatusOffline;
        } else if (c.NotPolled) {
            v.State = LiveSlotView::Kind::Online;
            v.Name = c.Name;
            v.Field = LiveFieldDashes;
            v.Status = LiveStatusNotPolled;
        } else {
            v.State = LiveSlotView::Kind::Online;
            v.Name = c.Name;
            // The last value and its unit stay shown through 4 misses in a row; from the 5th on,
            // the field shows dashes.
            v.Field = c.TimeoutCount >= LiveFieldTimeoutLimit ? std::string(LiveFieldDashes)
                                                              : c.ValueText + " " + c.Unit;
            // The status says Timeout from the first miss, while the field may still show the last
            // value.
            v.Status = c.TimeoutCount >= 1 ? std::string(LiveStatusTimeout) : c.ValueText;
            // A nonzero LateReplyMs marks a reply that came after the wait ran out. While misses
            // are counted, the status names that reply's time instead of Timeout.
            if (c.LateReplyMs > 0) {
                v.Late = {c.Slave, c.LateReplyMs, c.LateTimeoutMs,
                          SuggestedTimeout(c.Timeout, c.LateReplyMs, c.LateTimeoutMs)};
                if (c.TimeoutCount >= 1)
                    v.Status = LiveStatusLate + std::to_string(c.LateReplyMs) + " ms";
            }
        }
    }
    return views;
}
