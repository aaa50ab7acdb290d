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
    // (why its slave is late, or empty).
    void ShowValues(const std::array<LiveSlotView, LiveSlotCount>& views,
                    const std::array<QString, LiveSlotCount>& tooltips);

signals:
    void visualisationRequested();

private:
    std::array<QLabel*, LiveSlotCount> names_{};
    std::array<QLineEdit*, LiveSlotCount> fields_{};
};
