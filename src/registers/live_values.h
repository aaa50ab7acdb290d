// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the live values page and the status column show for the first 16 slots
// of the register table, computed from one consistent copy of the table.

#include "registers/table_snapshot.h"
#include "texts/message_table.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string>

inline constexpr int LiveSlotCount = DisplayedSlotCount;
inline constexpr const char* LiveFieldDashes = "-----------"; // value unknown or too old
inline constexpr const char* LiveStatusOffline = "---";
inline constexpr const char* LiveStatusTimeout = "Timeout";
inline constexpr const char* LiveStatusLate =
    "Late "; // + ms + " ms": its reply comes after its time-out
inline constexpr const char* LiveStatusUnused = " ";
// Misses in a row after which the value field stops showing the last value.
inline constexpr uint32_t LiveFieldTimeoutLimit = MissesBeforeValueLost;

struct LiveSlotView {
    enum class Kind {
        Offline, // in the table, link not connected: field dashes, name and enabling untouched
        Online,  // in the table, link connected: name, value and status written, controls enabled
                 // (a slot marked not polled: dashes and MainMessages::NotPolledStatus,
                 // connected or not)
        Unused,  // outside the table: controls greyed, texts untouched
    };
    Kind State = Kind::Unused;
    std::string Name;   // Online only
    std::string Field;  // Offline and Online
    std::string Status; // every kind

    // Online only: the register's last reply came after its read had timed
    // out (ReplyMs 0: not so). For a hint to raise its Timeout.
    struct LateReply {
        int Slave = 0;
        uint32_t ReplyMs = 0;          // from the request to the late reply
        uint32_t WaitMs = 0;           // the read time-out it missed
        uint32_t SuggestedTimeout = 0; // a Timeout that would wait long enough
    } Late;

    // Offline and Online: the value is stale (every value read, while the
    // link is closed), shown dimmed; Age: how old it is (MainMessages::StaleAge),
    // empty when not stale, never read or no clock was given.
    bool Stale = false;
    std::string Age;
};

// No clock given to ComputeLivePage: stale values are shown without their age.
inline constexpr int64_t LiveNoClock = INT64_MIN;

// A register Timeout (ms) that gives a reply coming `replyMs` after its request
// time enough, when `timeout` gave a read of `waitMs`: the difference, a margin,
// rounded up to 10 ms, at most the editors' 1000 ms.
uint32_t SuggestedTimeout(int32_t timeout, uint32_t replyMs, uint32_t waitMs);

// A register whose list line does not convert is kept in its place, not polled:
// its value field shows dashes, as for a register without a value, and its
// status MainMessages::NotPolledStatus in `language`.
// A stale value's age is counted to `nowUs` (the poll cycle's monotonic
// clock) and added to its status after a comma while connected.
std::array<LiveSlotView, LiveSlotCount> ComputeLivePage(const TableSnapshot& snapshot,
                                                        bool connected,
                                                        Language language = Language::Polish,
                                                        int64_t nowUs = LiveNoClock);
// The same from a snapshot taken of `table` first.
std::array<LiveSlotView, LiveSlotCount> ComputeLivePage(const RegisterTable& table, bool connected,
                                                        Language language = Language::Polish,
                                                        int64_t nowUs = LiveNoClock);

// The hint for a register whose slave answers after its time-out, naming a
// Timeout that would wait long enough; empty for any other slot.
QString LateReplyHint(const LiveSlotView& view, const MessageTable& messages);
