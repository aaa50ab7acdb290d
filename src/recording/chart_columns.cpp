#include "recording/chart_columns.h"

#include <algorithm>
#include <cmath>

void ChartColumns::Start(const ChartColumnGrid& grid) {
    grid_ = grid;
    columns_.clear();
    before_ = after_ = previous_ = {};
    const double span = grid.Upper - grid.Lower;
    open_ = grid.Count > 0 && span > 0 && std::isfinite(span);
    scale_ = open_ ? grid.Count / span : 0;
}

float ChartColumns::Crossing(const Outside& from, double position, float y, int column) {
    const double middle = column + 0.5;
    const double run = position - from.Position;
    const double t = run > 0 ? std::clamp((middle - from.Position) / run, 0.0, 1.0) : 1.0;
    return static_cast<float>(from.Y + (static_cast<double>(y) - from.Y) * t);
}

void ChartColumns::AddInside(int column, float y) {
    if (!columns_.empty() && columns_.back().Column >= column) {
        ChartColumn& c = columns_.back();
        c.Last = y;
        c.Min = std::min(c.Min, y);
        c.Max = std::max(c.Max, y);
        return;
    }
    columns_.push_back({column, y, y, y, y});
}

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
    if (columns_.empty() && before_.Set) {
        const float entering = Crossing(before_, position, y, -1);
        columns_.push_back({-1, entering, entering, entering, entering});
    }
    AddInside(static_cast<int>(position), y);
    previous_ = {true, position, y};
}

void ChartColumns::Finish() {
    if (!open_) return;
    open_ = false;
    if (!after_.Set) return;
    const Outside* from = previous_.Set ? &previous_ : before_.Set ? &before_ : nullptr;
    if (!from) return; // nothing on the plot or before it: no line reaches it
    if (!previous_.Set) {
        // One line across the whole plot, from before it to after it.
        const float entering = Crossing(before_, after_.Position, after_.Y, -1);
        columns_.push_back({-1, entering, entering, entering, entering});
    }
    const float leaving = Crossing(*from, after_.Position, after_.Y, grid_.Count);
    columns_.push_back({grid_.Count, leaving, leaving, leaving, leaving});
}
