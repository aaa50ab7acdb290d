// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recording preview grid's contents: a heading row (the view's header),
// column 0 the line number, column 1 the time, then one column per register,
// and one empty row after the last data row. Rows are kept compactly (one
// string each, allocated to its length) and only the newest MaxRows of them:
// at "Max " a grid of every row would grow without end (200 rows a second are
// 17 million a day). At MaxRows, rows of 16 long values take about 4 MB
// (bench/bench_record_preview).

#include "recording/record_line.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <deque>
#include <string>
#include <vector>

class TRecordPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int MaxRows = 20'000; // 100 s at 200 rows a second
    static constexpr int InitialColumns = 2;

    explicit TRecordPreviewModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Adds columns up to `count`; columns are never removed.
    void EnsureColumns(int count);
    void SetHeading(int column, const QString& text);
    // Appends rows after the last data row; the oldest go beyond MaxRows.
    // Returns how many of the oldest rows went.
    int AppendRows(const std::vector<RecordPreviewRow>& rows);
    // Empties every data row; headings and columns stay.
    void ClearRows();
    int DataRowCount() const { return static_cast<int>(rows_.size()); }

private:
    QString Field(int row, int column) const;

    int columns_ = InitialColumns;
    QStringList headings_{QString(), QString()};
    std::deque<std::string> rows_; // fields separated by '\0'
};
