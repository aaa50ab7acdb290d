// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// alarms.csv beside the configuration: one line per change of a register's
// alarm state and per acknowledgement, appended and flushed at once, so the
// file holds every line up to a crash.
//
//   time;register;state;value;limit;who CR LF
// time local "yyyy-MM-dd HH:mm:ss.zzz"; state a code of AlarmStateCode, or
// "ACK " and the code acknowledged; value and limit with the register's
// decimals and the user's decimal separator (empty when there is none); who
// the login name. A new file starts with that heading line.

#include "files/file_io.h"
#include "registers/alarm_list.h"

#include <QString>

#include <chrono>
#include <string>

inline constexpr const char* AlarmLogFileName = "alarms.csv";
inline constexpr const char* AlarmLogHeading = "time;register;state;value;limit;who";

// The name the user logged in with ("" when none can be found).
QString LoginName();

// One line, CR LF included. `separator` 0: the user's decimal separator.
std::string AlarmLogLine(std::chrono::system_clock::time_point time, const std::string& name,
                         const std::string& state, double value, double limit, uint8_t decp,
                         const QString& who, char separator = 0);
std::string AlarmLogLine(const AlarmEvent& event, const QString& who, char separator = 0);
// The acknowledgement of `entry` at `time`.
std::string AcknowledgementLogLine(const AlarmEntry& entry,
                                   std::chrono::system_clock::time_point time, const QString& who,
                                   char separator = 0);

// Appends `line` to the file at `path` (the heading first when the file is
// new or empty) and flushes it.
FileResult AppendAlarmLogLine(const QString& path, const std::string& line);
