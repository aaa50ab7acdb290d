// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/recorder.h"

namespace {

constexpr uint32_t OneHourMs = 3'600'000;

// The hour of the clock, as one number that changes with every new hour.
uint32_t HourOf(const PollClock& c) {
    return ((uint32_t(c.Year) * 13 + c.Month) * 32 + c.Day) * 24 + c.Hour;
}

} // namespace

Recorder::Recorder(const RegisterTable& table, std::function<void()> notify,
                   std::shared_ptr<RecordFileSystem> files, size_t queueCapacity)
    : table_(table), notify_(std::move(notify)),
      writer_(
          std::move(files), [this] { Notify(); }, queueCapacity) {
    line_.reserve(1024);
}

Recorder::~Recorder() {
    writer_.Finish(RecordWriter::ExitWait);
}

void Recorder::Notify() {
    if (!updatePending_.exchange(true, std::memory_order_acq_rel) && notify_) notify_();
}

bool Recorder::RecordingActive() const {
    std::lock_guard guard(lock_);
    return active_;
}

void Recorder::SetRecordingActive(bool active) {
    std::lock_guard guard(lock_);
    active_ = active;
}

void Recorder::Start(const std::string& path) {
    std::lock_guard guard(lock_);
    previousHour_.reset(); // an hour that turned while stopped does not count
    writer_.UsePath(path);
    active_ = true;
}

void Recorder::Stop() {
    std::lock_guard guard(lock_);
    active_ = false;
    countdownMs_.reset(); // a countdown not yet shown is out of date
    writer_.CloseFile();
}

void Recorder::Reset(const std::string& path) {
    std::lock_guard guard(lock_);
    emptyRequest_ = writer_.EmptyFile(path);
}

void Recorder::SettleReset() {
    if (emptyRequest_ == 0) return;
    std::optional<RecordEmptyOutcome> outcome = writer_.EmptyOutcome(emptyRequest_);
    if (!outcome) return;
    emptyRequest_ = 0;
    if (outcome->Ok) {
        lineNumber_ = 0;
        rows_.clear();
    }
    emptied_ = std::move(outcome);
}

void Recorder::CloseFile() {
    std::lock_guard guard(lock_);
    writer_.CloseFile();
}

void Recorder::SetRecordPeriod(uint32_t periodMs) {
    std::lock_guard guard(lock_);
    period_ = periodMs;
}

uint32_t Recorder::RecordPeriod() const {
    std::lock_guard guard(lock_);
    return period_;
}

void Recorder::SetColumns(const RecordColumns& columns) {
    std::lock_guard guard(lock_);
    columns_ = columns;
}

void Recorder::SetPreview(bool on) {
    std::lock_guard guard(lock_);
    preview_ = on;
}

void Recorder::SetFlushPending() {
    writer_.SetFlushPending();
}

uint32_t Recorder::LineNumber() const {
    std::lock_guard guard(lock_);
    return lineNumber_;
}

uint32_t Recorder::LastRecordTime() const {
    std::lock_guard guard(lock_);
    return lastRecordTime_;
}

Recorder::Updates Recorder::TakeUpdates() {
    // Cleared before taking: whatever arrives from now on is posted again.
    updatePending_.store(false, std::memory_order_release);
    Updates updates;
    {
        std::lock_guard guard(lock_);
        SettleReset();
        updates.CountdownMs = countdownMs_;
        countdownMs_.reset();
        updates.Emptied = std::move(emptied_);
        emptied_.reset();
        // Rows wait while a reset has not ended: they go if it empties the file.
        if (emptyRequest_ == 0) {
            updates.Rows.assign(std::make_move_iterator(rows_.begin()),
                                std::make_move_iterator(rows_.end()));
            rows_.clear();
        }
    }
    updates.Health = writer_.Health();
    return updates;
}

void Recorder::RecordStep(const PollClock& clock) {
    {
        std::lock_guard guard(lock_);
        if (!active_) return;
        SettleReset();
        if (emptyRequest_ != 0) return; // the file is being emptied: which number comes next?
        // Unsigned: after ClockMs restarts at a full hour the difference is
        // huge, so the first pass of every hour records.
        const uint32_t elapsed = clock.ClockMs - lastRecordTime_;
        // ClockMs never spans a whole hour, so for the hourly rate the
        // difference alone would not record before a first record, nor in an
        // hour whose first pass comes later in it than the last record did:
        // that rate records at the first pass of every hour instead.
        const uint32_t hour = HourOf(clock);
        const bool hourTurned = previousHour_ && *previousHour_ != hour;
        previousHour_ = hour;
        if (elapsed >= period_ || (period_ >= OneHourMs && hourTurned)) {
            lastRecordTime_ = clock.ClockMs;
            ++lineNumber_;
            TakeTableSnapshot(table_, values_, RecordedSlotCount);
            BuildRecordLine(line_, lineNumber_, clock, columns_, values_);
            writer_.PushLine(line_);
            if (preview_) {
                rows_.push_back(BuildPreviewRow(lineNumber_, clock, values_));
                if (rows_.size() > MaxWaitingRows) rows_.pop_front();
            }
        }
        countdownMs_ = period_ - (clock.ClockMs - lastRecordTime_);
    }
    Notify();
}
