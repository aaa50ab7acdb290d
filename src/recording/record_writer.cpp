// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/record_writer.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

// Named, not anonymous: the writer's State, a member of an exported class, holds these.
namespace record_writer_queue {

// Line carries one record line; every other command first writes out the lines batched before it.
enum class Command { Line, UsePath, Close, Empty, Exit };

struct Entry {
    Command What;
    std::string Text;    // the line, or the path
    uint64_t Number = 0; // of an Empty request
};

} // namespace record_writer_queue

using record_writer_queue::Command;
using record_writer_queue::Entry;

// Shared through shared_ptr by the RecordWriter and its thread, so a thread detached by Finish
// keeps it alive on its own.
struct RecordWriter::State {
    State(std::shared_ptr<RecordFileSystem> files, std::function<void()> healthChanged,
          size_t capacity)
        : HealthChanged(std::move(healthChanged)), Files(std::move(files)), Capacity(capacity) {}

    // ---- shared, under Lock
    mutable std::mutex Lock;
    std::condition_variable Wake;         // the queue is no longer empty
    mutable std::condition_variable Idle; // a round of work is done
    std::deque<Entry> Queue;
    // Counts only Line entries, checked against Capacity; it drops to 0 whenever the writer takes
    // the whole queue.
    size_t QueuedLines = 0;
    uint64_t Pushed = 0;  // entries queued so far
    uint64_t Handled = 0; // entries carried out so far
    bool Finished = false;
    RecordWriterHealth Health;
    uint64_t EmptiesAsked = 0;
    uint64_t LastEmptyDone = 0; // the number of the latest Empty carried out
    RecordEmptyOutcome LastEmpty;

    // Atomic because SetFlushPending sets it from any thread without Lock; WriteBatch consumes it
    // with exchange.
    std::atomic<bool> FlushPending{false};

    std::mutex NotifyLock; // HealthChanged is dropped under it when the writer is left behind
    std::function<void()> HealthChanged;

    // ---- the writer thread's own
    const std::shared_ptr<RecordFileSystem> Files;
    const size_t Capacity;
    std::unique_ptr<RecordFile> File;
    std::string Path;
    std::string Batch;
    uint64_t BatchLines = 0;

    // No capacity check here: commands always get in, only lines can be dropped.
    void Push(Command what, std::string text) {
        {
            std::lock_guard guard(Lock);
            Queue.push_back({what, std::move(text)});
            ++Pushed;
        }
        Wake.notify_one();
    }

    void Notify() {
        std::lock_guard guard(NotifyLock);
        if (HealthChanged) HealthChanged();
    }

    // FailedLines only grows here; Succeeded clears the flags and words but leaves both counts.
    void Failed(const std::string& path, const std::string& reason, uint64_t lines) {
        {
            std::lock_guard guard(Lock);
            Health.Failing = true;
            Health.Path = path;
            Health.Reason = reason;
            Health.FailedLines += lines;
        }
        Notify();
    }

    void Succeeded() {
        {
            std::lock_guard guard(Lock);
            // Returning early means the listener hears of a recovery only once, not after every
            // good write.
            if (!Health.Troubled()) return;
            Health.Failing = false;
            Health.Overflowing = false;
            Health.Path.clear();
            Health.Reason.clear();
        }
        Notify();
    }

    void CloseOpenFile() {
        if (!File) return;
        std::string error;
        const bool closed = File->Close(error);
        File.reset();
        // A close failure loses no lines that were counted, hence 0.
        if (!closed) Failed(Path, error, 0);
    }

    // Opens lazily in Append mode. The size is read before writing so a partial write can be
    // undone: a 1000-byte file, a 300-byte batch, 120 bytes in and then an error gives a truncate
    // back to 1000, a close and all batch lines counted as failed. If Size fails nothing is
    // written and the same path is taken.
    void WriteBatch() {
        if (BatchLines == 0) return;
        const uint64_t lines = BatchLines;
        BatchLines = 0;
        std::string error;
        if (!File) {
            File = Files->Open(Path, RecordFileSystem::Mode::Append, error);
            if (!File) {
                Batch.clear();
                Failed(Path, error, lines);
                return;
            }
        }
        uint64_t before = 0;
        size_t written = 0;
        if (File->Size(before, error)) written = File->Write(Batch, error);
        const bool whole = written == Batch.size();
        Batch.clear();
        if (!whole) {
            std::string ignored;
            if (written > 0) File->Truncate(before, ignored); // never leave part of a line behind
            File->Close(ignored);
            File.reset();
            Failed(Path, error, lines);
            return;
        }
        Succeeded();
        // The flush mark closes the file only after a write that succeeded.
        if (FlushPending.exchange(false)) CloseOpenFile();
    }

    void Empty(const std::string& path, uint64_t number) {
        CloseOpenFile();
        FlushPending = false;
        std::string error;
        std::unique_ptr<RecordFile> file = Files->Open(path, RecordFileSystem::Mode::Empty, error);
        bool ok = file != nullptr;
        if (ok) {
            // The single blank must go in whole; a close error replaces the reason only when the
            // write had succeeded, so the first error is the one reported.
            ok = file->Write(" ", error) == 1;
            std::string closeError;
            if (!file->Close(closeError) && ok) {
                ok = false;
                error = closeError;
            }
        }
        {
            std::lock_guard guard(Lock);
            if (ok) {
                // A new file: its counts start again. A file that was not
                // emptied keeps its lines, so it keeps the counts of those lost.
                Health = RecordWriterHealth{};
            } else {
                Health.Failing = true;
                Health.Path = path;
                Health.Reason = error;
            }
            // Set on success and failure alike, so EmptyOutcome answers for every request carried
            // out.
            LastEmptyDone = number;
            LastEmpty = {ok, path, ok ? std::string() : error};
        }
        Notify();
    }
};

RecordWriter::RecordWriter(std::shared_ptr<RecordFileSystem> files,
                           std::function<void()> healthChanged, size_t capacity)
    : state_(std::make_shared<State>(std::move(files), std::move(healthChanged), capacity)) {
    // std::thread stores its own copy of the shared_ptr, which `keep` in Run refers to.
    thread_ = std::thread(&RecordWriter::Run, state_);
}

RecordWriter::~RecordWriter() {
    Finish(ExitWait);
}

void RecordWriter::Run(const std::shared_ptr<State>& keep) {
    const std::shared_ptr<State> state = keep; // outlives the RecordWriter if left behind
    State& s = *state;
    std::deque<Entry> work;
    for (;;) {
        {
            std::unique_lock lock(s.Lock);
            // The previous round is counted as handled before Idle is signalled, so WaitUntilIdle
            // sees it.
            s.Handled += work.size();
            work.clear();
            s.Idle.notify_all();
            s.Wake.wait(lock, [&] { return !s.Queue.empty(); });
            // The whole queue is swapped out at once, so pushers wait on Lock only briefly while
            // the disk work runs unlocked.
            work.swap(s.Queue);
            s.QueuedLines = 0;
        }
        bool exit = false;
        for (Entry& entry : work) {
            if (entry.What == Command::Line) {
                s.Batch += entry.Text;
                ++s.BatchLines;
                continue;
            }
            s.WriteBatch();
            switch (entry.What) {
            case Command::UsePath:
                // The same path keeps the open file, so re-sending it costs no reopen.
                if (entry.Text != s.Path) s.CloseOpenFile();
                s.Path = std::move(entry.Text);
                break;
            case Command::Close:
                s.CloseOpenFile();
                s.FlushPending = false;
                break;
            case Command::Empty:
                s.Empty(entry.Text, entry.Number);
                break;
            case Command::Exit:
                s.CloseOpenFile();
                exit = true;
                break;
            case Command::Line:
                break;
            }
            // Entries after Exit in this round are not carried out; Handled is then set to Pushed
            // so no waiter is left hanging.
            if (exit) break;
        }
        // Writes the lines that came after the round's last command.
        s.WriteBatch();
        if (exit) {
            std::lock_guard guard(s.Lock);
            s.Handled = s.Pushed;
            s.Finished = true;
            s.Idle.notify_all();
            return;
        }
    }
}

bool RecordWriter::PushLine(std::string_view line) {
    {
        std::lock_guard guard(state_->Lock);
        // After the writer finished, lines are dropped and counted as for a full queue; no
        // HealthChanged call is made here.
        if (state_->Finished || state_->QueuedLines >= state_->Capacity) {
            ++state_->Health.DroppedLines;
            state_->Health.Overflowing = true;
            return false;
        }
        state_->Queue.push_back({Command::Line, std::string(line)});
        ++state_->QueuedLines;
        ++state_->Pushed;
    }
    state_->Wake.notify_one();
    return true;
}

void RecordWriter::UsePath(std::string path) {
    state_->Push(Command::UsePath, std::move(path));
}

void RecordWriter::CloseFile() {
    state_->Push(Command::Close, {});
}

uint64_t RecordWriter::EmptyFile(std::string path) {
    uint64_t number = 0;
    {
        std::lock_guard guard(state_->Lock);
        // Pre-increment numbers requests from 1, so 0 never names one and EmptyOutcome(0) is
        // always nullopt.
        number = ++state_->EmptiesAsked;
        state_->Queue.push_back({Command::Empty, std::move(path), number});
        ++state_->Pushed;
    }
    state_->Wake.notify_one();
    return number;
}

std::optional<RecordEmptyOutcome> RecordWriter::EmptyOutcome(uint64_t request) const {
    std::lock_guard guard(state_->Lock);
    // Only the latest outcome is kept: once request 3 is done, asking for 2 gives nullopt.
    if (request == 0 || state_->LastEmptyDone != request) return std::nullopt;
    return state_->LastEmpty;
}

void RecordWriter::SetFlushPending() {
    state_->FlushPending = true;
}

bool RecordWriter::FlushPending() const {
    return state_->FlushPending;
}

RecordWriterHealth RecordWriter::Health() const {
    std::lock_guard guard(state_->Lock);
    return state_->Health;
}

bool RecordWriter::Finish(std::chrono::milliseconds limit) {
    // After an earlier Finish joined or detached the thread, the destructor's Finish returns true
    // at once.
    if (!thread_.joinable()) return true;
    state_->Push(Command::Exit, {});
    bool finished = false;
    {
        std::unique_lock lock(state_->Lock);
        finished = state_->Idle.wait_for(lock, limit, [&] { return state_->Finished; });
    }
    {
        // From here on the writer tells no one: whoever listened is going away.
        std::lock_guard guard(state_->NotifyLock);
        // Cleared even on a timeout, so a detached thread that finishes later calls nothing.
        state_->HealthChanged = nullptr;
    }
    if (finished)
        thread_.join();
    else
        thread_.detach();
    return finished;
}

bool RecordWriter::WaitUntilIdle(std::chrono::milliseconds limit) const {
    std::unique_lock lock(state_->Lock);
    // The target is fixed at the call, so entries pushed while waiting do not lengthen the wait.
    const uint64_t target = state_->Pushed;
    return state_->Idle.wait_for(lock, limit, [&] { return state_->Handled >= target; });
}
