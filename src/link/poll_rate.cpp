// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/poll_rate.h"

// Entries follow the rate box's item order, and PollRateAt indexes them directly.
const std::array<PollRate, 5> PollRates = {{
    {"Max.", true, 0, 0},
    {"25 / sek", false, 25, 5},
    {"10 / sek", false, 85, 10},
    {"1 / sek", false, 985, 15},
    {"1 / min", false, 60000, 20},
}};

const PollRate& PollRateAt(int index) {
    // A negative or too-large index, such as -1 with no selection, polls as "Max.".
    if (index < 0 || static_cast<size_t>(index) >= PollRates.size())
        return PollRates[0];
    return PollRates[static_cast<size_t>(index)];
}
