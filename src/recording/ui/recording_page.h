#pragma once
// TRecordingPage: the recording page of the main window and the handlers of
// recording: start/stop, the rate, the columns, choosing and emptying the
// file, the preview grid and its headings, the countdown and the file's
// health in the status field, and the flush mark of the display timer.
//
// Built by TFMain on its page TabSheet_DataAcquisition (ConnectControls once
// the settings page and the status group exist). The recording state itself
// is the core Recorder; this class only shows it and feeds it.
//
// What the user sees when the file cannot be written: the line is dropped,
// recording stays on and the next record tries again; the status field turns
// light red with the path and the system's reason in its tooltip until a write
// succeeds again. Lines dropped because the disk did not keep up are counted
// in the same tooltip (red while it happens); the counts restart with "Wyczysc".

#include "app/recent_folders.h"
#include "recording/recorder.h"

#include <QObject>
#include <QString>

#include <functional>

class QCheckBox;
class QPushButton;
class QTableView;
class TFMain;
class TRecordPreviewModel;

class TRecordingPage : public QObject {
    Q_OBJECT
public:
    // The preview grid's column widths.
    static constexpr int LineNumberColumnWidth = 40;
    static constexpr int TimeColumnWidth = 80;
    static constexpr int DefaultColumnWidth = 60;
    static constexpr int RowHeight = 20;
    // Display timer ticks between two flush marks (about 2.55 s at 50 ms).
    static constexpr int FlushTicks = 51;

    explicit TRecordingPage(TFMain& window, std::shared_ptr<RecordFileSystem> files =
                                                std::make_shared<PosixRecordFileSystem>());
    ~TRecordingPage() override;

    // Wires the settings controls, the page change and the language switch.
    void ConnectControls();
    // Where "Zapisuj do" writes [Data_Acquisition] SaveFileName at once.
    void SetConfigPath(const QString& path) { configPath_ = path; }
    // The save dialog, started in the given folder; returns the chosen path,
    // empty when the user cancels. Tests replace it.
    FileChooser ChooseRecordingFile;
    // The folders last used per kind of file (null: none kept).
    RecentFolders* Folders = nullptr;

    // Start-up: recording runs exactly when Checkbox_Acquistion is checked,
    // at the rate of ComboB_AcquistionFreq.
    void ApplyStartupState();
    bool RecordingActive() const { return recorder_.RecordingActive(); }
    Recorder& Core() { return recorder_; }
    TRecordPreviewModel& PreviewModel() { return *model_; }
    // Rows added to the grid since the start or the last reset.
    uint32_t PreviewRow() const { return previewRow_; }

    // Controls of the page.
    QTableView* StringGrid_data = nullptr;
    QCheckBox* Checkbox_AcquistionPreview = nullptr;
    QPushButton* Btn_AcqStartPause = nullptr;
    QPushButton* BtnAcqDataReset = nullptr;

public slots:
    void Btn_AcqStartPauseClick();
    void BtnAcqDataResetClick();
    void Button_AcqustionSaveFilePathClick();
    void ComboB_AcquistionFreqChange(int index);
    void ShowPreviewHeadings(); // the recording page became active
    void DisplayTimerTimer();   // every display tick: the flush counter
    void ShowRecorderUpdates(); // countdown, preview rows and the file's health

signals:
    // Recording was switched on or off (the poll cycle's gate follows it).
    void recordingSwitched(bool on);

private:
    void BuildPage();
    void ShowRecordingLamps(bool on);
    void SetStatusText(const QString& text);
    void ShowHealth(const RecordWriterHealth& health);
    RecordColumns ColumnsFromControls() const;
    std::string FilePath() const;

    TFMain& window_;
    TRecordPreviewModel* model_ = nullptr;
    QString configPath_;
    uint32_t previewRow_ = 0;
    int flushTicks_ = 0;
    RecordWriterHealth shownHealth_;
    Recorder recorder_; // last: its threads stop calling back before the rest goes
};
