// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The alarm limit fields both register editors have: a group of five edit
// fields (LL, L, H, HH, hysteresis), empty for a limit not set.

#include "registers/alarm_state.h"
#include "texts/message_table.h"

#include <QString>

#include <array>

class QGroupBox;
class QLineEdit;
class QWidget;

struct AlarmLimitFields {
    QGroupBox* Group = nullptr; // "GroupBox_Alarms"
    // Edit_AlarmLowLow, Edit_AlarmLow, Edit_AlarmHigh, Edit_AlarmHighHigh, Edit_AlarmHysteresis
    std::array<QLineEdit*, 5> Fields{};

    // Builds the group on `parent`; the caller places it.
    void Build(QWidget* parent);
    void FillFrom(const AlarmLimits& limits, char separator);
    // Reads the fields into `target`. A field that is no number, limits that
    // fall or a negative hysteresis are refused: the field is coloured,
    // `messageKey` (RegisterDialogMessages) says why, `target` is unchanged.
    bool Read(AlarmLimits& target, int& messageKey) const;
    void SetEnabled(bool enabled);
};
