// A series reduced to pixel columns for drawing: per column the first,
// lowest, highest and last value in time order, the lines entering and
// leaving the plot from outside points, gaps, values that are not finite,
// and one series not leaking into the next.
#include "recording/chart_columns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

void PrintTo(const ChartColumn& c, std::ostream* os) {
    *os << "{" << c.Column << ": " << c.First << " " << c.Min << " " << c.Max << " " << c.Last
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
        EXPECT_FLOAT_EQ(got[i].First, e.First) << i;
        EXPECT_FLOAT_EQ(got[i].Min, e.Min) << i;
        EXPECT_FLOAT_EQ(got[i].Max, e.Max) << i;
        EXPECT_FLOAT_EQ(got[i].Last, e.Last) << i;
    }
}

const ChartColumnGrid Ten{0, 10, 10}; // one column per unit of x

INSTANTIATE_TEST_SUITE_P(
    ChartColumns, Columns,
    ::testing::Values(
        ColumnCase{"OnePointPerColumnAsItCame",
                   Ten,
                   {{0.5, 1}, {1.5, -2}, {2.5, 3}},
                   {Single(0, 1), Single(1, -2), Single(2, 3)}},
        ColumnCase{"ExtremesInsideAColumnFirstAndLastInOrder",
                   Ten,
                   {{3.1, 5}, {3.2, -2}, {3.3, 9}, {3.4, 1}},
                   {{3, 5, -2, 9, 1}}},
        ColumnCase{"ExtremesAtTheColumnsEnds", Ten, {{3.1, -4}, {3.5, 0}, {3.9, 7}}, {{3, -4, -4, 7, 7}}},
        ColumnCase{"AGapLeavesItsColumnsEmpty",
                   Ten,
                   {{1.2, 4}, {1.8, 6}, {7.5, -1}},
                   {{1, 4, 4, 6, 6}, Single(7, -1)}},
        ColumnCase{"ValuesNotFiniteAreLeftOut",
                   Ten,
                   {{1.1, 2}, {1.2, NaN}, {1.3, Inf}, {1.4, -3}, {2.5, NaN}, {4.1, -Inf}, {4.2, 6}},
                   {{1, 2, -3, 2, -3}, Single(4, 6)}},
        ColumnCase{"TheLineFromTheLastPointBeforeEnters",
                   Ten,
                   {{-5, 100}, {-1, 10}, {0.5, 20}},
                   // the middle of column -1 lies a third of the way from (-1, 10) to (0.5, 20)
                   {Single(-1, 10 + 10.0f / 3), Single(0, 20)}},
        ColumnCase{"APointInTheColumnNextToTheEdgeIsTakenAsItIs",
                   Ten,
                   {{-0.2, 4}, {0.5, 8}},
                   {Single(-1, 4), Single(0, 8)}},
        ColumnCase{"TheLineToTheFirstPointAfterLeaves",
                   Ten,
                   {{9.5, 0}, {11, 30}, {12, 1000}},
                   {Single(9, 0), Single(10, 20)}},
        ColumnCase{"TheRightEdgeItselfLiesAfter", Ten, {{9.5, 0}, {10, 5}}, {Single(9, 0), Single(10, 5)}},
        ColumnCase{"ALineAcrossTheWholePlot",
                   Ten,
                   {{-1, 0}, {11, 12}},
                   {Single(-1, 0.5f), Single(10, 11.5f)}},
        ColumnCase{"OnlyPointsBeforeReachNothing", Ten, {{-3, 1}, {-2, 2}}, {}},
        ColumnCase{"OnlyPointsAfterReachNothing", Ten, {{11, 1}, {12, 2}}, {}},
        ColumnCase{"AGridAwayFromZero",
                   ChartColumnGrid{100, 101, 4},
                   {{100.1, 1}, {100.3, 2}, {100.45, 3}, {100.99, 4}},
                   {Single(0, 1), {1, 2, 2, 3, 3}, Single(3, 4)}},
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
    std::vector<ChartColumn> expected;
    for (int c = 0; c < grid.Count; ++c)
        for (int k = 0; k < PerColumn; ++k) {
            const Point p{grid.Lower + (c + (k + 0.5) / PerColumn) * width, noise(random)};
            points.push_back(p);
            if (k == 0) {
                expected.push_back(Single(c, p.y));
                continue;
            }
            ChartColumn& e = expected.back();
            e.Last = p.y;
            e.Min = std::min(e.Min, p.y);
            e.Max = std::max(e.Max, p.y);
        }
    EXPECT_EQ(Reduce(grid, points), expected);
}

} // namespace
