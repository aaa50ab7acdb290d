// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TFBusStatistics: the bus statistics window, opened from "Konfiguracja".
// While it is shown, a timer copies the poll cycle's counts (a snapshot, see
// link/bus_statistics.h) and the converter's latency and writes them into a
// table per slave and three sections: the bus, the time of one pass and the
// converter. "Zeruj" starts the counts again; "Kopiuj" puts the whole window
// on the clipboard as text.

#include "link/bus_statistics.h"
#include "link/bus_statistics_texts.h"
#include "link/converter_latency.h"
#include "texts/message_table.h"

#include <QWidget>

#include <functional>

class QPushButton;
class QTableWidget;
class QTimer;

class TFBusStatistics : public QWidget {
    Q_OBJECT
public:
    static constexpr int RefreshIntervalMs = 500;
    using LatencySource = std::function<ConverterLatency()>;

    TFBusStatistics(BusStatistics& statistics, LatencySource latency, QWidget* parent = nullptr);

    // Shows the window, centred on `owner` when one is given.
    void ShowCentredOn(const QWidget* owner);
    // The whole window as text, as "Kopiuj" copies it.
    QString ReportText() const;

    QTableWidget* Grid_Slaves = nullptr;
    QTableWidget* Grid_Bus = nullptr;
    QTableWidget* Grid_Budget = nullptr;
    QTableWidget* Grid_Converter = nullptr;
    QPushButton* Btn_Reset = nullptr;
    QPushButton* Btn_Copy = nullptr;

public slots:
    void ApplyLanguage(Language language);
    // Takes a new snapshot and shows it (the timer calls it).
    void Refresh();
    void Btn_ResetClick();
    void Btn_CopyClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowView();

    BusStatistics& statistics_;
    LatencySource latency_;
    Language language_ = Language::Polish;
    BusStatisticsSnapshot snapshot_;
    BusStatisticsView view_;
    QTimer* refreshTimer_ = nullptr;
};
