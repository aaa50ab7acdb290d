// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TChartPage: the "Wykresy" page: its title bar, the chart `Chart1` with a
// check box beside each legend entry (`CB_Chart_R1`..16), and the row of
// buttons with the run lamp and the time window box.
//
// Points come from the poll thread through the session's ChartState
// (chart_state.h); the page takes them on a timer while the chart runs, so
// the chart is repainted at most every 50 ms whatever the pass rate, and only
// while it is shown. It is repainted less often, down to once a second, when
// a pixel column of its time axis spans longer (the picture cannot move
// sooner) or when a repaint takes longer than half of that. The time window
// and the title are settings of the session.

#include "files/recent_folders.h"
#include "recording/chart_state.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class CoreSession;
class QCPPainter;
class QCheckBox;
class QComboBox;
class QPagedPaintDevice;
class QPrinter;
class QPushButton;
class QTimer;
class TChart;
class TLamp;

class TChartPage : public QWidget {
    Q_OBJECT
public:
    explicit TChartPage(CoreSession& session, QWidget* parent = nullptr);
    ~TChartPage() override;

    // The printer the chart prints on; "Opcje wydruku" sets it up.
    QPrinter& Printer();
    // Paints the chart as printed on a page whose paintable rectangle is `page`.
    void PaintPage(QCPPainter& painter, const QRect& page);

    // Dialogs; tests replace them. The picture file to save (empty: cancelled),
    // the PDF file a print goes to when no printer is installed, the printer
    // setup, and whether the system has a printer.
    FileChooser ChooseImageFile;
    FileChooser ChoosePdfFile;
    // The folders last used per kind of file (null: none kept).
    RecentFolders* Folders = nullptr;
    std::function<void(QPrinter&)> SetUpPrinter;
    std::function<bool()> PrinterInstalled;

public slots:
    void Btn_ChartStartClick();
    void Btn_ChartClearClick();
    void Btn_PrintChartClick();
    void Btn_PrintSetupClick();
    void Btn_SaveImageFromChartClick();
    // The page became the current one: series titles and boxes from the table.
    void ChartPageActivated();
    // Takes the points waiting from the poll thread and shows them.
    void ChartTimerTimer();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildButtonRow(QWidget* chartArea);
    void ShowSettings(); // the time window and the title, when they changed
    void ShowState();    // brings the chart up to date and draws it, if it is shown
    void UpdateChart();  // axes and series from the state
    void PlaceBoxes();
    // Prints the chart with the printer's page layout into a PDF file, through
    // the program's file writer; false when it was not written (told).
    bool PrintToPdf(const QString& path);
    void PaintPages(QPagedPaintDevice& device, QCPPainter& painter);
    void ShowError(const QString& text);

    CoreSession& session_;
    ChartState& state_;
    TChart* chart_ = nullptr;
    std::array<QCheckBox*, ChartState::SeriesCount> boxes_{};
    QPushButton* start_ = nullptr;
    TLamp* lamp_ = nullptr;
    QPushButton* printSetup_ = nullptr;
    QComboBox* window_ = nullptr;
    QTimer* chartTimer_ = nullptr; // takes the points over while the chart runs
    int shownWindow_ = 0;
    QString shownTitle_;
    std::unique_ptr<QPrinter> printer_;
};
