// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TLiveValuesPage: the "Wskazania" page: the names and values of the first 16
// registers in large fields, and the button that opens the visualisation.

#include "registers/live_values.h"

#include <QString>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;

class TLiveValuesPage : public QWidget {
    Q_OBJECT
public:
    explicit TLiveValuesPage(QWidget* parent = nullptr);

    // One display tick: the views of the 16 slots and each field's tooltip
    // (why its slave is late, how old a stale value is, or empty); a stale
    // value's field is dimmed. Behind another page of the shown
    // window the controls wait: their text layout would cost every tick for
    // nobody. They take what the ticks left for them when the page shows.
    void ShowValues(const std::array<LiveSlotView, LiveSlotCount>& views,
                    const std::array<QString, LiveSlotCount>& tooltips);

signals:
    void visualisationRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What the ticks so far leave on a slot's controls.
    struct SlotShown {
        QString Name;     // the last name shown while connected
        bool HasName = false;
        int Enabled = -1; // -1: as built, 0 greyed, 1 enabled
        QString Field;
        bool HasField = false;
        QString Tooltip;
        bool Dimmed = false; // a stale value
    };
    void ApplyShown();

    std::array<QLabel*, LiveSlotCount> names_{};
    std::array<QLineEdit*, LiveSlotCount> fields_{};
    std::array<SlotShown, LiveSlotCount> shown_{};
};
