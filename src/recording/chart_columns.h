// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A series' points reduced to what a screen can show of them: for each pixel
// column of the plot area the lowest and highest value that fall into it and
// where the line through the points crosses the column's left and right
// edges. A column's line covers the values from the lowest to the highest of
// these four, so drawing one vertical span per column, and a straight line
// over columns without points, covers the pixels a line through all points
// covers, whatever their number.
//
// Points before the first column and after the last are not shown, but the
// line from the nearest of them still enters and leaves the plot: each side
// keeps an entry in the column just outside (-1, Count) holding the value
// where that line crosses the plot's edge. Values that are not finite are
// left out.

#include <cstdint>
#include <vector>

struct ChartColumn {
    int Column = 0; // 0 .. Count-1 on the plot; -1 and Count just outside it
    float Enter = 0; // the line at the left edge; the first value when no point lies before
    float Min = 0, Max = 0;
    float Leave = 0; // the line at the right edge; the last value when no point lies after
    bool operator==(const ChartColumn&) const = default;
};

// Which column an x falls into: [Lower, Upper) cut into Count equal columns.
struct ChartColumnGrid {
    double Lower = 0;
    double Upper = 1;
    int Count = 1;
    bool operator==(const ChartColumnGrid&) const = default;
};

class ChartColumns {
public:
    // Empties the columns and starts over on `grid` (an empty or inverted
    // grid takes nothing).
    void Start(const ChartColumnGrid& grid);
    // x in time order, each not smaller than the one before.
    void Add(double x, float y);
    // The columns, left to right, each once; after Finish.
    void Finish();
    const std::vector<ChartColumn>& Columns() const { return columns_; }

private:
    struct Outside {
        bool Set = false;
        double Position = 0; // in columns, from the left edge of column 0
        float Y = 0;
    };

    // The value of the line from `from` to (position, y) where it crosses
    // the edge `edge` (column `edge` starts there), within the two points.
    static float Crossing(const Outside& from, double position, float y, int edge);

    ChartColumnGrid grid_;
    double scale_ = 0; // columns per unit of x
    bool open_ = false;
    Outside before_;   // the last point before column 0
    Outside after_;    // the first point after the last column
    Outside previous_; // the last point inside, for the line to `after_`
    std::vector<ChartColumn> columns_;
};
