// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/status_bar.h"

#include "widgets/field_colours.h"
#include "widgets/lamp.h"
#include "widgets/line_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Read-only, out of the tab order and of fixed pixel width, so a long text never widens the bar;
// ShowTextFromStart and ShowText choose which end shows.
QLineEdit* MakeStatusField(const QString& name, QWidget* parent, int width) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setFixedWidth(width);
    return field;
}

} // namespace

TStatusBar::TStatusBar(QWidget* parent) : QGroupBox(parent) {
    setObjectName("GroupBox6");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);

    linkLamp_ = new TLamp(this);
    linkLamp_->setObjectName("JvLED_ComStatus");
    connection_ = MakeStatusField("StatusBar_ConnectionStatus", this, 150);
    passRate_ = MakeStatusField("StatusBar_CommFreq", this, 130);
    auto* recordingLabel = new QLabel(this);
    recordingLabel->setObjectName("Label14");
    // The recording lamp gets its own colour; the link lamp keeps TLamp's default.
    recordingLamp_ = new TLamp(this, QColor(230, 30, 30));
    recordingLamp_->setObjectName("LED_DataAcqStatus");
    recording_ = MakeStatusField("StatusBar_DataAcqStatus", this, 150);

    row->addWidget(linkLamp_);
    row->addWidget(connection_);
    row->addSpacing(12);
    row->addWidget(passRate_);
    // The stretch pushes the recording label, lamp and field to the right end.
    row->addStretch(1);
    row->addWidget(recordingLabel);
    row->addWidget(recordingLamp_);
    row->addWidget(recording_);
}

QString TStatusBar::ConnectionText() const {
    return connection_->text();
}

// Sets the text from its start, a status colour, and the lamp lit by connected;
// ShowConnectionReason sets the tooltip with the reason separately.
void TStatusBar::ShowConnection(const QString& text, const QColor& colour, bool connected) {
    ShowTextFromStart(connection_, text);
    SetStatusFieldColour(connection_, colour);
    linkLamp_->SetStatus(connected);
}

void TStatusBar::ShowConnectionReason(const QString& reason) {
    connection_->setToolTip(reason);
}

// For 25 passes per second the field reads data/sec: 25.
void TStatusBar::ShowPassRate(uint64_t passesPerSecond) {
    passRate_->setText("data/sec: " + QString::number(passesPerSecond));
}

void TStatusBar::ShowRecordingLamp(bool on) {
    recordingLamp_->SetStatus(on);
}

void TStatusBar::ShowRecordingStatus(const QString& text, bool fromStart) {
    if (fromStart)
        ShowTextFromStart(recording_, text);
    else
        ShowText(recording_, text);
}

// Uses SetFieldColour, not the SetStatusFieldColour that the connection field uses.
void TStatusBar::ShowRecordingHealth(const QColor& colour, const QString& tooltip) {
    SetFieldColour(recording_, colour);
    recording_->setToolTip(tooltip);
}
