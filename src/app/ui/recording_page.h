// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TRecordingPage: the "Rejestracja" page: start/stop of recording, emptying
// the file, the preview grid and its headings, the countdown and the file's
// health, and the flush mark of the display tick. The recording itself is the
// session's Recorder; the page shows it and drives it. The recording's lamp
// and state in the main window's status bar are told through its signals.
//
// What the user sees when the file cannot be written: the line is dropped,
// recording stays on and the next record tries again; the status field turns
// light red with the path and the system's reason in its tooltip until a write
// succeeds again. Lines dropped because the disk did not keep up are counted
// in the same tooltip (red while it happens); the counts restart with "Wyczysc".
// So are the gaps of a link that was lost and came back while recording: the
// file goes on after each, and the tooltip gives their times.
// A "Wyczysc" that cannot empty the file says so in an error box and leaves
// the grid and the numbering as they were.

#include "recording/record_writer.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

class CoreSession;
class QLabel;
class QTableView;
class TLamp;
class TRecordPreviewModel;
struct RecordPreviewRow;

class TRecordingPage : public QWidget {
    Q_OBJECT
public:
    // The preview grid's column widths.
    static constexpr int LineNumberColumnWidth = 40;
    static constexpr int TimeColumnWidth = 80;
    static constexpr int DefaultColumnWidth = 60;
    static constexpr int RowHeight = 20;
    // Display timer ticks between two flush marks (about 2.55 s at 50 ms).
    static constexpr int FlushTicks = 51;

    explicit TRecordingPage(CoreSession& session, QWidget* parent = nullptr);

    TRecordPreviewModel& PreviewModel() { return *model_; }
    // Rows added to the grid since the start or the last reset.
    uint32_t PreviewRow() const { return previewRow_; }

    // The link as the window shows it: the lamps and the state follow it.
    void ShowLinkState(bool connected);
    // After a language switch: the file's name and health in the new language.
    void ApplyLanguage();

public slots:
    void Btn_AcqStartPauseClick();
    void BtnAcqDataResetClick();
    void ShowPreviewHeadings(); // the recording page became active
    void DisplayTimerTimer();   // every display tick: the flush counter
    void ShowRecorderUpdates(); // countdown, preview rows and the file's health

signals:
    void recordingLampShown(bool on);
    // `fromStart`: a text wider than the field shows its start.
    void recordingStatusShown(const QString& text, bool fromStart);
    void recordingHealthShown(const QColor& colour, const QString& tooltip);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildPage();
    void ShowRecordingSwitched(bool on);
    void ShowRecordingLamps(bool on);
    void ShowHealth(const RecordWriterHealth& health);
    void ShowResetFailed(const RecordEmptyOutcome& outcome);
    // Adds rows to the grid, which follows the newest only while it shows the
    // last rows; otherwise it keeps the rows the user scrolled to.
    void ShowPreviewRows(const std::vector<RecordPreviewRow>& rows);
    // Widens a column whose cell text does not fit; never narrows one.
    void FitColumn(int column, std::string_view text);
    void WidenColumn(int column, int needed);
    int GivenColumnWidth(int column) const;

    CoreSession& session_;
    TRecordPreviewModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    TLamp* lamp_ = nullptr;
    QLabel* filePath_ = nullptr;
    bool linkShownConnected_ = false;
    uint32_t previewRow_ = 0;
    // Per column, the width its widest text needs, at least its given width.
    std::vector<int> fitted_;
    int cellMargins_ = 0;   // the cell's blanks around its text and its grid line
    // The advance of each character a number or a time is made of, so their
    // widths add up without laying the text out (a line every pass at "Max ").
    std::array<qreal, 128> numberAdvance_{};
    bool scrollPending_ = false; // rows came while hidden with the view at its bottom
    int flushTicks_ = 0;
    RecordWriterHealth shownHealth_;
    // Gaps of the link while recording (lost, back), the latest few, and how
    // many since the start or the last "Wyczysc": in the status tooltip.
    static constexpr size_t ShownGaps = 5;
    std::vector<std::pair<QDateTime, QDateTime>> gaps_;
    size_t gapCount_ = 0;
};
