// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The GUI's side of the alarms: takes the changes the poll thread queued in
// the table (alarm_table.h) into the operator's list, and writes each change
// and each acknowledgement to alarms.csv. Runs on the GUI thread only.

#include "app/alarm_log.h"
#include "registers/alarm_list.h"
#include "registers/register_definition.h"

#include <QString>

#include <chrono>
#include <functional>
#include <vector>

class AlarmBook {
public:
    // The file the lines go to; empty: none is written.
    void SetLogPath(const QString& path) { logPath_ = path; }
    const QString& LogPath() const { return logPath_; }
    // Who acknowledges and sees; the login name unless a test says otherwise.
    std::function<QString()> Who = LoginName;
    // The clock of acknowledgements.
    std::function<std::chrono::system_clock::time_point()> Now = [] {
        return std::chrono::system_clock::now();
    };

    // Takes the queued changes. The first failure to write the file is kept
    // for the caller to tell (TakeLogFailure); the list goes on without it.
    void Update(RegisterTable& table);
    bool Acknowledge(int index);
    void AcknowledgeAll();

    const AlarmList& List() const { return list_; }
    // The first write failure not yet taken (Ok when there is none).
    FileResult TakeLogFailure();

private:
    void Log(const std::string& line);

    AlarmList list_;
    QString logPath_;
    std::vector<AlarmEvent> events_; // reused from tick to tick
    FileResult failure_;
    bool failureTold_ = false;
};
