// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One line of the recording file and one row of its preview, built from a
// snapshot of the register table taken once per record (table_snapshot.h): a
// slot without a value records an empty field.
//
// File line: the chosen fields, each followed by ";", then CR LF:
//   line number; day-month-year; hour:minute:second:millisecond; then for
//   each chosen register W1..W16 below Count: [name;] value text;
// Numbers carry no leading zeros. Names keep their trailing blanks; values
// are the registers' ValueText as the poll cycle formatted them. The text is
// UTF-8, as the names are.

#include "link/poll_clock.h"
#include "registers/table_snapshot.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Only W1..W16 are recorded: the displays serve the first 16 slots.
inline constexpr int RecordedSlotCount = DisplayedSlotCount;

struct RecordColumns {
    bool LineNumber = false;                         // CB_SaveLP
    bool Date = false;                               // CB_SaveDate
    bool Time = false;                               // CB_SaveTime
    bool RegisterName = false;                       // CB_SaveRegName
    std::array<bool, RecordedSlotCount> Registers{}; // CB_SaveR1 .. CB_SaveR16

    bool operator==(const RecordColumns&) const = default;
};

// Replaces `line` with the record line, CR LF included.
void BuildRecordLine(std::string& line, uint32_t lineNumber, const PollClock& clock,
                     const RecordColumns& columns, const TableSnapshot& values);

// "h:m:s:ms" without leading zeros, appended to `out`.
void AppendClockTime(std::string& out, const PollClock& clock);

// A preview row: the line number, the time as in the file, and the value text
// of every slot below Count (the column choices do not filter the preview).
struct RecordPreviewRow {
    uint32_t LineNumber = 0;
    std::string Time;
    std::vector<std::string> Values;
};
RecordPreviewRow BuildPreviewRow(uint32_t lineNumber, const PollClock& clock,
                                 const TableSnapshot& values);

// RecordPeriod of an item of the recording rate box, in ms: "Max " 0,
// "5 / sek" 200, "1 / sek" 1000, "1 / min" 60000, "1 / godz" 3600000;
// nothing for any other index.
std::optional<uint32_t> RecordPeriodForItem(int index);

// The recording file's name as chosen: ".csv" is appended unless the text
// from the last "." on is exactly ".csv" (case counts).
QString WithCsvExtension(const QString& path);
