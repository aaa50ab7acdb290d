// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry of the reply path: `make fuzz` builds it with clang.
#include "fuzz/reply_fuzz_target.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string failure = CheckReplyInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
