// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recording state machine: RecordingActive, RecordPeriod, LastRecordTime
// and LineNumber, the column choices, and the record step the poll cycle runs
// at the end of every complete pass. The file itself belongs to the
// RecordWriter's thread; what the recording page shows (countdown, preview
// rows, the file's health) waits here until the GUI thread takes it.
//
// Threads (see also docs/threads.md): RecordStep runs on the poll thread,
// everything else on the GUI thread, all under one lock held for short work
// only. RecordStep queues its line under that lock, so a line built before a
// stop or a reset is queued before that command and none is queued after a
// stop. Lock order: this lock, then the register table's lock or the writer's
// queue; the GUI thread never holds the table's lock while calling in here.

#include "recording/record_line.h"
#include "recording/record_writer.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class Recorder {
public:
    // Preview rows kept for a GUI thread that does not take them: the oldest go first.
    static constexpr size_t MaxWaitingRows = 1000;

    // `notify` is called from the poll or the writer thread when updates start
    // waiting; it is called again only after TakeUpdates. It must not block
    // (post a queued call).
    Recorder(const RegisterTable& table, std::function<void()> notify,
             std::shared_ptr<RecordFileSystem> files = std::make_shared<PosixRecordFileSystem>(),
             size_t queueCapacity = RecordWriter::DefaultCapacity);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // ---- GUI thread
    bool RecordingActive() const;
    // Sets the state without any effect (the start-up toggles from the opposite).
    void SetRecordingActive(bool active);
    // Recording on; lines go to `path`, opened by the first of them.
    void Start(const std::string& path);
    // Recording off; the file is closed and the flush mark cleared.
    void Stop();
    // The file is emptied to a single blank (on the writer's thread). Once
    // it is, LineNumber starts again at 0 and preview rows not yet taken are
    // dropped; when it cannot be, both stay as they were. Until then no
    // record is made, so no line is numbered before it is known which
    // numbering goes on; TakeUpdates tells how it ended. Recording goes on if
    // it was on.
    void Reset(const std::string& path);
    // Closes the file (the end of the program); RecordingActive stays.
    void CloseFile();
    void SetRecordPeriod(uint32_t periodMs);
    uint32_t RecordPeriod() const;
    void SetColumns(const RecordColumns& columns);
    void SetPreview(bool on); // build preview rows
    void SetFlushPending();   // close the file after its next write
    uint32_t LineNumber() const;
    uint32_t LastRecordTime() const;

    struct Updates {
        std::optional<uint32_t> CountdownMs; // the latest countdown since the last take
        std::vector<RecordPreviewRow> Rows;  // new preview rows, oldest first
        RecordWriterHealth Health;
        // A reset ended since the last take: rows before it were dropped when
        // the file was emptied; Rows are all from after it.
        std::optional<RecordEmptyOutcome> Emptied;
    };
    Updates TakeUpdates();

    RecordWriter& Writer() { return writer_; }

    // ---- poll thread, at the end of a complete pass
    void RecordStep(const PollClock& clock);

private:
    void Notify();
    void SettleReset(); // under lock_

    const RegisterTable& table_;
    const std::function<void()> notify_;
    std::atomic<bool> updatePending_{false};

    mutable std::mutex lock_;
    bool active_ = false;
    uint32_t period_ = 0;
    uint32_t lastRecordTime_ = 0;
    std::optional<uint32_t> previousHour_; // of the last step since the start
    uint32_t lineNumber_ = 0;
    RecordColumns columns_;
    bool preview_ = false;
    std::optional<uint32_t> countdownMs_;
    std::deque<RecordPreviewRow> rows_;
    uint64_t emptyRequest_ = 0; // the writer's number of a reset not yet ended; 0: none
    std::optional<RecordEmptyOutcome> emptied_;
    TableSnapshot values_; // reused by every record
    std::string line_;

    RecordWriter writer_; // last: its thread ends before the rest goes
};
