// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the byte-order assistant takes its four bytes: the two registers at
// a register's address, read once from its slave as a one-off request while
// the link is up; with the link down, the last reply the table holds for
// them (registers/byte_order_table.h); else nothing.

#include "link/one_off_requests.h"
#include "registers/register_definition.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>

class CoreSession;

struct RawBytesReply {
    enum class Source {
        Bus,    // read now: Raw holds Count bytes, or Failure says why not
        Held,   // the link is down: the last reply held (Count 2 or 4)
        None,   // the link is down and no reply is held
    };
    Source From = Source::None;
    std::array<uint8_t, 4> Raw{};
    int Count = 0;
    OneOffResult Failure = OneOffResult::Reply; // of a read that gave no bytes
    uint8_t ExceptionCode = 0;
};

// Asks for the bytes of `reg`; `done` runs later on the caller's thread,
// unless `receiver` is gone by then.
using RawBytesReader = std::function<void(const RegisterDefinition& reg, QObject* receiver,
                                          std::function<void(const RawBytesReply&)> done)>;

// The reader on the session's link and table.
RawBytesReader SessionRawBytesReader(CoreSession& session);
