// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/ui/record_preview_model.h"

#include <QApplication>
#include <QPalette>

#include <charconv>

TRecordPreviewModel::TRecordPreviewModel(QObject* parent) : QAbstractTableModel(parent) {}

int TRecordPreviewModel::rowCount(const QModelIndex& parent) const {
    // The count is the data rows plus one empty trailing row. A valid parent gets none, since the
    // model is a flat table.
    return parent.isValid() ? 0 : DataRowCount() + 1;
}

int TRecordPreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QString TRecordPreviewModel::Field(int row, int column) const {
    // Out-of-range rows, including the trailing empty row at DataRowCount(), read as empty text.
    if (row < 0 || row >= DataRowCount()) return {};
    const std::string& text = rows_[static_cast<size_t>(row)];
    size_t start = 0;
    // Column k starts just after the k-th '\0'. For the row "12\0 10:00:01\0 3.5", column 2 skips
    // two separators and yields "3.5". A column past the row's last field returns empty.
    for (int k = 0; k < column; ++k) {
        start = text.find('\0', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    const size_t end = text.find('\0', start);
    return QString::fromUtf8(
        text.data() + start,
        static_cast<qsizetype>((end == std::string::npos ? text.size() : end) - start));
}

QVariant TRecordPreviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return Field(index.row(), index.column());
    // Only column 0 gets the palette's button brush, since it stands in for the hidden vertical
    // header.
    if (role == Qt::BackgroundRole && index.column() == 0)
        return QApplication::palette().button(); // the fixed column
    return {};
}

QVariant TRecordPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < headings_.size())
        return headings_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

void TRecordPreviewModel::EnsureColumns(int count) {
    if (count <= columns_) return;
    // The begin call must come before columns_ changes, so attached views still see the old count
    // when told of the insertion.
    beginInsertColumns({}, columns_, count - 1);
    columns_ = count;
    while (headings_.size() < columns_)
        headings_.append(QString());
    endInsertColumns();
}

void TRecordPreviewModel::SetHeading(int column, const QString& text) {
    // Out-of-range columns and unchanged text emit nothing.
    if (column < 0 || column >= columns_ || headings_[column] == text) return;
    headings_[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int TRecordPreviewModel::AppendRows(const std::vector<RecordPreviewRow>& rows) {
    if (rows.empty()) return 0;
    const int first = DataRowCount();
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    for (const RecordPreviewRow& row : rows) {
        char digits[12];
        // Field 0 is the line number as decimal text, followed by the time and then each value,
        // all separated by '\0'.
        char* digitsEnd = std::to_chars(digits, digits + sizeof digits, row.LineNumber).ptr;
        // Reserved whole: grown by appending, a row's buffer would be up to
        // twice its length.
        size_t length = static_cast<size_t>(digitsEnd - digits) + 1 + row.Time.size();
        for (const std::string& value : row.Values)
            length += 1 + value.size();
        std::string text;
        text.reserve(length);
        text.append(digits, digitsEnd);
        text += '\0';
        text += row.Time;
        for (const std::string& value : row.Values) {
            text += '\0';
            text += value;
        }
        rows_.push_back(std::move(text));
    }
    endInsertRows();
    // Trimming follows the insertion, so views see both changes. For example, 19,990 rows plus 20
    // appended makes 20,010, so excess is 10; rows 0 to 9 go and 10 is returned.
    if (DataRowCount() <= MaxRows) return 0;
    const int excess = DataRowCount() - MaxRows;
    beginRemoveRows({}, 0, excess - 1);
    rows_.erase(rows_.begin(), rows_.begin() + excess);
    endRemoveRows();
    return excess;
}

void TRecordPreviewModel::ClearRows() {
    // The early return avoids a remove notification whose last row would be -1.
    if (rows_.empty()) return;
    beginRemoveRows({}, 0, DataRowCount() - 1);
    rows_.clear();
    endRemoveRows();
}
