// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recording file's own thread. Lines and file commands go into one queue
// and are carried out in the order they were given, so a stop or a reset
// never closes the file under a write, and the poll thread, which only queues,
// never waits for the disk (a network share or a USB stick may stall for
// seconds).
//
// - The queue holds at most `capacity` lines (commands always get in). A line
//   that finds it full is dropped and counted; the caller never waits.
// - The file is opened by the first write after a start, a close, a reset or
//   a failure, and closed after the first write that follows a flush mark
//   (SetFlushPending), by CloseFile, by EmptyFile and when the writer ends.
// - Lines waiting together go out in one write of whole lines. A write that
//   fails cuts the file back to its size before it, so the file never ends in
//   part of a line; the lines are dropped and counted, the file is closed, and
//   the next line opens it again. Health() tells the failure until a write
//   succeeds again.

#include "recording/record_file.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

struct RecordWriterHealth {
    bool Failing = false;      // the last open, write or close failed
    std::string Path;          // the file of that failure
    std::string Reason;        // the system's words
    bool Overflowing = false;  // lines dropped for a full queue since the last good write
    uint64_t DroppedLines = 0; // dropped for a full queue since the file was last emptied
    uint64_t FailedLines = 0;  // not written for a failure since the file was last emptied

    bool Troubled() const { return Failing || Overflowing; }
    bool operator==(const RecordWriterHealth&) const = default;
};

// How emptying the file ended.
struct RecordEmptyOutcome {
    bool Ok = false;
    std::string Path;
    std::string Reason; // the system's words when it failed
    bool operator==(const RecordEmptyOutcome&) const = default;
};

class RecordWriter {
public:
    static constexpr size_t DefaultCapacity = 8192;
    // How long the end of the program waits for a stalled disk.
    static constexpr std::chrono::milliseconds ExitWait{2000};

    // `healthChanged` is called on the writer thread after Health() changed
    // because of a write; drops for a full queue only show in Health().
    RecordWriter(std::shared_ptr<RecordFileSystem> files, std::function<void()> healthChanged,
                 size_t capacity = DefaultCapacity);
    ~RecordWriter(); // Finish(ExitWait)
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Any thread; none of these waits for the disk.
    bool PushLine(std::string_view line); // false: the queue was full, the line is dropped
    void UsePath(std::string path);       // later lines go to `path` (the open file is closed)
    void CloseFile();                     // closes the file and clears the flush mark
    // Closes the file, empties `path` to a single blank and closes it; the
    // dropped and failed counts start again when it was emptied. Returns the
    // request's number (from 1), for EmptyOutcome.
    uint64_t EmptyFile(std::string path);
    // How the request `request` ended, once it has been carried out and while
    // no later one has (only the latest outcome is kept).
    std::optional<RecordEmptyOutcome> EmptyOutcome(uint64_t request) const;
    void SetFlushPending();
    bool FlushPending() const;
    RecordWriterHealth Health() const;

    // Carries out what is queued, closes the file and ends the thread. Waits
    // at most `limit`; a thread stuck on a dead disk is then left to end with
    // the process (it owns everything it uses). True when it ended in time.
    bool Finish(std::chrono::milliseconds limit);
    // True once everything queued before the call has been carried out (tests).
    bool WaitUntilIdle(std::chrono::milliseconds limit) const;

private:
    struct State;
    static void Run(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
    std::thread thread_;
};
