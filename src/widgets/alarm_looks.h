// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a value shows an abnormal state, by the rule of operator displays: the
// normal look stays as it is; a warning has one colour, an alarm another, and
// each a frame of its own line (a warning dashed, an alarm solid and thicker)
// that reads without colour. An alarm not yet acknowledged blinks: in its off
// phase the colour is gone and the frame turns dark, so the frame never
// vanishes.

#include "registers/alarm_state.h"

#include <QColor>
#include <QWidget>

class QLineEdit;

// Amber for a warning, red for an alarm.
QColor WarningColour();
QColor AlarmColour();
// The state's colour; invalid for normal.
QColor AlarmStateColour(AlarmState state);
// The text colour that reads on the state's colour.
QColor AlarmTextColour(AlarmState state);

// Half a second on, half a second off, by the monotonic clock.
inline constexpr int AlarmBlinkMs = 500;
bool AlarmBlinkOn();

// What one value shows: its state and whether it is in a blink's off phase.
struct AlarmLook {
    AlarmState State = AlarmState::Normal;
    bool BlinkOff = false;
    bool operator==(const AlarmLook&) const = default;
};

// The frame drawn over a widget (its child, covering it, transparent to the
// mouse). Made the first time its widget is abnormal, hidden while normal.
class AlarmFrame : public QWidget {
    Q_OBJECT
public:
    explicit AlarmFrame(QWidget* owner);
    AlarmLook Look() const { return look_; }
    void SetLook(AlarmLook look);
    // The pen width of the state's frame: 3 for a warning, 5 for an alarm.
    static int Width(AlarmState state);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AlarmLook look_;
};

// The look of `widget`'s frame: none while normal (no frame is made for a
// widget never abnormal); it follows the widget's size.
void ShowAlarmFrame(QWidget* widget, AlarmLook look);
// The frame of `widget`, null when it has none.
AlarmFrame* AlarmFrameOf(const QWidget* widget);

// A value field: its frame and, in the on phase, the state's colour as its
// background with a text colour that reads on it; normal gives the field the
// palette it had before it was first abnormal.
void ShowAlarmField(QLineEdit* field, AlarmLook look);
