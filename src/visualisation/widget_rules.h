// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the display widgets show a register, and the gauge's own rules: the
// arithmetic the widgets and the visualisation window share, without widgets.

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

// Misses in a row from which value widgets say "timeout" and bars and
// gauges freeze at their last position.
inline constexpr uint32_t WidgetTimeoutLimit = 5;
inline constexpr const char* WidgetTimeoutText = "timeout";
// The text of a gauge that has had no value since it was bound to its register.
inline constexpr const char* WidgetNoValueText = "---";

// `value` truncated toward zero (-3.7 gives -3), held within the int range;
// no number for NaN.
std::optional<int> TruncatedValue(float value);

// A value widget's text: "timeout" from the fifth miss on, otherwise the value
// text immediately followed by the unit (which brings its own blank, if any).
QString ValueWidgetText(const std::string& valueText, const std::string& unit,
                        uint32_t timeoutCount);

// Bar orientations as projects store them.
inline constexpr int BarHorizontal = 0;
inline constexpr int BarVertical = 1;

// A bar's new position, or nothing when the bar keeps its position (timed
// out, the value at or above the maximum, or not a number). A vertical bar
// counts from its top: maximum - v.
std::optional<int> BarPosition(float value, uint32_t timeoutCount, int maximum, int orientation);

// The part of a bar drawn filled, 0 to 1, for any stored position: a
// position outside 0..maximum shows as a full or an empty bar.
double BarFillFraction(int position, int maximum, int orientation);

// Gauge kinds as projects store them ("Style").
enum GaugeKind : int {
    gkText = 0,
    gkHorizontalBar = 1,
    gkVerticalBar = 2,
    gkPie = 3,
    gkNeedle = 4,
};
inline constexpr int GaugeKindCount = 5;

// `progress` held within [minValue, maxValue] (the nearer bound outside it).
int ClampProgress(int progress, int minValue, int maxValue);

// (progress - min) x 100 / (max - min), truncated toward zero; 0 for an empty range.
int GaugePercent(int progress, int minValue, int maxValue);

// The part of the range reached, 0 to 1; 0 for an empty range.
double GaugeFraction(int progress, int minValue, int maxValue);

// The text over a gauge: the percentage with `calcPercents`, the progress
// itself without, then `suffix`.
QString GaugeText(int progress, int minValue, int maxValue, bool calcPercents,
                  const QString& suffix);

// A gauge's new progress (before clamping), or nothing while timed out.
std::optional<int> GaugeProgress(float value, uint32_t timeoutCount);
