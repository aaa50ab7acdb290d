// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The write log: writes.csv beside the configuration, one line per write
// (time; register; slave; address; old value; new value; raw words; result),
// fields separated by semicolons as in the recording. Lines are only ever
// appended, each in one system write as soon as the write has ended.

#include "files/file_io.h"

#include <QDateTime>
#include <QString>

struct WriteLogEntry {
    QDateTime Time;
    QString Register;
    int Slave = 0;
    int Address = 0;
    QString OldValue;
    QString NewValue;
    QString Words; // "012C" or "0001 E240"
    QString Result;
};

// The log's path for the configuration at `configPath` (empty: none).
QString WriteLogPath(const QString& configPath);
// The heading line, and one entry's line; each ends in CR LF. A field holding
// a semicolon, a quote or a line break is quoted.
QString WriteLogHeading();
QString WriteLogLine(const WriteLogEntry& entry);
// Appends `entry` to the log at `path`, with the heading first when the file
// is new or empty. False with the system's reason in `error` when it fails.
bool AppendWriteLog(const QString& path, const WriteLogEntry& entry, QString& error);
