// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder on the poll thread's side and its writer thread: rates and the
// hour, start/stop/reset/flush in order, failures that drop a line and tell
// once, no partial line, and a stalled disk that never holds up a record.
#include "recording/recorder.h"
#include "support/scripted_record_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

using namespace std::chrono_literals;

// This is a key into the scripted files, not a path on the real file system.
const std::string Path = "data.csv";

PollClock At(uint32_t clockMs, uint16_t hour = 10) {
    PollClock c;
    c.Year = 2024;
    c.Month = 6;
    c.Day = 1;
    c.Hour = hour;
    // The clock is split the way a real clock would be: 3'550'000 gives minute 59, second 10 and
    // ms 0.
    c.Min = static_cast<uint16_t>(clockMs / 60000);
    c.Sec = static_cast<uint16_t>(clockMs / 1000 % 60);
    c.MSec = static_cast<uint16_t>(clockMs % 1000);
    c.ClockMs = clockMs;
    return c;
}

std::string Numbered(uint32_t from, uint32_t to) {
    std::string lines;
    // With only the line-number column chosen, each line is its number: Numbered(1, 2) is
    // "1;\r\n2;\r\n", and a from greater than to gives "".
    for (uint32_t n = from; n <= to; ++n)
        lines += std::to_string(n) + ";\r\n";
    return lines;
}

class Recording : public ::testing::Test {
protected:
    RegisterTable table;
    std::shared_ptr<ScriptedRecordFiles> files = std::make_shared<ScriptedRecordFiles>();
    // Counts how often the recorder posted a GUI update through its callback.
    std::atomic<int> notified{0};
    std::unique_ptr<Recorder> recorder;

    void SetUp() override { Make(RecordWriter::DefaultCapacity); }

    void Make(size_t capacity) {
        // The old recorder and its writer are destroyed before the new one is built over the same
        // scripted files.
        recorder.reset();
        recorder = std::make_unique<Recorder>(
            table, [this] { ++notified; }, files, capacity);
        // Only the line-number column is on, so file contents can be compared with Numbered().
        RecordColumns lp;
        lp.LineNumber = true;
        recorder->SetColumns(lp);
    }
    // Everything queued so far has reached the file system.
    void Settle() { ASSERT_TRUE(recorder->Writer().WaitUntilIdle(10s)); }
    RecordWriterHealth Health() { return recorder->Writer().Health(); }
};

// ---- Rates and the hour -------------------------------------------------------

struct RateCase {
    const char* label;
    int item;
    std::vector<uint32_t> passes;      // ClockMs of each pass end (a fall: the next hour)
    std::vector<uint32_t> lineNumbers; // LineNumber after each pass
    uint32_t countdownMs;              // after the last pass
};

class Rates : public Recording, public ::testing::WithParamInterface<RateCase> {};

TEST_P(Rates, RecordWhenThePeriodHasPassed) {
    const RateCase& c = GetParam();
    recorder->SetRecordPeriod(*RecordPeriodForItem(c.item));
    recorder->Start(Path);
    uint16_t hour = 10;
    for (size_t i = 0; i < c.passes.size(); ++i) {
        if (i > 0 && c.passes[i] < c.passes[i - 1]) ++hour; // ClockMs starts again with every hour
        recorder->RecordStep(At(c.passes[i], hour));
        EXPECT_EQ(recorder->LineNumber(), c.lineNumbers[i]) << "pass at " << c.passes[i];
    }
    EXPECT_EQ(recorder->TakeUpdates().CountdownMs, c.countdownMs);
    Settle();
    EXPECT_EQ(files->Contents(Path), Numbered(1, c.lineNumbers.back()));
}

// Traces from the expectations. At 200 ms, passes at 150, 300, 600 record at 300 and 600, and 650
// leaves 800 − 650 = 150 ms of countdown. At 1 s with passes every 300 ms, records fall at 1200,
// 2400 and 3600, each at least 1000 ms after the previous one. In a new hour, the first pass
// records at the per-minute and per-hour rates (500 and 100), even though less than a period of
// clock time has passed.
INSTANTIATE_TEST_SUITE_P(
    Table, Rates,
    ::testing::Values(
        RateCase{"MaxEveryPass", 0, {5, 6, 7, 900}, {1, 2, 3, 4}, 0},
        RateCase{"FivePerSecond", 1, {150, 300, 450, 600, 650}, {0, 1, 1, 2, 2}, 150},
        RateCase{"OnePerSecondWithPassesEvery300ms",
                 2,
                 {300, 600, 900, 1200, 1500, 1800, 2100, 2400, 2700, 3000, 3300, 3600},
                 {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3},
                 1000},
        RateCase{"OnePerSecondCountsDownBetweenRecords", 2, {1200, 1500, 2100}, {1, 1, 1}, 100},
        RateCase{"OnePerMinuteAcrossTheHour",
                 3,
                 {3'550'000, 3'599'000, 500, 30'000, 60'500},
                 {1, 1, 2, 2, 3},
                 60'000},
        RateCase{"OnePerHourAtTheFirstPassOfEveryHour",
                 4,
                 {1000, 3'599'999, 100, 1'800'000, 3'599'000, 200},
                 {0, 0, 1, 1, 1, 2},
                 3'600'000}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- Start, stop, flush, reset --------------------------------------------------

TEST_F(Recording, StopClosesTheFileAtOnceAndKeepsTheNumbering) {
    // Steps taken before Start make no line and do not advance the numbering.
    recorder->RecordStep(At(1)); // not started: nothing
    EXPECT_EQ(recorder->LineNumber(), 0u);
    recorder->Start(Path);
    recorder->RecordStep(At(2));
    Settle();
    EXPECT_EQ(files->OpenNow(), 1); // stays open between writes

    // Stop must close the file without waiting for another step, and it clears the countdown.
    recorder->Stop();
    recorder->RecordStep(At(3)); // stopped: nothing
    Settle();
    EXPECT_EQ(files->OpenNow(), 0);
    EXPECT_EQ(recorder->LineNumber(), 1u);
    EXPECT_FALSE(recorder->TakeUpdates().CountdownMs) << "no countdown after a stop";

    recorder->Start(Path);
    recorder->RecordStep(At(4));
    Settle();
    EXPECT_EQ(files->Opens(), 2);
    EXPECT_EQ(files->Contents(Path), Numbered(1, 2));
}

TEST_F(Recording, AFlushMarkClosesTheFileAfterTheNextWrite) {
    recorder->Start(Path);
    recorder->RecordStep(At(1));
    Settle();
    // The mark alone leaves the file open. The next written line closes the file and clears the
    // mark, and the line after that reopens it.
    recorder->SetFlushPending();
    Settle();
    EXPECT_EQ(files->OpenNow(), 1) << "closed by a write, not by the mark";
    recorder->RecordStep(At(2));
    Settle();
    EXPECT_EQ(files->OpenNow(), 0);
    EXPECT_FALSE(recorder->Writer().FlushPending());
    recorder->RecordStep(At(3));
    Settle();
    EXPECT_EQ(files->Opens(), 2);
    EXPECT_EQ(files->Contents(Path), Numbered(1, 3));
}

TEST_F(Recording, ResetLeavesOneBlankAndNumbersFromOneAgain) {
    recorder->SetPreview(true);
    recorder->Start(Path);
    recorder->RecordStep(At(1));
    recorder->RecordStep(At(2));
    // Reset drops the preview rows not yet taken and empties the file down to a single blank. It
    // also closes the file and numbers from 1 again, so the next line is appended after the blank.
    recorder->Reset(Path);
    EXPECT_TRUE(recorder->TakeUpdates().Rows.empty()) << "rows from before the reset";
    Settle();
    EXPECT_EQ(files->Contents(Path), " ");
    EXPECT_EQ(files->OpenNow(), 0);

    recorder->RecordStep(At(3));
    Settle();
    EXPECT_EQ(files->Contents(Path), " 1;\r\n");
    const auto rows = recorder->TakeUpdates().Rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].LineNumber, 1u);
}

// A reset that cannot empty the file changes neither the numbering nor the
// rows; it is told once, with the system's reason, and the lost-line counts
// of the file that kept its lines stay.
TEST_F(Recording, AResetThatCannotEmptyTheFileKeepsNumberingRowsAndCounts) {
    recorder->SetPreview(true);
    recorder->Start(Path);
    recorder->RecordStep(At(1));
    Settle();
    files->FailNextWriteAfter(0, "No space left on device");
    recorder->RecordStep(At(2)); // lost: counted
    Settle();
    files->RefuseOpens("Permission denied");
    recorder->Reset(Path);
    Settle();
    Recorder::Updates updates = recorder->TakeUpdates();
    ASSERT_TRUE(updates.Emptied);
    // The outcome carries the path and the system's reason, and it is reported only once. The
    // rows, the line number 2 and the failed-line count are all kept because the file still holds
    // its lines.
    EXPECT_EQ(*updates.Emptied, (RecordEmptyOutcome{false, Path, "Permission denied"}));
    ASSERT_EQ(updates.Rows.size(), 2u) << "the rows from before the reset are still shown";
    EXPECT_EQ(updates.Rows[1].LineNumber, 2u);
    EXPECT_EQ(updates.Health.FailedLines, 1u);
    EXPECT_EQ(recorder->LineNumber(), 2u);
    EXPECT_FALSE(recorder->TakeUpdates().Emptied) << "told once";

    files->RefuseOpens("");
    recorder->RecordStep(At(3));
    Settle();
    EXPECT_EQ(files->Contents(Path), Numbered(1, 1) + Numbered(3, 3));
    updates = recorder->TakeUpdates();
    ASSERT_EQ(updates.Rows.size(), 1u);
    EXPECT_EQ(updates.Rows[0].LineNumber, 3u);
    EXPECT_EQ(updates.Health.FailedLines, 1u);
}

// While the writer empties the file (here behind a stalled write), no line is
// numbered: the first after the reset is line 1 of the emptied file.
TEST_F(Recording, NoRecordIsMadeWhileTheFileIsBeingEmptied) {
    recorder->SetPreview(true);
    recorder->Start(Path);
    files->StallWrites(true);
    recorder->RecordStep(At(1));
    ASSERT_TRUE(files->WaitUntilStalled());
    recorder->Reset(Path);
    recorder->RecordStep(At(2));
    recorder->RecordStep(At(3));
    // Steps 2 and 3 make no line while the emptying is pending, so LineNumber stays 1.
    EXPECT_EQ(recorder->LineNumber(), 1u);
    Recorder::Updates updates = recorder->TakeUpdates();
    EXPECT_FALSE(updates.Emptied);
    EXPECT_TRUE(updates.Rows.empty()) << "row 1 waits: it goes if the file is emptied";

    files->StallWrites(false);
    Settle();
    recorder->RecordStep(At(4));
    Settle();
    EXPECT_EQ(files->Contents(Path), " 1;\r\n");
    updates = recorder->TakeUpdates();
    ASSERT_TRUE(updates.Emptied);
    EXPECT_TRUE(updates.Emptied->Ok);
    ASSERT_EQ(updates.Rows.size(), 1u);
    EXPECT_EQ(updates.Rows[0].LineNumber, 1u);
}

TEST_F(Recording, GuiUpdatesArePostedOnceUntilTaken) {
    recorder->Start(Path);
    for (uint32_t t = 1; t <= 50; ++t)
        recorder->RecordStep(At(t));
    // Fifty steps post only one update, because no update is posted again until TakeUpdates has
    // taken the pending one.
    EXPECT_EQ(notified, 1);
    recorder->TakeUpdates();
    recorder->RecordStep(At(51));
    EXPECT_EQ(notified, 2);
}

// ---- Failures -----------------------------------------------------------------

TEST_F(Recording, AFileThatCannotBeOpenedDropsTheLineUntilItCanAgain) {
    recorder->Start(Path);
    files->RefuseOpens("Permission denied");
    // Both lines are dropped and counted, yet recording stays active, so each later step tries the
    // file again.
    recorder->RecordStep(At(1));
    recorder->RecordStep(At(2));
    Settle();
    RecordWriterHealth h = Health();
    EXPECT_TRUE(h.Failing);
    EXPECT_EQ(h.Path, Path);
    EXPECT_EQ(h.Reason, "Permission denied");
    EXPECT_EQ(h.FailedLines, 2u);
    EXPECT_TRUE(recorder->RecordingActive());

    files->RefuseOpens("");
    recorder->RecordStep(At(3));
    Settle();
    h = Health();
    EXPECT_FALSE(h.Troubled());
    EXPECT_EQ(h.FailedLines, 2u) << "the count stays until the file is emptied";
    EXPECT_EQ(files->Contents(Path), Numbered(3, 3));
}

TEST_F(Recording, AWriteThatFailsPartWayLeavesNoPartOfItsLine) {
    recorder->Start(Path);
    recorder->RecordStep(At(1));
    Settle();
    files->FailNextWriteAfter(2, "Input/output error");
    recorder->RecordStep(At(2));
    Settle();
    EXPECT_EQ(files->Contents(Path), Numbered(1, 1));
    EXPECT_TRUE(Health().Failing);
    EXPECT_EQ(files->OpenNow(), 0) << "the next line opens it again";

    recorder->RecordStep(At(3));
    Settle();
    EXPECT_EQ(files->Contents(Path), Numbered(1, 1) + Numbered(3, 3));
    EXPECT_FALSE(Health().Failing);
}

TEST(RecordingFiles, AMissingFolderFailsUntilItExists) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("pendrive");
    const std::string path = QFile::encodeName(folder + "/data.csv").toStdString();
    RegisterTable table;
    // Unlike the fixture, this recorder has no notify callback and uses its default files on the
    // real disk.
    Recorder recorder(table, nullptr);
    recorder.Start(path);
    recorder.RecordStep(At(1));
    ASSERT_TRUE(recorder.Writer().WaitUntilIdle(10s));
    const RecordWriterHealth h = recorder.Writer().Health();
    EXPECT_TRUE(h.Failing);
    EXPECT_EQ(h.Path, path);
    EXPECT_FALSE(h.Reason.empty());

    // Once the folder exists, the next step opens the file and the failure clears without a
    // restart.
    ASSERT_TRUE(QDir().mkpath(folder));
    recorder.RecordStep(At(2));
    ASSERT_TRUE(recorder.Writer().WaitUntilIdle(10s));
    EXPECT_FALSE(recorder.Writer().Health().Failing);
    QFile file(folder + "/data.csv");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "\r\n"); // no columns chosen: an empty line
}

// ---- A stalled disk -------------------------------------------------------------

TEST_F(Recording, AStalledDiskNeverHoldsUpARecordAndFullQueueDropsAreCounted) {
    constexpr size_t Capacity = 16;
    Make(Capacity);
    recorder->Start(Path);
    files->StallWrites(true);
    recorder->RecordStep(At(1));
    ASSERT_TRUE(files->WaitUntilStalled()); // line 1 is in the stalled write

    // The steps run elsewhere so that a step that waited could not hang the test.
    auto steps = std::async(std::launch::async, [&] {
        // Each step only queues work, so all 100 return while the disk stays stalled. The 10 s
        // limit catches a step that blocked.
        for (uint32_t t = 2; t <= 101; ++t)
            recorder->RecordStep(At(t));
    });
    ASSERT_EQ(steps.wait_for(10s), std::future_status::ready);
    RecordWriterHealth h = Health();
    EXPECT_TRUE(h.Overflowing);
    EXPECT_EQ(h.DroppedLines, 100 - Capacity);

    // Stop and reset go into the same queue: they do not wait for the disk either.
    auto stop = std::async(std::launch::async, [&] { recorder->Stop(); });
    // Stop is queued behind the waiting lines and returns at once. The file closes only after
    // those lines are written.
    ASSERT_EQ(stop.wait_for(10s), std::future_status::ready);

    files->StallWrites(false);
    Settle();
    EXPECT_EQ(files->Contents(Path), Numbered(1, 1 + Capacity));
    EXPECT_EQ(files->OpenNow(), 0);
    const std::vector<size_t> sizes = files->WriteSizes();
    ASSERT_EQ(sizes.size(), 2u) << "the waiting lines go out in one write";
    EXPECT_EQ(sizes[1], Numbered(2, 1 + Capacity).size());
    h = Health();
    EXPECT_FALSE(h.Overflowing) << "a good write ends the trouble";
    // Overflowing clears after a good write, but DroppedLines keeps its total.
    EXPECT_EQ(h.DroppedLines, 100 - Capacity);
}

TEST_F(Recording, TheEndOfTheProgramWaitsForADeadDiskOnlySoLong) {
    recorder->Start(Path);
    files->StallWrites(true);
    recorder->RecordStep(At(1));
    ASSERT_TRUE(files->WaitUntilStalled());
    // Finish gives up after 50 ms while the write is stalled and reports false, so the end of the
    // program is not held up by a dead disk.
    EXPECT_FALSE(recorder->Writer().Finish(50ms));
    files->StallWrites(false); // the writer left behind finishes on its own
}

TEST_F(Recording, TheEndOfTheProgramWritesWhatIsQueuedAndCloses) {
    recorder->Start(Path);
    recorder->RecordStep(At(1));
    recorder->RecordStep(At(2));
    // Given enough time, Finish writes both queued lines and leaves the file closed.
    EXPECT_TRUE(recorder->Writer().Finish(10s));
    EXPECT_EQ(files->Contents(Path), Numbered(1, 2));
    EXPECT_EQ(files->OpenNow(), 0);
}

} // namespace
