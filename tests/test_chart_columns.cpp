// SPDX-License-Identifier: GPL-3.0-or-later
// A series reduced to pixel columns for drawing: per column the lowest and
// highest value and where the line crosses the column's edges (its first and
// last value when nothing lies beyond), the lines entering and leaving the
// plot from outside points, gaps, values that are not finite, and one series
// not leaking into the next.
#include "recording/chart_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

void PrintTo(const ChartColumn& c, std::ostream* os) {
    *os << "{" << c.Column << ": " << c.Enter << " " << c.Min << " " << c.Max << " " << c.Leave
        << "}";
}

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

struct Point {
    double x;
    float y;
};

std::vector<ChartColumn> Reduce(const ChartColumnGrid& grid, const std::vector<Point>& points) {
    ChartColumns columns;
    columns.Start(grid);
    for (const Point& p : points)
        columns.Add(p.x, p.y);
    columns.Finish();
    return columns.Columns();
}

ChartColumn Single(int column, float y) {
    return {column, y, y, y, y};
}

// A column: the line enters at `enter`, spans `min`..`max` and leaves at `leave`.
ChartColumn Col(int column, double enter, float min, float max, double leave) {
    return {column, static_cast<float>(enter), min, max, static_cast<float>(leave)};
}

struct ColumnCase {
    const char* name;
    ChartColumnGrid grid;
    std::vector<Point> points;
    std::vector<ChartColumn> expected;
};

void PrintTo(const ColumnCase& c, std::ostream* os) {
    *os << c.name;
}

class Columns : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(Columns, KeepWhatTheLineCovers) {
    const std::vector<ChartColumn> got = Reduce(GetParam().grid, GetParam().points);
    ASSERT_EQ(got.size(), GetParam().expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        const ChartColumn& e = GetParam().expected[i];
        EXPECT_EQ(got[i].Column, e.Column) << i;
        EXPECT_FLOAT_EQ(got[i].Enter, e.Enter) << i;
        EXPECT_FLOAT_EQ(got[i].Min, e.Min) << i;
        EXPECT_FLOAT_EQ(got[i].Max, e.Max) << i;
        EXPECT_FLOAT_EQ(got[i].Leave, e.Leave) << i;
    }
}

const ChartColumnGrid Ten{0, 10, 10}; // one column per unit of x

INSTANTIATE_TEST_SUITE_P(
    ChartColumns, Columns,
    ::testing::Values(
        // The line from (0.5, 1) to (1.5, -2) crosses the edge 1 at -0.5.
        ColumnCase{"OnePointPerColumnJoinedAtTheEdges",
                   Ten,
                   {{0.5, 1}, {1.5, -2}, {2.5, 3}},
                   {Col(0, 1, 1, 1, -0.5), Col(1, -0.5, -2, -2, 0.5), Col(2, 0.5, 3, 3, 3)}},
        ColumnCase{"ExtremesInsideAColumnFirstAndLastAtItsEdges",
                   Ten,
                   {{3.1, 5}, {3.2, -2}, {3.3, 9}, {3.4, 1}},
                   {Col(3, 5, -2, 9, 1)}},
        ColumnCase{"ExtremesAtTheColumnsEnds", Ten, {{3.1, -4}, {3.5, 0}, {3.9, 7}},
                   {Col(3, -4, -4, 7, 7)}},
        ColumnCase{"AGapLeavesItsColumnsEmpty",
                   Ten,
                   {{1.2, 4}, {1.8, 6}, {7.5, -1}},
                   {Col(1, 4, 4, 6, 6 - 7 * 0.2 / 5.7), Col(7, 6 - 7 * 5.2 / 5.7, -1, -1, -1)}},
        ColumnCase{"ValuesNotFiniteAreLeftOut",
                   Ten,
                   {{1.1, 2}, {1.2, NaN}, {1.3, Inf}, {1.4, -3}, {2.5, NaN}, {4.1, -Inf}, {4.2, 6}},
                   {Col(1, 2, -3, 2, -3 + 9 * 0.6 / 2.8), Col(4, -3 + 9 * 2.6 / 2.8, 6, 6, 6)}},
        // Only the last point before counts: the line from (-1, 10) to (0.5, 20)
        // reaches the plot at 10 + 10 * 1 / 1.5.
        ColumnCase{"TheLineFromTheLastPointBeforeEnters",
                   Ten,
                   {{-5, 100}, {-1, 10}, {0.5, 20}},
                   {Single(-1, 10 + 10 / 1.5f), Col(0, 10 + 10 / 1.5, 20, 20, 20)}},
        ColumnCase{"AnEnteringLineOverEmptyColumns",
                   Ten,
                   {{-1, 0}, {4.5, 11}},
                   {Single(-1, 2), Col(4, 10, 11, 11, 11)}},
        ColumnCase{"TheLineToTheFirstPointAfterLeaves",
                   Ten,
                   {{9.5, 0}, {11, 30}, {12, 1000}},
                   {Col(9, 0, 0, 0, 10), Single(10, 10)}},
        ColumnCase{"TheRightEdgeItselfLiesAfter", Ten, {{9.5, 0}, {10, 5}},
                   {Col(9, 0, 0, 0, 5), Single(10, 5)}},
        ColumnCase{"ALineAcrossTheWholePlot",
                   Ten,
                   {{-1, 0}, {11, 12}},
                   {Single(-1, 1), Single(10, 11)}},
        ColumnCase{"OnlyPointsBeforeReachNothing", Ten, {{-3, 1}, {-2, 2}}, {}},
        ColumnCase{"OnlyPointsAfterReachNothing", Ten, {{11, 1}, {12, 2}}, {}},
        // Four columns of a quarter each.
        ColumnCase{"AGridAwayFromZero",
                   ChartColumnGrid{100, 101, 4},
                   {{100.1, 1}, {100.3, 2}, {100.45, 3}, {100.99, 4}},
                   {Col(0, 1, 1, 1, 1.75), Col(1, 1.75, 2, 3, 3 + 0.2 / 2.16),
                    Col(3, 3 + 1.2 / 2.16, 4, 4, 4)}},
        ColumnCase{"AnEmptyGridTakesNothing", ChartColumnGrid{0, 10, 0}, {{1, 1}}, {}},
        ColumnCase{"AnInvertedGridTakesNothing", ChartColumnGrid{10, 0, 10}, {{1, 1}}, {}}),
    [](const ::testing::TestParamInfo<ColumnCase>& info) { return std::string(info.param.name); });

TEST(ChartColumns, ASeriesStartsAfreshWithoutThePointsOfTheOneBefore) {
    ChartColumns columns;
    columns.Start(Ten);
    columns.Add(-1, 50); // would make an entering line for the next series
    columns.Add(2.5, 1);
    columns.Add(20, 7); // and a leaving one
    columns.Finish();
    ASSERT_EQ(columns.Columns().size(), 3u);

    columns.Start(Ten);
    columns.Add(4.5, 3);
    columns.Finish();
    ASSERT_EQ(columns.Columns().size(), 1u);
    EXPECT_EQ(columns.Columns()[0], Single(4, 3));
}

TEST(ChartColumns, DenseDataKeepsEveryColumnsEnvelope) {
    // 200 380 noisy points, 233 in each of 860 columns, checked column by
    // column against a plain reckoning of the points in it.
    const ChartColumnGrid grid{3, 1003, 860};
    const double width = (grid.Upper - grid.Lower) / grid.Count;
    constexpr int PerColumn = 233;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-100, 100);
    std::vector<Point> points;
    for (int c = 0; c < grid.Count; ++c)
        for (int k = 0; k < PerColumn; ++k)
            points.push_back({grid.Lower + (c + (k + 0.5) / PerColumn) * width, noise(random)});
    const std::vector<ChartColumn> got = Reduce(grid, points);

    ASSERT_EQ(got.size(), static_cast<size_t>(grid.Count));
    for (int c = 0; c < grid.Count; ++c) {
        const auto first = points.begin() + c * PerColumn;
        const auto [low, high] = std::minmax_element(
            first, first + PerColumn, [](const Point& a, const Point& b) { return a.y < b.y; });
        const ChartColumn& g = got[static_cast<size_t>(c)];
        EXPECT_EQ(g.Column, c);
        EXPECT_EQ(g.Min, low->y) << c;
        EXPECT_EQ(g.Max, high->y) << c;
        if (c == 0) {
            EXPECT_EQ(g.Enter, first->y);
            continue;
        }
        // Neighbours meet at their common edge, on the line between the
        // last point of one and the first of the other.
        EXPECT_EQ(g.Enter, got[static_cast<size_t>(c - 1)].Leave) << c;
        EXPECT_GE(g.Enter, std::min(first[-1].y, first->y)) << c;
        EXPECT_LE(g.Enter, std::max(first[-1].y, first->y)) << c;
    }
    EXPECT_EQ(got.back().Leave, points.back().y);
}

} // namespace
