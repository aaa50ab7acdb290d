// SPDX-License-Identifier: GPL-3.0-or-later
// The reply-path fuzz target over a fixed set of inputs from a seeded
// generator, so every run (and the sanitizer build) checks the same scripts:
// slaves answering in time, late, not at all, with exceptions, spoiled, in
// pieces, among frames of other devices and noise. `make fuzz` explores further.
#include "fuzz/reply_fuzz_target.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

std::vector<uint8_t> Script(std::mt19937& rng, size_t requests, int modes) {
    std::vector<uint8_t> input = {static_cast<uint8_t>(rng())};
    for (size_t i = 0; i < requests; ++i) {
        const uint8_t mode = static_cast<uint8_t>(rng() % unsigned(modes));
        input.push_back(mode);
        for (int extra = 0; extra < 6; ++extra)
            input.push_back(static_cast<uint8_t>(rng()));
    }
    return input;
}

TEST(ReplyFuzzInputs, EveryScriptKeepsEachValueWithItsRegister) {
    std::mt19937 rng(11);
    for (int run = 0; run < 300; ++run) {
        // Most scripts without raw noise, so the credits are checked.
        const std::vector<uint8_t> input = Script(rng, 5 + rng() % 60, run % 4 ? 6 : 8);
        const std::string failure = CheckReplyInput(input.data(), input.size());
        EXPECT_TRUE(failure.empty()) << "script " << run << ": " << failure;
    }
}

TEST(ReplyFuzzInputs, EmptyAndShortInputs) {
    for (size_t size = 0; size < 12; ++size) {
        const std::vector<uint8_t> input(size, 0xFF);
        EXPECT_EQ(CheckReplyInput(input.data(), input.size()), "") << size;
    }
}

} // namespace
