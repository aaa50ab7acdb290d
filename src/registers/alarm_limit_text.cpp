// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/alarm_limit_text.h"

#include "numbers/number_format.h"

#include <cmath>
#include <vector>

// Indices here match LimitValues and LimitsFromValues: 0 LL, 1 L, 2 H, 3 HH, 4 hysteresis.
const std::array<const char*, 5> AlarmLimitKeys = {"AlarmLowLow", "AlarmLow", "AlarmHigh",
                                                   "AlarmHighHigh", "AlarmHysteresis"};

std::array<std::optional<double>, 5> LimitValues(const AlarmLimits& limits) {
    return {limits.LowLow, limits.Low, limits.High, limits.HighHigh, limits.Hysteresis};
}

AlarmLimits LimitsFromValues(const std::array<std::optional<double>, 5>& values) {
    return {values[0], values[1], values[2], values[3], values[4]};
}

QString LimitText(double value, char separator) {
    // Separator 0 means the user's default separator.
    if (separator == 0) separator = DefaultDecimalSeparator();
    // Up to 15 significant digits in 'g' form: 0.1 gives "0.1", 1e20 gives "1e+20".
    QString text = QString::number(value, 'g', 15);
    if (separator != '.') text.replace(QLatin1Char('.'), QLatin1Char(separator));
    return text;
}

bool ParseLimitText(const QString& text, std::optional<double>& value) {
    QString number = text.trimmed();
    if (number.isEmpty()) {
        value.reset();
        return true;
    }
    // Commas become points, so "1,5" and "1.5" both give 1.5. Infinity and NaN are then refused.
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double parsed = number.toDouble(&ok); // the C locale's: '.' only
    if (!ok || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

LimitsRefusal CheckLimits(const AlarmLimits& limits) {
    std::vector<double> set;
    // Unset limits are skipped, so order is checked only among the set ones. LL=5, L unset, H=3
    // gives {5, 3}, which is Unordered; equal neighbours pass.
    for (const auto& limit : {limits.LowLow, limits.Low, limits.High, limits.HighHigh})
        if (limit) set.push_back(*limit);
    for (size_t i = 1; i < set.size(); ++i)
        if (set[i] < set[i - 1]) return LimitsRefusal::Unordered;
    if (limits.Hysteresis && *limits.Hysteresis < 0.0) return LimitsRefusal::NegativeHysteresis;
    return LimitsRefusal::None;
}
