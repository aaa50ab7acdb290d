// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TStatusBar: the status group at the foot of the main window: the link's
// lamp and state (with why it failed in its tooltip), the poll rate, and the
// recording's lamp and state (with the file's trouble in its tooltip).

#include <QColor>
#include <QGroupBox>
#include <QString>

#include <cstdint>

class QLabel;
class QLineEdit;
class TLamp;

class TStatusBar : public QGroupBox {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    QString ConnectionText() const;
    void ShowConnection(const QString& text, const QColor& colour, bool connected);
    // Why the link failed or broke; empty clears it.
    void ShowConnectionReason(const QString& reason);
    // "data/sec: " and the passes per second.
    void ShowPassRate(uint64_t passesPerSecond);

public slots:
    void ShowRecordingLamp(bool on);
    // `fromStart`: a text wider than the field shows its start rather than its end.
    void ShowRecordingStatus(const QString& text, bool fromStart);
    // The file's trouble: the field's colour and its tooltip.
    void ShowRecordingHealth(const QColor& colour, const QString& tooltip);

private:
    TLamp* linkLamp_ = nullptr;
    QLineEdit* connection_ = nullptr;
    QLineEdit* passRate_ = nullptr;
    TLamp* recordingLamp_ = nullptr;
    QLineEdit* recording_ = nullptr;
};
