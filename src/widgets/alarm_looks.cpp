// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/alarm_looks.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QVariant>

namespace {

// Dynamic property holding the field's palette from before its first abnormal look; while it is
// set, the field is coloured.
constexpr const char* NormalPaletteProperty = "alarmNormalPalette";

} // namespace

QColor WarningColour() {
    return QColor(255, 191, 0);
}

QColor AlarmColour() {
    return QColor(214, 0, 28);
}

QColor AlarmStateColour(AlarmState state) {
    if (IsAlarm(state)) return AlarmColour();
    if (IsWarning(state)) return WarningColour();
    return {};
}

QColor AlarmTextColour(AlarmState state) {
    return IsAlarm(state) ? QColor(Qt::white) : QColor(Qt::black);
}

bool AlarmBlinkOn() {
    // Started on the first call and shared by every caller, so all blinking widgets are in phase.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Counts half-seconds: 0–499 ms gives 0, the on phase, and 500–999 ms gives 1, the off phase.
    return (clock.elapsed() / AlarmBlinkMs) % 2 == 0;
}

AlarmFrame::AlarmFrame(QWidget* owner) : QWidget(owner) {
    setObjectName("AlarmFrame");
    // Mouse events pass through to the widget beneath, so its event filter still sees every click
    // and drag.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

int AlarmFrame::Width(AlarmState state) {
    return IsAlarm(state) ? 5 : 3;
}

void AlarmFrame::SetLook(AlarmLook look) {
    // An unchanged look returns early, avoiding a repaint on every refresh.
    if (look == look_) return;
    look_ = look;
    setVisible(IsAbnormal(look.State));
    update();
}

void AlarmFrame::paintEvent(QPaintEvent*) {
    if (!IsAbnormal(look_.State)) return;
    QPainter p(this);
    const int width = Width(look_.State);
    QPen pen(look_.BlinkOff ? QColor(40, 40, 40) : AlarmStateColour(look_.State), width,
             IsAlarm(look_.State) ? Qt::SolidLine : Qt::DashLine);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    // The pen is centred on the rectangle's edge, so insetting by half its width keeps the stroke
    // inside: a width of 5 insets by 2.5.
    const double half = width / 2.0;
    p.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

AlarmFrame* AlarmFrameOf(const QWidget* widget) {
    // Direct children only, so a frame belonging to a nested child widget is not mistaken for this
    // widget's own.
    return widget->findChild<AlarmFrame*>(QString(), Qt::FindDirectChildrenOnly);
}

void ShowAlarmFrame(QWidget* widget, AlarmLook look) {
    AlarmFrame* frame = AlarmFrameOf(widget);
    if (!frame) {
        // No frame is created just to show a normal state.
        if (!IsAbnormal(look.State)) return;
        frame = new AlarmFrame(widget);
    }
    // Matched to the widget's rect on each call, so the frame follows a resized widget.
    if (frame->geometry() != widget->rect()) frame->setGeometry(widget->rect());
    frame->SetLook(look);
    // Raised above any siblings added since, so it stays drawn over the widget's contents.
    if (frame->isVisible()) frame->raise();
}

void ShowAlarmField(QLineEdit* field, AlarmLook look) {
    const QVariant saved = field->property(NormalPaletteProperty);
    if (!IsAbnormal(look.State)) {
        // The saved palette is restored once and the property cleared, so the next abnormal look
        // saves the palette afresh.
        if (saved.isValid()) {
            field->setPalette(saved.value<QPalette>());
            field->setProperty(NormalPaletteProperty, QVariant());
        }
        ShowAlarmFrame(field, look);
        return;
    }
    // Saved only the first time; later calls build from it, so the off phase shows the original
    // colours and not the previous alarm colours.
    if (!saved.isValid()) field->setProperty(NormalPaletteProperty, QVariant::fromValue(field->palette()));
    QPalette pal = saved.isValid() ? saved.value<QPalette>() : field->palette();
    // In the off phase the saved palette is used unchanged, so the colour goes while the frame
    // turns dark.
    if (!look.BlinkOff) {
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            pal.setColor(group, QPalette::Base, AlarmStateColour(look.State));
            pal.setColor(group, QPalette::Text, AlarmTextColour(look.State));
        }
    }
    // Set only on a difference, so an identical palette is not reapplied on every call.
    if (field->palette() != pal) field->setPalette(pal);
    ShowAlarmFrame(field, look);
}
