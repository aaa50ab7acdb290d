// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keyed texts of writing a value to a register: why a write is refused, how
// it ended, and the meanings of the exception codes a slave answers with.

#include "texts/message_table.h"

namespace WriteMessages {
enum Key : int {
    Caption = 1,        // the confirmation's title and its boxes' caption
    // Refusals, in the order of WriteRefusal (see registers/register_write.h).
    NotHolding = 10,
    NotAllowed = 11,
    NotPolled = 12,
    NotNumber = 13,     // the text typed
    NotFinite = 14,
    BelowLimit = 15,    // the lower limit
    AboveLimit = 16,    // the upper limit
    NoInverse = 17,
    OutOfRange = 18,    // the type's name
    // Before anything is sent.
    Pending = 30,       // the register's name
    NotConnected = 31,
    NoRegister = 32,
    // Outcomes; the register's name comes first.
    Written = 40,          // name, the value
    ReadBackDiffers = 41,  // name, what came back, what was written
    ExceptionReply = 42,   // name, the code, its meaning
    NoAnswer = 43,         // name, the time-out in ms
    BadReply = 44,         // name
    LinkBroken = 45,       // name
    ReadBackFailed = 46,   // name, why
    SlaveHeld = 47,        // name
    ExceptionMeaning = 100, // + the code 1..11
    UnknownException = 99,
    // The frame monitor's line of a write: name, the value, the result.
    MonitorLine = 120,
    // The write log could not be written: its path and the reason.
    LogFailed = 121,
};
std::span<const MessageEntry> Entries();
} // namespace WriteMessages
