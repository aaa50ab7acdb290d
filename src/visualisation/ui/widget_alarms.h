// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The alarm frame of a value widget, bargraph or gauge of the visualisation:
// drawn over the widget, so the texts and scales its rules fix stay as they
// are. A text widget shows no value and gets none.

#include "registers/alarm_list.h"
#include "visualisation/register_snapshot.h"

class TDisplayWidget;

// Shows the state of the first slot named as `widget`'s register while that
// slot has a current value; an unacknowledged one (in `alarms`, null: none)
// blinks while `blinkOn` is false.
void ShowWidgetAlarm(TDisplayWidget& widget, const VisualisationSnapshot& snapshot,
                     const AlarmList* alarms, bool blinkOn);
