// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One fuzz input through the poll cycle's reply handling on the scripted line:
// the input decides, request by request, how the slaves answer (in time, late,
// not at all, with an exception, spoiled, in pieces) and which raw bytes reach
// the line between them. Checked throughout: no value is ever credited to a
// register it does not belong to, and the cycle keeps polling. Shared by the
// libFuzzer entry (fuzz_replies) and the deterministic run in the test suite.

#include <cstddef>
#include <cstdint>
#include <string>

// Empty when every check held, else what broke.
std::string CheckReplyInput(const uint8_t* data, size_t size);
