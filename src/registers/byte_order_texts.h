// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the byte-order assistant, per language.

#include "texts/control_texts.h"
#include "texts/message_table.h"

#include <span>
#include <vector>

const std::vector<TranslatedText>& ByteOrderDialogTexts();

namespace ByteOrderMessages {
enum Key : int {
    RawBytes = 1,        // the address the two registers start at
    Reading = 2,         // the slave
    ReadNow = 3,         // the slave
    HeldReply = 4,       // the slave
    NothingToShow = 5,
    NoAnswer = 6,        // the slave
    ExceptionReply = 7,  // the slave, the code, its meaning
    BadReply = 8,        // the slave
    SlaveLate = 9,       // the slave
    LinkGone = 10,
    CannotSend = 11,
    FirstRegisterOnly = 12,
    // Meanings of the exception codes 1 to 4; other codes have none.
    Exception1 = 21,
    Exception2 = 22,
    Exception3 = 23,
    Exception4 = 24,
};
std::span<const MessageEntry> Entries();
} // namespace ByteOrderMessages
