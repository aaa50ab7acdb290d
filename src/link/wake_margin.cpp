// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/wake_margin.h"

#include <algorithm>

void WakeMargin::Woke(int64_t lateUs) {
    const int64_t wanted = std::clamp(lateUs + PadUs, MinUs, MaxUs);
    if (wanted >= marginUs_) {
        marginUs_ = wanted;
        return;
    }
    // At least a microsecond down, so a steady lateness is reached.
    marginUs_ -= std::max<int64_t>((marginUs_ - wanted) >> FallShift, 1);
}
