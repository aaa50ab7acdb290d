// SPDX-License-Identifier: GPL-3.0-or-later
// The recording preview's rows at "Max ": rows as the recording page gets
// them at 200 a second, one at a time, with 16 registers of long value texts
// (11 characters), eight-digit line numbers (a day at 200 a second is 17.28 M
// lines) and the longest time. Prints measured/limit for the heap the preview
// grid's model takes at its full window of rows (limit 8 MB: a small part of
// the program's 96 MB, whatever runs how long), once the window is full and
// again after three times as many rows, to show that it no longer grows.

#include "recording/ui/record_preview_model.h"

#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double LimitMb = 8.0;
constexpr int Registers = 16;
constexpr uint32_t FirstLine = 17'000'000;

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

RecordPreviewRow Row(uint32_t line) {
    RecordPreviewRow row;
    row.LineNumber = line;
    row.Time = "23:59:59:999";
    for (int k = 0; k < Registers; ++k) {
        std::string value = "-" + std::to_string(1'000'000 + (line * 7 + uint32_t(k)) % 8'999'999);
        value.insert(value.size() - 2, ",");
        row.Values.push_back(std::move(value)); // "-1234567,89"
    }
    return row;
}

double Megabytes(size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

} // namespace

int main() {
    const size_t before = HeapInUse();
    TRecordPreviewModel model;
    model.EnsureColumns(2 + Registers);
    std::vector<RecordPreviewRow> one(1);
    uint32_t line = FirstLine;
    const auto feed = [&](int rows) {
        for (int i = 0; i < rows; ++i) {
            one[0] = Row(line++);
            model.AppendRows(one);
        }
    };

    feed(TRecordPreviewModel::MaxRows);
    const double full = Megabytes(HeapInUse() - before);
    feed(3 * TRecordPreviewModel::MaxRows);
    const double later = Megabytes(HeapInUse() - before);

    std::printf("preview window %d rows of %d registers, %.0f bytes a row\n", model.DataRowCount(),
                Registers, later * 1024 * 1024 / model.DataRowCount());
    std::printf("preview rows at a full window    %6.2f MB / %.0f MB = %.3f\n", full, LimitMb,
                full / LimitMb);
    std::printf("after 3 windows more             %6.2f MB / %.0f MB = %.3f\n", later, LimitMb,
                later / LimitMb);
    return 0;
}
