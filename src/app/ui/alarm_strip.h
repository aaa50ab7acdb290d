// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TAlarmStrip: the strip under the pages that lists what is abnormal, newest
// first: time, register, state, value and limit, an acknowledge button per
// line and one for all. Hidden while the list is empty.

#include "app/alarm_book.h"
#include "registers/live_values.h"
#include "texts/message_table.h"
#include "widgets/alarm_looks.h"

#include <QFrame>

#include <cstdint>

class QLabel;
class QPushButton;
class QTableWidget;

// The looks of the 16 value fields: each view's state, an unacknowledged one
// in its blink's off phase when `blinkOn` is false.
std::array<AlarmLook, LiveSlotCount> LiveAlarmLooks(
    const std::array<LiveSlotView, LiveSlotCount>& views, const AlarmList& list, bool blinkOn);

class TAlarmStrip : public QFrame {
    Q_OBJECT
public:
    static constexpr int StripHeight = 132;

    TAlarmStrip(AlarmBook& book, const MessageTable& messages, QWidget* parent = nullptr);

    // Brings the lines up to the book's list; shows or hides the strip.
    void ShowList();
    // Rewrites the lines' texts in the messages' active language.
    void ApplyLanguage();

    QLabel* Label_Alarms = nullptr;
    QTableWidget* AlarmLines = nullptr; // "AlarmList"
    QPushButton* Btn_AlarmAckAll = nullptr;

signals:
    // The strip was shown or hidden.
    void shownChanged(bool shown);
    // An acknowledgement changed the list.
    void acknowledged();

private:
    void Rebuild();

    AlarmBook& book_;
    const MessageTable& messages_;
    uint64_t shownVersion_ = UINT64_MAX;
};
