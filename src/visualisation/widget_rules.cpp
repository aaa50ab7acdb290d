// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/widget_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::optional<int> TruncatedValue(float value) {
    // NaN has no integer, so callers keep their old position or progress.
    if (std::isnan(value)) return std::nullopt;
    const double t = std::trunc(static_cast<double>(value));
    // Clamping in double before the cast keeps the conversion in range: 3e9f truncates to 3e9 and
    // becomes INT_MAX, and infinities clamp the same way.
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(t, lo, hi));
}

QString ValueWidgetText(const std::string& valueText, const std::string& unit,
                        uint32_t timeoutCount) {
    // With the limit at 5, a count of 5 or more replaces the value with the timeout text.
    if (timeoutCount >= WidgetTimeoutLimit) return QString::fromLatin1(WidgetTimeoutText);
    return QString::fromStdString(valueText + unit);
}

std::optional<int> BarPosition(float value, uint32_t timeoutCount, int maximum, int orientation) {
    if (timeoutCount >= WidgetTimeoutLimit) return std::nullopt;
    const std::optional<int> v = TruncatedValue(value);
    // With maximum 100, the value 100.9 truncates to 100 and is refused; 99.9 gives 99, which a
    // vertical bar turns into 1.
    if (!v || *v >= maximum) return std::nullopt;
    // maximum > v, so maximum - v is positive; it only overflows for a v far below zero.
    if (orientation == BarVertical)
        return static_cast<int>(
            std::min<int64_t>(int64_t{maximum} - *v, std::numeric_limits<int>::max()));
    return *v;
}

double BarFillFraction(int position, int maximum, int orientation) {
    // A maximum of zero or less gives an empty bar and avoids dividing by zero.
    if (maximum <= 0) return 0.0;
    const double f = std::clamp(static_cast<double>(position) / maximum, 0.0, 1.0);
    // A vertical bar's position counts the empty part from the top.
    return orientation == BarVertical ? 1.0 - f : f;
}

int ClampProgress(int progress, int minValue, int maxValue) {
    // std::clamp needs lo <= hi, so the upper bound is raised to at least minValue; with min 10
    // and max 5, every progress becomes 10.
    return std::clamp(progress, minValue, std::max(minValue, maxValue));
}

int GaugePercent(int progress, int minValue, int maxValue) {
    if (maxValue == minValue) return 0;
    // 64 bits: the range may span the whole int range.
    return static_cast<int>((int64_t{progress} - minValue) * 100 / (int64_t{maxValue} - minValue));
}

double GaugeFraction(int progress, int minValue, int maxValue) {
    // A reversed range also counts as empty, whereas GaugePercent tests only for equality.
    if (maxValue <= minValue) return 0.0;
    const double f =
        (static_cast<double>(progress) - minValue) / (static_cast<double>(maxValue) - minValue);
    return std::clamp(f, 0.0, 1.0);
}

QString GaugeText(int progress, int minValue, int maxValue, bool calcPercents,
                  const QString& suffix) {
    const int n = calcPercents ? GaugePercent(progress, minValue, maxValue) : progress;
    return QString::number(n) + suffix;
}

std::optional<int> GaugeProgress(float value, uint32_t timeoutCount) {
    if (timeoutCount >= WidgetTimeoutLimit) return std::nullopt;
    return TruncatedValue(value);
}
