// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One fuzz input through the INI reader, the list-file reader and the register
// line parser, checking what must hold for any input. Shared by the libFuzzer
// entry (fuzz_lists) and the deterministic run in the test suite.

#include <cstddef>
#include <cstdint>
#include <string>

// Empty when every check held, else what broke.
std::string CheckListInput(const uint8_t* data, size_t size);
