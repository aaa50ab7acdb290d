// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The points of one chart series, in a bounded amount of memory however long
// the chart runs.
//
// Time is cut into buckets of equal width on a grid starting at x = 0. A bucket
// keeps four points of what fell into it: the first, the lowest, the highest
// and the last, so the line drawn through them in time order covers exactly
// the band the full data covers in that stretch of time. While the buckets are
// narrower than a point spacing every point is kept as it came. When there are
// more than `capacity` buckets, neighbouring pairs merge (first of the earlier,
// last of the later, the lower minimum, the higher maximum) and the width
// doubles, so the count halves and the resolution stays at or below
// span / (capacity / 2). At the default capacity that is several buckets per
// screen pixel of the chart, so the drawing does not change visibly.
//
// A scrolling chart also drops what has left its window (DropBefore), keeping
// one point before the left edge so the line still enters from there.

#include <cstddef>
#include <cstdint>
#include <deque>

class ChartSeriesStore {
public:
    struct Point {
        double X = 0;
        float Y = 0;
        bool operator==(const Point&) const = default;
    };

    static constexpr size_t DefaultCapacity = 4096;
    static constexpr double StartWidth = 0.001; // one millisecond: the chart's time step

    explicit ChartSeriesStore(size_t capacity = DefaultCapacity);

    // x must not be smaller than the x of the point added before (x >= 0).
    void Add(double x, float y);
    // Forgets the buckets that lie wholly before x, but one point before x stays.
    void DropBefore(double x);
    void Clear();

    bool Empty() const { return buckets_.empty(); }
    size_t BucketCount() const { return buckets_.size(); }
    double BucketWidth() const { return width_; }
    // Changes with every Add, DropBefore that dropped something, and Clear.
    uint64_t Revision() const { return revision_; }

    // Calls f(Point) for the points to draw, in time order, each once.
    template <typename F> void ForEachPoint(F&& f) const {
        for (const Bucket& b : buckets_) {
            f(b.First);
            const bool minFirst = b.Min.X <= b.Max.X;
            const Point& a = minFirst ? b.Min : b.Max;
            const Point& c = minFirst ? b.Max : b.Min;
            if (!(a == b.First)) f(a);
            if (!(c == a) && !(c == b.First)) f(c);
            if (!(b.Last == c) && !(b.Last == a) && !(b.Last == b.First)) f(b.Last);
        }
    }
    // How many points ForEachPoint gives at most: for reserving.
    size_t PointCountBound() const { return buckets_.size() * 4; }

private:
    struct Bucket {
        int64_t Index = 0; // floor(x / width) of its points
        Point First, Min, Max, Last;
    };

    void MergePairs();

    std::deque<Bucket> buckets_;
    size_t capacity_;
    double width_ = StartWidth;
    uint64_t revision_ = 0;
};
