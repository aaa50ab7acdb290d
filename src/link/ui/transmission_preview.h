// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TFComPreview: the frame monitor. The poll thread hands its lines to Sink();
// they are built only while the window is visible and "Aktywny" is checked, and
// reach the box on the GUI thread in order, appended in batches.

#include "link/frame_preview_queue.h"
#include "texts/message_table.h"

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;

class TFComPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int DrainIntervalMs = 50;

    explicit TFComPreview(QWidget* parent = nullptr);

    // Where the poll cycle sends its lines (any thread).
    FramePreviewSink& Sink() { return queue_; }

    // Shows the window, centred on `owner` when one is given.
    void ShowCentredOn(const QWidget* owner);

    // Valid replies counted since start or the last "Wyczyść".
    uint32_t ReadCount() const { return readCount_; }
    // Lines the box holds.
    int LineCount() const { return lineCount_; }

    QCheckBox* CheckBox_FramePreview = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* LabelReadCount = nullptr;
    QTextEdit* DataPreview = nullptr;
    QPushButton* Btn_Clear = nullptr;

public slots:
    // Its captions in `language` (the main window's).
    void ApplyLanguage(Language language);
    void Btn_ClearClick();
    // Appends what the poll thread queued (the drain timer calls it).
    void AppendWaitingLines();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void UpdateActive();
    void ClearBox();

    FramePreviewQueue queue_;
    QTimer* drainTimer_ = nullptr;
    uint32_t readCount_ = 0;
    int lineCount_ = 0;
};
