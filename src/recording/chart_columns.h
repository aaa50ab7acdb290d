#pragma once
// A series' points reduced to what a screen can show of them: for each pixel
// column of the plot area the first, lowest, highest and last value that fall
// into it, so a drawing of one vertical span per column and a line between
// columns that lie apart covers exactly the pixels all points would cover,
// whatever their number. However dense the data, a series costs at most one
// span per column to draw.
//
// Points before the first column and after the last are not shown, but the
// line from the nearest of them still enters and leaves the plot: each side
// keeps one entry in the column just outside (-1, Count) with the value
// where that line crosses it. Values that are not finite are left out.

#include <cstdint>
#include <vector>

struct ChartColumn {
    int Column = 0; // 0 .. Count-1 on the plot; -1 and Count just outside it
    float First = 0, Min = 0, Max = 0, Last = 0;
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

    // The value where the line from `from` to (position, y) crosses the
    // middle of column `column`.
    static float Crossing(const Outside& from, double position, float y, int column);
    void AddInside(int column, float y);

    ChartColumnGrid grid_;
    double scale_ = 0; // columns per unit of x
    bool open_ = false;
    Outside before_;   // the last point before column 0
    Outside after_;    // the first point after the last column
    Outside previous_; // the last point inside, for the line to `after_`
    std::vector<ChartColumn> columns_;
};
