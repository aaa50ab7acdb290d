// SPDX-License-Identifier: GPL-3.0-or-later
// How the display widgets turn a register into what they show.
#include "support/qt_printers.h"
#include "visualisation/widget_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The cases fix the timeout threshold. Up to four missed replies, the value and the unit are
// joined exactly as given, so any space has to come from the unit itself. From the fifth miss on,
// the text is "timeout" whatever the value.
TEST(ValueWidgetText, ValueAndUnitWithNothingBetween) {
    struct Case {
        const char* valueText;
        const char* unit;
        uint32_t timeouts;
        const char* shown;
    };
    const Case cases[] = {
        {"12.5", "bar", 0, "12.5bar"}, {"12.5", " bar", 0, "12.5 bar"},
        {"30.0", "°C", 4, "30.0°C"}, // fourth miss: still the value
        {"30.0", "°C", 5, "timeout"},  {"30.0", "°C", 200, "timeout"},
        {"-1.2346", "", 0, "-1.2346"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueWidgetText(c.valueText, c.unit, c.timeouts), QString::fromUtf8(c.shown))
            << c.valueText << " " << c.timeouts;
}

// Values are truncated toward zero, so -3.7 gives -3 and -0.5 gives 0. Anything beyond the int
// range, infinity included, saturates at the matching int limit. NaN yields no value at all.
TEST(TruncatedValue, TowardZeroAndWithinInt) {
    EXPECT_EQ(TruncatedValue(-3.7f), -3);
    EXPECT_EQ(TruncatedValue(99.9f), 99);
    EXPECT_EQ(TruncatedValue(-0.5f), 0);
    EXPECT_EQ(TruncatedValue(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(TruncatedValue(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(TruncatedValue(std::numeric_limits<float>::infinity()),
              std::numeric_limits<int>::max());
    EXPECT_FALSE(TruncatedValue(std::nanf("")).has_value());
}

struct BarCase {
    float value;
    uint32_t timeouts;
    int maximum;
    int orientation;
    std::optional<int> position; // nothing: the bar keeps its position
};

class BarPositionTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarPositionTest, FollowsTheRule) {
    const BarCase& c = GetParam();
    EXPECT_EQ(BarPosition(c.value, c.timeouts, c.maximum, c.orientation), c.position);
}

// Horizontal cases take the truncated value (99.9 gives 99). Vertical cases take maximum minus it:
// 100 - 99 = 1, and 100 - (-3) = 103. Horizontal values at or above the maximum (100, 250) give
// nothing, and so does a maximum of 0. Five timeouts give nothing in either orientation. For -1e20
// vertical, truncation saturates at the int minimum, yet the result is the int maximum rather than
// an overflow.
INSTANTIATE_TEST_SUITE_P(Bars, BarPositionTest,
                         ::testing::Values(BarCase{99.9f, 0, 100, BarHorizontal, 99},
                                           BarCase{100.0f, 0, 100, BarHorizontal, std::nullopt},
                                           BarCase{250.0f, 0, 100, BarHorizontal, std::nullopt},
                                           BarCase{99.9f, 0, 100, BarVertical, 1},
                                           BarCase{0.0f, 0, 100, BarVertical, 100},
                                           BarCase{-3.7f, 0, 100, BarHorizontal, -3},
                                           BarCase{-3.7f, 0, 100, BarVertical, 103},
                                           BarCase{50.0f, 4, 100, BarVertical, 50},
                                           BarCase{50.0f, 5, 100, BarVertical, std::nullopt},
                                           BarCase{50.0f, 5, 100, BarHorizontal, std::nullopt},
                                           BarCase{0.0f, 0, 0, BarHorizontal, std::nullopt},
                                           BarCase{-1e20f, 0, 100, BarVertical,
                                                   std::numeric_limits<int>::max()}));

// Horizontal fill is position over maximum (25/100 = 0.25), and vertical fill is its complement
// (0.75). Positions past either end clamp, so vertical 103 shows empty and vertical -3 shows full.
// A maximum of 0 shows empty.
TEST(BarFillFraction, OutsideTheRangeShowsFullOrEmpty) {
    struct Case {
        int position, maximum, orientation;
        double fill;
    };
    const Case cases[] = {
        {25, 100, BarHorizontal, 0.25}, {25, 100, BarVertical, 0.75},
        {-3, 100, BarHorizontal, 0.0},  {103, 100, BarVertical, 0.0},
        {-3, 100, BarVertical, 1.0},    {500, 100, BarHorizontal, 1.0},
        {5, 0, BarHorizontal, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(BarFillFraction(c.position, c.maximum, c.orientation), c.fill)
            << c.position << "/" << c.maximum << " orientation " << c.orientation;
}

// ClampProgress first holds the fed value inside min..max (300 becomes 200, -5 becomes 0).
// GaugeText then prints either that value or its share of the range, rounded down: 1 of 0..3 is
// 33% and 2 is 66%. A zero-width range such as 7..7 gives 0%.
TEST(GaugeRules, TextClampAndPercent) {
    struct Case {
        int fed, minValue, maxValue;
        bool percents;
        const char* suffix;
        const char* text;
    };
    const Case cases[] = {
        {50, 0, 200, true, "%", "25%"},
        {50, 0, 200, false, "", "50"},
        {300, 0, 200, true, "%", "100%"},
        {300, 0, 200, false, "", "200"},
        {-5, 0, 200, true, "%", "0%"},
        {7, 7, 7, true, "%", "0%"},
        {1, 0, 3, true, "%", "33%"},
        {2, 0, 3, true, "%", "66%"},
        {-150, -200, -100, true, "%", "50%"},
        // The whole int range: no overflow on the way.
        {0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), true, "%", "50%"},
    };
    for (const Case& c : cases) {
        const int progress = ClampProgress(c.fed, c.minValue, c.maxValue);
        EXPECT_EQ(GaugeText(progress, c.minValue, c.maxValue, c.percents, c.suffix), c.text)
            << c.fed << " in " << c.minValue << ".." << c.maxValue;
    }
}

// Progress truncates toward zero like TruncatedValue. At five timeouts it yields nothing, so the
// gauge is left where it was.
TEST(GaugeRules, ProgressFreezesWhileTimedOut) {
    EXPECT_EQ(GaugeProgress(-3.7f, 0), -3);
    EXPECT_EQ(GaugeProgress(42.9f, 4), 42);
    EXPECT_FALSE(GaugeProgress(42.9f, 5).has_value());
}

} // namespace
