// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/record_line.h"

#include <charconv>

namespace {

// Twelve chars hold the longest uint32_t (10 digits). to_chars writes no terminator, so only the
// range up to `end` is appended.
void AppendNumber(std::string& out, uint32_t n) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

} // namespace

// No padding: 09:05:03.007 comes out as "9:5:3:7".
void AppendClockTime(std::string& out, const PollClock& clock) {
    AppendNumber(out, clock.Hour);
    out += ':';
    AppendNumber(out, clock.Min);
    out += ':';
    AppendNumber(out, clock.Sec);
    out += ':';
    AppendNumber(out, clock.MSec);
}

void BuildRecordLine(std::string& line, uint32_t lineNumber, const PollClock& clock,
                     const RecordColumns& columns, const TableSnapshot& values) {
    line.clear();
    if (columns.LineNumber) {
        AppendNumber(line, lineNumber);
        line += ';';
    }
    if (columns.Date) {
        AppendNumber(line, clock.Day);
        line += '-';
        AppendNumber(line, clock.Month);
        line += '-';
        AppendNumber(line, clock.Year);
        line += ';';
    }
    if (columns.Time) {
        AppendClockTime(line, clock);
        line += ';';
    }
    for (size_t slot = 0; slot < size_t(values.Count); ++slot) {
        // An unchosen slot leaves no empty field, so the columns shift when the choice changes.
        if (!columns.Registers[slot]) continue;
        if (columns.RegisterName) {
            line += values.Slots[slot].Name;
            line += ';';
        }
        line += values.Slots[slot].ValueText;
        line += ';';
    }
    line += "\r\n";
}

RecordPreviewRow BuildPreviewRow(uint32_t lineNumber, const PollClock& clock,
                                 const TableSnapshot& values) {
    RecordPreviewRow row;
    row.LineNumber = lineNumber;
    AppendClockTime(row.Time, clock);
    row.Values.reserve(static_cast<size_t>(values.Count));
    for (size_t slot = 0; slot < size_t(values.Count); ++slot)
        row.Values.push_back(values.Slots[slot].ValueText);
    return row;
}

// Index 0 gives 0 ("Max"), a valid period, so an index out of range must be told apart by nullopt.
std::optional<uint32_t> RecordPeriodForItem(int index) {
    static constexpr uint32_t Periods[] = {0, 200, 1000, 60'000, 3'600'000};
    if (index < 0 || index >= int(std::size(Periods))) return std::nullopt;
    return Periods[index];
}

// Only the text from the last dot is compared: "a.CSV" becomes "a.CSV.csv" and "a.csv.bak" becomes
// "a.csv.bak.csv".
QString WithCsvExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && QStringView(path).mid(dot) == QLatin1String(".csv")) return path;
    return path + QLatin1String(".csv");
}
