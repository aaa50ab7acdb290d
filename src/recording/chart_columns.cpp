// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/chart_columns.h"

#include <algorithm>
#include <cmath>

// Every piece of state is reset, so Start can reuse the object for a new grid. scale_ maps x to
// column positions: Lower 0, Upper 2 and Count 400 give 200 columns per unit of x. A grid with no
// columns, or a span that is zero, negative or not finite, leaves open_ false, so Add ignores
// every point.
void ChartColumns::Start(const ChartColumnGrid& grid) {
    grid_ = grid;
    columns_.clear();
    before_ = after_ = previous_ = {};
    const double span = grid.Upper - grid.Lower;
    open_ = grid.Count > 0 && span > 0 && std::isfinite(span);
    scale_ = open_ ? grid.Count / span : 0;
}

// t is the fraction of the way from `from` to the new point at which the edge lies, clamped to the
// two points. From position 1.5 with y 0 to position 3.5 with y 10, edge 2 gives t = 0.25 and y =
// 2.5. With no run, the new point's y is used.
float ChartColumns::Crossing(const Outside& from, double position, float y, int edge) {
    const double run = position - from.Position;
    const double t = run > 0 ? std::clamp((edge - from.Position) / run, 0.0, 1.0) : 1.0;
    return static_cast<float>(from.Y + (static_cast<double>(y) - from.Y) * t);
}

// Once a point past the last column has been seen, later points are ignored, because x never
// decreases. before_ is overwritten by each earlier point, so it ends up holding the one nearest
// the plot.
void ChartColumns::Add(double x, float y) {
    if (!open_ || after_.Set || !std::isfinite(x) || !std::isfinite(y)) return;
    const double position = (x - grid_.Lower) * scale_;
    if (position < 0) {
        before_ = {true, position, y};
        return;
    }
    if (position >= grid_.Count) {
        after_ = {true, position, y};
        return;
    }
    const int column = static_cast<int>(position);
    // A point in the same column as the last entry only widens its range and moves its Leave.
    if (!columns_.empty() && columns_.back().Column >= column) {
        ChartColumn& c = columns_.back();
        c.Min = std::min(c.Min, y);
        c.Max = std::max(c.Max, y);
        c.Leave = y;
    } else {
        float enter = y;
        // Moving to a new column closes the old one at its right edge and opens the new one at its
        // left edge, both on the line from the previous point. Columns skipped in between get no
        // entry.
        if (!columns_.empty()) {
            columns_.back().Leave = Crossing(previous_, position, y, columns_.back().Column + 1);
            enter = Crossing(previous_, position, y, column);
        } else if (before_.Set) {
            const float edge = Crossing(before_, position, y, 0);
            columns_.push_back({-1, edge, edge, edge, edge});
            enter = Crossing(before_, position, y, column);
        }
        columns_.push_back({column, enter, y, y, y});
    }
    previous_ = {true, position, y};
}

// open_ is cleared, so a second call, or an Add before the next Start, does nothing.
void ChartColumns::Finish() {
    if (!open_) return;
    open_ = false;
    if (!after_.Set) return;
    // The last inside column's Leave becomes the crossing at its right edge on the way to the
    // point after the plot; the Count entry below then holds the crossing at the plot's right
    // edge.
    if (previous_.Set) {
        ChartColumn& last = columns_.back();
        last.Leave = Crossing(previous_, after_.Position, after_.Y, last.Column + 1);
    } else if (before_.Set) {
        // One line across the whole plot, from before it to after it.
        const float edge = Crossing(before_, after_.Position, after_.Y, 0);
        columns_.push_back({-1, edge, edge, edge, edge});
    } else {
        return; // nothing on the plot or before it: no line reaches it
    }
    const Outside& from = previous_.Set ? previous_ : before_;
    const float edge = Crossing(from, after_.Position, after_.Y, grid_.Count);
    columns_.push_back({grid_.Count, edge, edge, edge, edge});
}
