// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/chart_series_store.h"

#include <algorithm>
#include <cmath>

ChartSeriesStore::ChartSeriesStore(size_t capacity) : capacity_(std::max<size_t>(capacity, 2)) {}

void ChartSeriesStore::Add(double x, float y) {
    ++revision_;
    const Point p{x, y};
    // x / width_ rounds the same way for every width (they differ by powers
    // of two), so an index here always equals the merged index (old >> 1).
    const auto index = static_cast<int64_t>(std::floor(x / width_));
    if (!buckets_.empty() && buckets_.back().Index == index) {
        Bucket& b = buckets_.back();
        b.Last = p;
        if (y < b.Min.Y) b.Min = p;
        if (y > b.Max.Y) b.Max = p;
        return;
    }
    buckets_.push_back({index, p, p, p, p});
    if (buckets_.size() <= capacity_) return;
    // Down to three quarters at most, so merging stays rare: sparse points
    // (wider apart than the buckets) need more than one doubling.
    while (buckets_.size() > capacity_ / 4 * 3)
        MergePairs();
}

void ChartSeriesStore::MergePairs() {
    width_ *= 2;
    size_t out = 0;
    for (size_t i = 0; i < buckets_.size(); ++i) {
        Bucket b = buckets_[i];
        b.Index >>= 1;
        if (out > 0 && buckets_[out - 1].Index == b.Index) {
            Bucket& merged = buckets_[out - 1];
            merged.Last = b.Last;
            // On a tie the earlier point stays: it is the one the line reaches first.
            if (b.Min.Y < merged.Min.Y) merged.Min = b.Min;
            if (b.Max.Y > merged.Max.Y) merged.Max = b.Max;
        } else {
            buckets_[out++] = b;
        }
    }
    buckets_.resize(out);
}

void ChartSeriesStore::DropBefore(double x) {
    size_t drop = 0;
    while (drop + 1 < buckets_.size() && buckets_[drop + 1].First.X <= x)
        ++drop;
    if (drop == 0) return;
    buckets_.erase(buckets_.begin(), buckets_.begin() + static_cast<std::ptrdiff_t>(drop));
    ++revision_;
}

void ChartSeriesStore::Clear() {
    buckets_.clear();
    width_ = StartWidth;
    ++revision_;
}
