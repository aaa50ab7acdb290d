// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/alarm_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

// Worked numbers: Low 10 and High 90 give a span of 80, so 0.8. High 50 alone gives no span, so
// 0.5 from its magnitude. A set Hysteresis of -2 gives 2, because its sign is dropped.
double EffectiveHysteresis(const AlarmLimits& limits) {
    if (limits.Hysteresis) return std::abs(*limits.Hysteresis);
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -lowest;
    for (const auto& limit : {limits.LowLow, limits.Low, limits.High, limits.HighHigh}) {
        if (!limit) continue;
        lowest = std::min(lowest, *limit);
        highest = std::max(highest, *limit);
    }
    // With no limit set, lowest stays +infinity and highest -infinity. This catches that case and
    // returns 0 instead of computing a span from two infinities.
    if (lowest > highest) return 0.0;
    const double span = highest - lowest;
    // A lone limit at 0 has neither span nor magnitude, so it gets no hysteresis at all.
    return 0.01 * (span > 0.0 ? span : std::abs(highest));
}

AlarmState NextAlarmState(AlarmState current, double value, const AlarmLimits& limits) {
    if (std::isnan(value)) return current;
    const double h = EffectiveHysteresis(limits);
    const bool wasHigh = current == AlarmState::High || current == AlarmState::HighHigh;
    const bool wasLow = current == AlarmState::Low || current == AlarmState::LowLow;
    // A state is entered only at its limit, but it is kept while the value is within h of that
    // limit. With High 80 and h 0.8, a register already high stays High at 79.5 because 79.5 >
    // 79.2, and drops out at 79.1.
    const auto holds = [&](AlarmState s) {
        switch (s) {
        case AlarmState::HighHigh:
            return limits.HighHigh && (value >= *limits.HighHigh ||
                                       (current == s && value > *limits.HighHigh - h));
        case AlarmState::High:
            // wasHigh also counts HighHigh. A value falling out of HighHigh but staying above High
            // - h therefore steps down to High, not to Normal. Low mirrors this on the other side.
            return limits.High && (value >= *limits.High || (wasHigh && value > *limits.High - h));
        case AlarmState::LowLow:
            return limits.LowLow &&
                   (value <= *limits.LowLow || (current == s && value < *limits.LowLow + h));
        case AlarmState::Low:
            return limits.Low && (value <= *limits.Low || (wasLow && value < *limits.Low + h));
        case AlarmState::Normal:
            break;
        }
        return false;
    };
    // The state held keeps its place among states of its severity, so equal
    // limits on both sides do not make it flip.
    for (const auto& severity : {std::array{AlarmState::HighHigh, AlarmState::LowLow},
                                 std::array{AlarmState::High, AlarmState::Low}}) {
        // Alarms are checked before warnings, so the worse state wins. Within one severity, the
        // current state is kept while it holds. Example: Low and High both at 50, h 0.5, current
        // Low, value 50. Both hold, and the register stays Low.
        if ((current == severity[0] || current == severity[1]) && holds(current)) return current;
        // When the current state does not hold, the first of the pair wins: HighHigh before
        // LowLow, and High before Low.
        for (AlarmState s : severity)
            if (holds(s)) return s;
    }
    // Also the result when no limit is set, because each case of holds then fails.
    return AlarmState::Normal;
}

double LimitOf(AlarmState state, const AlarmLimits& limits) {
    std::optional<double> limit;
    switch (state) {
    case AlarmState::LowLow: limit = limits.LowLow; break;
    case AlarmState::Low: limit = limits.Low; break;
    case AlarmState::High: limit = limits.High; break;
    case AlarmState::HighHigh: limit = limits.HighHigh; break;
    case AlarmState::Normal: break;
    }
    return limit.value_or(std::numeric_limits<double>::quiet_NaN());
}

// Examples: Low to LowLow needs acknowledgement because it gets worse. LowLow to Low and HighHigh
// to High do not, because they get better on the same side. High to Low does, because it changes
// side.
bool NeedsAcknowledgement(AlarmState from, AlarmState to) {
    if (!IsAbnormal(to)) return false;
    if (!IsAbnormal(from)) return true;
    const auto high = [](AlarmState s) {
        return s == AlarmState::High || s == AlarmState::HighHigh;
    };
    return (IsAlarm(to) && !IsAlarm(from)) || high(to) != high(from);
}

const char* AlarmSymbol(AlarmState state) {
    switch (state) {
    case AlarmState::Low: return "\u25BC";
    case AlarmState::LowLow: return "\u25BC\u25BC";
    case AlarmState::High: return "\u25B2";
    case AlarmState::HighHigh: return "\u25B2\u25B2";
    case AlarmState::Normal: break;
    }
    // Normal, or any value outside the named states, gives the empty symbol.
    return "";
}

const char* AlarmStateCode(AlarmState state) {
    switch (state) {
    case AlarmState::Low: return "L";
    case AlarmState::LowLow: return "LL";
    case AlarmState::High: return "H";
    case AlarmState::HighHigh: return "HH";
    case AlarmState::Normal: break;
    }
    // Normal, and any value outside the named states, are written as "NORMAL".
    return "NORMAL";
}
