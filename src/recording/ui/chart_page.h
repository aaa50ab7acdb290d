#pragma once
// TChartPage: the chart page's content below its title bar: the chart `Chart1`
// with a check box beside each legend entry (`CB_Chart_R1`..16), and the row
// of buttons with the run lamp. The window adds its "Szerokosc:" label and
// window box to the end of ButtonRow and calls the handlers below for them.
//
// Points come from the poll thread through ChartState (chart_state.h); the
// page takes them on a 50 ms timer while the chart runs, so the chart is
// repainted at most every 50 ms whatever the pass rate (less often when a
// repaint takes longer than half of that), and only while it is shown.

#include "app/recent_folders.h"
#include "link/poll_cycle.h"
#include "recording/chart_state.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class MessageTable;
class QCPPainter;
class QCheckBox;
class QHBoxLayout;
class QPrinter;
class QPushButton;
class QTimer;
class TChart;
class TLamp;
struct RegisterTable;

class TChartPage : public QWidget {
    Q_OBJECT
public:
    TChartPage(const RegisterTable& table, const MessageTable& messages, QWidget* parent = nullptr);
    ~TChartPage() override;

    ChartState& State() { return state_; }
    // Shares the poll cycle's run flag and last tick; before polling starts.
    void AttachPoll(PollCycle& poll);
    // The end-of-pass step for PollCycle::SetEndOfPassSteps.
    PollCycle::PassStep Step();

    // The printer the chart prints on; "Opcje wydruku" sets it up.
    QPrinter& Printer();
    // Paints the chart as printed on a page whose paintable rectangle is `page`.
    void PaintPage(QCPPainter& painter, const QRect& page);

    // Dialogs; tests replace them. The picture file to save (empty: cancelled),
    // and the printer setup.
    FileChooser ChooseImageFile; // started in the given folder
    // The folders last used per kind of file (null: none kept).
    RecentFolders* Folders = nullptr;
    std::function<void(QPrinter&)> SetUpPrinter;

    TChart* Chart1 = nullptr;
    std::array<QCheckBox*, ChartState::SeriesCount> CB_Chart_R{};
    QPushButton* Btn_ChartStart = nullptr;
    TLamp* LED_ChartStart = nullptr;
    QPushButton* Btn_ChartClear = nullptr;
    QPushButton* Btn_PrintChart = nullptr;
    QPushButton* Btn_PrintSetup = nullptr;
    QPushButton* Btn_SaveImageFromChart = nullptr;
    QHBoxLayout* ButtonRow = nullptr;
    QTimer* ChartTimer = nullptr; // takes the points over while the chart runs

public slots:
    void Cb_ChartTimeWindowChange(int index);
    void Edit_ChartTitleChange(const QString& text);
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
    void ShowState();   // brings the chart up to date and draws it, if it is shown
    void UpdateChart(); // axes and series from the state
    void PlaceBoxes();

    const RegisterTable& table_;
    const MessageTable& messages_;
    ChartState state_;
    std::unique_ptr<QPrinter> printer_;
};
