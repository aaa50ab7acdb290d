/*
 * Builds the chart page: a TChart plot with a check box for each series placed beside its legend
 * entry, a row of run, clear, print, setup and save buttons, and a repaint timer. The step
 * returned by Step() hands pass data to ChartState. While the chart runs, ChartTimerTimer takes
 * whatever is pending and ShowState copies axes and series from the state into the chart and
 * replots, but only while the page is visible. Printing and the bitmap export both call
 * UpdateChart first, so their output matches the current state even if the page is hidden. The
 * timer interval adapts to how long the last replot took.
 */
#include "recording/ui/chart_page.h"

#include "app/file_io.h"
#include "app/message_table.h"
#include "app/ui/lamp.h"
#include "link/register_definition.h"
#include "recording/chart_output.h"
#include "recording/ui/chart_widget.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Side of each check box in pixels; PlaceBoxes also uses it to centre the boxes in the column to
// the right of the legend.
constexpr int BoxSize = 15;
// Default timer interval in ms and its upper bound; ShowState sets the interval to twice the last
// replot time, clamped to 50..1000, so a 120 ms replot gives 240 ms.
constexpr int ChartTimerInterval = 50;
constexpr int MaxChartTimerInterval = 1000;

QPushButton* MakeButton(const char* name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setMinimumHeight(26);
    return button;
}

} // namespace

TChartPage::TChartPage(const RegisterTable& table, const MessageTable& messages, QWidget* parent)
    : QWidget(parent), table_(table), messages_(messages), state_(table) {
    setObjectName("ChartPage");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    Chart1 = new TChart(this);
    column->addWidget(Chart1, 1);
    // The boxes are children of Chart1, so PlaceBoxes can move them in the chart's own
    // coordinates; each toggle passes its series index to state_.
    for (int n = 0; n < ChartState::SeriesCount; ++n) {
        auto* box = new QCheckBox(Chart1);
        box->setObjectName(QString("CB_Chart_R%1").arg(n + 1));
        box->setFixedSize(BoxSize, BoxSize);
        connect(box, &QCheckBox::toggled, this, [this, n](bool on) { state_.SetChecked(n, on); });
        CB_Chart_R[static_cast<size_t>(n)] = box;
    }
    // afterLayout fires after every layout of the plot, so the boxes follow their legend entries
    // when the chart is resized.
    connect(Chart1, &QCustomPlot::afterLayout, this, &TChartPage::PlaceBoxes);

    ButtonRow = new QHBoxLayout;
    Btn_ChartStart = MakeButton("Btn_ChartStart", this);
    LED_ChartStart = new TLamp(this);
    LED_ChartStart->setObjectName("LED_ChartStart");
    Btn_ChartClear = MakeButton("Btn_ChartClear", this);
    Btn_PrintChart = MakeButton("Btn_PrintChart", this);
    Btn_PrintSetup = MakeButton("Btn_PrintSetup", this);
    Btn_SaveImageFromChart = MakeButton("Btn_SaveImageFromChart", this);
    ButtonRow->addWidget(Btn_ChartStart);
    ButtonRow->addWidget(LED_ChartStart);
    ButtonRow->addSpacing(12);
    for (QPushButton* b : {Btn_ChartClear, Btn_PrintChart, Btn_PrintSetup, Btn_SaveImageFromChart})
        ButtonRow->addWidget(b);
    ButtonRow->addStretch(1);
    column->addLayout(ButtonRow);
    connect(Btn_ChartStart, &QPushButton::clicked, this, &TChartPage::Btn_ChartStartClick);
    connect(Btn_ChartClear, &QPushButton::clicked, this, &TChartPage::Btn_ChartClearClick);
    connect(Btn_PrintChart, &QPushButton::clicked, this, &TChartPage::Btn_PrintChartClick);
    connect(Btn_PrintSetup, &QPushButton::clicked, this, &TChartPage::Btn_PrintSetupClick);
    connect(Btn_SaveImageFromChart, &QPushButton::clicked, this,
            &TChartPage::Btn_SaveImageFromChartClick);

    ChartTimer = new QTimer(this);
    ChartTimer->setObjectName("ChartTimer");
    ChartTimer->setInterval(ChartTimerInterval);
    connect(ChartTimer, &QTimer::timeout, this, &TChartPage::ChartTimerTimer);

    // Returns an empty string when the dialog is cancelled or nothing is selected, which the save
    // handler treats as cancelled.
    ChooseImageFile = [this](const QString& folder) {
        QFileDialog dialog(this, QString(), folder, "Bitmap (*.bmp)");
        dialog.setObjectName("SaveDialog2");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix("bmp");
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().constFirst()
                   : QString();
    };
    SetUpPrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        dialog.setObjectName("PrinterSetupDialog");
        dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
        dialog.setWindowTitle(Btn_PrintSetup->toolTip()); // in the active language
        // It only chooses: its accept button does not print here.
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText("OK");
        dialog.exec(); // an accepted dialog leaves its choices in the printer
    };

    state_.SetWindowItem(0); // the window box starts at its first item
    ShowState();
}

TChartPage::~TChartPage() = default;

void TChartPage::AttachPoll(PollCycle& poll) {
    state_.UseRunFlags(poll.ChartRunning, poll.ChartLastTick);
}

PollCycle::PassStep TChartPage::Step() {
    // The step holds state_ by reference, so the poll cycle must stop calling it before the page
    // is destroyed.
    return [&state = state_](const PollClock& clock) { state.ChartStep(clock); };
}

// ---- Handlers -----------------------------------------------------------------

void TChartPage::Cb_ChartTimeWindowChange(int index) {
    state_.SetWindowItem(index);
    ShowState();
}

void TChartPage::Edit_ChartTitleChange(const QString& text) {
    Chart1->Title->setText(text);
    ShowState();
}

void TChartPage::Btn_ChartStartClick() {
    // Toggles the run state; the lamp mirrors the new value.
    const bool run = !state_.Running();
    state_.SetRunning(run);
    LED_ChartStart->SetStatus(run);
    // Once stopped, the timer runs on until it finds nothing more: a step
    // already under way when the chart stopped still shows.
    if (run) ChartTimer->start();
}

void TChartPage::Btn_ChartClearClick() {
    state_.Clear();
    ShowState();
}

void TChartPage::ChartTimerTimer() {
    // After a stop the timer keeps ticking while points are still pending and stops at the first
    // tick that finds none.
    if (state_.TakePending())
        ShowState();
    else if (!state_.Running())
        ChartTimer->stop();
}

void TChartPage::ChartPageActivated() {
    int count = 0;
    std::array<QString, ChartState::SeriesCount> names;
    {
        // Register names are copied under the table's lock, and the widgets are touched only after
        // it is released, so no Qt call runs while the lock is held.
        std::lock_guard guard(table_.Lock);
        count = table_.Count;
        // The table may hold more registers than there are series; only the first SeriesCount
        // names are copied.
        for (int n = 0; n < std::min(count, ChartState::SeriesCount); ++n)
            names[static_cast<size_t>(n)] =
                QString::fromStdString(table_.Registers[static_cast<size_t>(n)].Name);
    }
    for (int n = 0; n < ChartState::SeriesCount; ++n) {
        QCheckBox* box = CB_Chart_R[static_cast<size_t>(n)];
        // A series without a register gets a dash title and a disabled, unchecked box; unchecking
        // also clears it in state_ through the toggled connection.
        const bool used = n < count;
        Chart1->Series[static_cast<size_t>(n)]->SetTitle(used ? names[static_cast<size_t>(n)]
                                                              : QString("------"));
        if (!used) box->setChecked(false);
        box->setEnabled(used);
    }
    Chart1->replot();
}

// ---- Printing and the picture ---------------------------------------------------

QPrinter& TChartPage::Printer() {
    // Created on first use and then kept, so choices made in the setup dialog apply to every later
    // print from this page.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void TChartPage::PaintPage(QCPPainter& painter, const QRect& page) {
    UpdateChart();
    Chart1->PaintInto(painter, ChartPrintArea(page));
}

void TChartPage::Btn_PrintChartClick() {
    QMessageBox box(QMessageBox::Question, messages_.Text(MainMessages::IDS_171),
                    messages_.Text(MainMessages::IDS_170), QMessageBox::Ok | QMessageBox::Cancel,
                    this);
    box.setObjectName("PrintChartBox");
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel); // closing the box counts as Cancel
    if (box.exec() != QMessageBox::Ok) return;

    QPrinter& printer = Printer();
    QCPPainter painter;
    if (!painter.begin(&printer)) return; // the printing system has said why, if anything
    // Each setMode call adds its flag, so the painter is both vectorized and non-caching.
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    // The page rectangle is taken in device pixels and painted from its own origin.
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    PaintPage(painter, QRect(QPoint(0, 0), page.toSize()));
    painter.end();
}

void TChartPage::Btn_PrintSetupClick() {
    if (SetUpPrinter) SetUpPrinter(Printer());
}

void TChartPage::Btn_SaveImageFromChartClick() {
    // Folders may be null, in which case no recent folder is kept.
    const QString chosen = ChooseFile(Folders, FileKind::ChartPicture, ChooseImageFile);
    if (chosen.isEmpty()) return;
    UpdateChart();
    // Through the program's file writer, so a failure is told with its reason
    // instead of leaving the user with a picture that is not there.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The chart is rendered at the widget's current size and encoded as BMP into memory, so the
    // file is written in a single call.
    Chart1->toPixmap(Chart1->width(), Chart1->height()).save(&buffer, "BMP");
    const FileResult written = WriteFileAtomically(ChartBitmapName(chosen), bytes);
    if (written.Ok) return;
    const Language language = messages_.ActiveLanguage();
    QMessageBox box(QMessageBox::Critical, messages_.Text(MainMessages::ErrorCaption, language),
                    written.Message(language), QMessageBox::Ok, this);
    box.setObjectName("ErrorBox");
    box.exec();
}

// ---- Showing ------------------------------------------------------------------------

void TChartPage::ShowState() {
    // A hidden chart (another page is shown) is brought up to date when it
    // is shown again: copying a day of points 20 times a second for nobody
    // would cost a good part of a core.
    if (!isVisible()) return;
    // Axes and series are refreshed from the state before the replot is timed.
    UpdateChart();
    QElapsedTimer took;
    took.start();
    Chart1->replot();
    // A chart so dense that drawing it takes long is drawn less often, so the
    // window stays responsive.
    ChartTimer->setInterval(std::clamp(static_cast<int>(took.elapsed()) * 2, ChartTimerInterval,
                                       MaxChartTimerInterval));
}

void TChartPage::UpdateChart() {
    // Both axis ranges come from the state, which decides the visible window; the widget never
    // rescales itself.
    const ChartRange bottom = state_.BottomAxis(), left = state_.LeftAxis();
    Chart1->xAxis->setRange(bottom.Lower, bottom.Upper);
    Chart1->yAxis->setRange(left.Lower, left.Upper);
    for (int n = 0; n < ChartState::SeriesCount; ++n)
        Chart1->Series[static_cast<size_t>(n)]->ShowPoints(state_.Series(n));
}

void TChartPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // ShowState does nothing while the page is hidden, so showing the page brings the chart up to
    // date.
    ShowState();
}

void TChartPage::PlaceBoxes() {
    if (!Chart1->LaidOutOnScreen()) return; // laid out for a print or a picture
    for (int n = 0; n < ChartState::SeriesCount; ++n) {
        const QRect entry = Chart1->LegendEntryRect(n);
        // The x position is the legend's right edge plus half of the box column's spare width,
        // which centres each box; the y position is the entry's centre minus 7 (15 / 2 in integer
        // division).
        const int x = Chart1->legend->outerRect().right() + (TChart::BoxColumnWidth - BoxSize) / 2;
        CB_Chart_R[static_cast<size_t>(n)]->move(x, entry.center().y() - BoxSize / 2);
    }
}
