// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ui/transmission_preview.h"

#include "link/frame_monitor_texts.h"
#include "widgets/control_texts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One colour per line kind; Timeout, RxBad and any value not listed share the last colour.
QColor LineColour(PreviewLineKind kind) {
    switch (kind) {
    case PreviewLineKind::Tx:
        return {0, 165, 255};
    case PreviewLineKind::RxValid:
        return {2, 123, 38};
    case PreviewLineKind::RxLate:
        return {176, 96, 0}; // neither good nor a fault of the line: a slave too slow
    case PreviewLineKind::Note:
        return {110, 110, 110};
    case PreviewLineKind::Timeout:
    case PreviewLineKind::RxBad:
        break;
    }
    return {253, 124, 102};
}

} // namespace

// The flags make it a separate top-level window with a title, system menu, minimise and close
// buttons, but no maximise button.
TFComPreview::TFComPreview(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName("TFComPreview");
    // Fixed size: the window cannot be resized, and the text box scrolls instead.
    setFixedSize(399, 370);
    // Closing only hides it; it must not keep the program alive after the main window.
    setAttribute(Qt::WA_QuitOnClose, false);

    CheckBox_FramePreview = new QCheckBox(this);
    CheckBox_FramePreview->setObjectName("CheckBox_FramePreview");
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    // Starts at "0" to match readCount_, and AppendWaitingLines changes it only when valid replies
    // arrive.
    LabelReadCount = new QLabel("0", this);
    LabelReadCount->setObjectName("LabelReadCount");
    DataPreview = new QTextEdit(this);
    DataPreview->setObjectName("DataPreview");
    DataPreview->setReadOnly(true);
    DataPreview->setUndoRedoEnabled(false);
    // No wrapping, so each frame stays on one line and long ones scroll sideways.
    DataPreview->setLineWrapMode(QTextEdit::NoWrap);
    DataPreview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono("Courier New", 9);
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    DataPreview->setFont(mono);
    // The text colour is also set in the palette, and ClearBox sets the text colour again after
    // each clear.
    DataPreview->setTextColor(QColor(3, 84, 218));
    QPalette pal = DataPreview->palette();
    pal.setColor(QPalette::Text, QColor(3, 84, 218));
    DataPreview->setPalette(pal);
    Btn_Clear = new QPushButton(this);
    Btn_Clear->setObjectName("Btn_Clear");

    auto* top = new QHBoxLayout;
    top->addWidget(CheckBox_FramePreview);
    top->addStretch(1);
    top->addWidget(Label1);
    top->addWidget(LabelReadCount);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(Btn_Clear);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(top);
    layout->addWidget(DataPreview, 1);
    layout->addLayout(bottom);

    // Each toggle goes straight to UpdateActive, so unchecking stops the poll thread building
    // lines at once.
    connect(CheckBox_FramePreview, &QCheckBox::toggled, this, [this] { UpdateActive(); });
    connect(Btn_Clear, &QPushButton::clicked, this, &TFComPreview::Btn_ClearClick);
    drainTimer_ = new QTimer(this);
    drainTimer_->setInterval(DrainIntervalMs);
    connect(drainTimer_, &QTimer::timeout, this, &TFComPreview::AppendWaitingLines);
    // The timer runs from construction on, whether or not the window is shown; with nothing queued
    // each tick changes nothing.
    drainTimer_->start();
    ApplyLanguage(Language::Polish);
}

void TFComPreview::ApplyLanguage(Language language) {
    ApplyControlTexts(*this, FrameMonitorTexts(), language);
}

void TFComPreview::ShowCentredOn(const QWidget* owner) {
    if (owner && !isVisible()) {
        QRect frame = frameGeometry();
        frame.moveCenter(owner->frameGeometry().center());
        move(frame.topLeft());
    }
    showNormal();
    raise();
    activateWindow();
}

// The poll thread reads one flag per line; it is kept equal to
// "visible and Aktywny" at every change of either.
void TFComPreview::UpdateActive() {
    // The flag is on only while the window is visible and the box is checked; showEvent, hideEvent
    // and the check box each recompute it.
    queue_.SetActive(isVisible() && CheckBox_FramePreview->isChecked());
}

void TFComPreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    UpdateActive();
}

void TFComPreview::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    UpdateActive();
}

void TFComPreview::ClearBox() {
    DataPreview->clear();
    DataPreview->setTextColor(QColor(3, 84, 218));
    // A zero count makes the next appended line start without a block break (see
    // AppendWaitingLines).
    lineCount_ = 0;
}

void TFComPreview::Btn_ClearClick() {
    queue_.Discard(); // made before the click: they would have gone with the box
    ClearBox();
    readCount_ = 0; // the label keeps its number until the next valid reply
}

void TFComPreview::AppendWaitingLines() {
    // Take gets the current line count and may return ClearBox set. The box is then emptied before
    // this batch's lines are added.
    FramePreviewQueue::Batch batch = queue_.Take(lineCount_);
    if (batch.ClearBox) ClearBox();
    if (!batch.Lines.empty()) {
        QScrollBar* bar = DataPreview->verticalScrollBar();
        // Follows new lines only if the view was already at the bottom; a user who scrolled up is
        // not pulled down.
        const bool follow = bar->value() == bar->maximum();
        QTextCursor c(DataPreview->document());
        c.movePosition(QTextCursor::End);
        // The whole batch is one edit block, so the document is updated once per batch rather than
        // once per line.
        c.beginEditBlock();
        QTextCharFormat format;
        for (const PreviewLine& line : batch.Lines) {
            // A new block goes before every line except the first in the box, so no empty line is
            // left at the end.
            if (lineCount_ > 0) c.insertBlock();
            format.setForeground(LineColour(line.Kind));
            c.insertText(QString::fromStdString(line.Text), format);
            ++lineCount_;
        }
        c.endEditBlock();
        if (follow) bar->setValue(bar->maximum());
    }
    // The label is updated only when valid replies arrived, so other batches leave its number
    // untouched.
    if (batch.ValidReplies > 0) {
        readCount_ += batch.ValidReplies;
        LabelReadCount->setText(QString::number(readCount_));
    }
}
