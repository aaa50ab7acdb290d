// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/ui/widget_alarms.h"

#include "visualisation/ui/display_text.h"
#include "visualisation/ui/display_widget.h"
#include "widgets/alarm_looks.h"

void ShowWidgetAlarm(TDisplayWidget& widget, const VisualisationSnapshot& snapshot,
                     const AlarmList* alarms, bool blinkOn) {
    QWidget* shown = widget.Widget();
    // Text widgets show no register value, so they get no alarm frame, not even a hidden one.
    if (qobject_cast<TDisplayTEXT*>(shown)) return;
    AlarmLook look;
    const int slot = NextSlotNamed(snapshot, widget.RegisterName);
    // Without a slot of that name or a current value the look stays normal, which hides any
    // existing frame.
    if (slot >= 0 && snapshot.Slot(slot).ValueCurrent()) {
        look.State = snapshot.Slot(slot).Alarm;
        // The dark off phase applies only to an abnormal, unacknowledged state while the blink is
        // off; a null alarm list never blinks.
        look.BlinkOff =
            IsAbnormal(look.State) && !blinkOn && alarms && alarms->Unacknowledged(slot);
    }
    ShowAlarmFrame(shown, look);
}
