// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The poll rates of the rate box (`ComboBox_MaxReadFreq`), in item order.

#include <array>
#include <cstddef>
#include <cstdint>

struct PollRate {
    const char* Item;
    bool EveryCall;          // "Max.": a pass is due at every call
    uint32_t ThresholdMs;    // otherwise: due once this much has passed since the last pass
    uint32_t ExtraTimeoutMs; // added to every read time-out: item index x 5 ms
};

extern const std::array<PollRate, 5> PollRates;

// The rate for an item index; an index outside the list (no selection) polls as "Max.".
const PollRate& PollRateAt(int index);
