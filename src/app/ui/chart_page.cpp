// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/chart_page.h"

#include "app/core_session.h"

#include "files/file_io.h"
#include "recording/chart_output.h"
#include "recording/ui/chart_widget.h"
#include "registers/table_snapshot.h"
#include "widgets/file_dialog.h"
#include "widgets/lamp.h"
#include "widgets/title_bar.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Side in pixels of each series check box laid over the chart's legend.
constexpr int BoxSize = 15;
// Redraw interval bounds in milliseconds: at most 20 redraws a second and at least one a second.
constexpr int ChartTimerInterval = 50;
constexpr int MaxChartTimerInterval = 1000;

QPushButton* MakeChartButton(const char* name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setMinimumHeight(26);
    return button;
}

} // namespace

// Builds the title bar and a chart area. The series check boxes are children of the chart so they
// can sit beside its legend entries. The button row and the redraw timer follow, then the default
// hooks: the image and PDF choices run the program's file dialog over the window, and a printer
// counts as installed when Qt lists any printer name.
TChartPage::TChartPage(CoreSession& session, QWidget* parent)
    : QWidget(parent), session_(session), state_(session.Chart()) {
    setObjectName("TabSheet_Chart");
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    page->addWidget(MakeTitleBar("JvNavPanelHeader3", QString(), this));
    // The chart and its button row, below the title bar.
    auto* chartArea = new QWidget(this);
    chartArea->setObjectName("ChartPage");
    page->addWidget(chartArea, 1);

    auto* column = new QVBoxLayout(chartArea);
    column->setContentsMargins(0, 0, 0, 0);
    chart_ = new TChart(chartArea);
    column->addWidget(chart_, 1);
    for (int n = 0; n < ChartState::SeriesCount; ++n) {
        auto* box = new QCheckBox(chart_);
        box->setObjectName(QString("CB_Chart_R%1").arg(n + 1));
        box->setFixedSize(BoxSize, BoxSize);
        // Toggling a box switches the matching series in the shared chart state, including when
        // ChartPageActivated unchecks an unused one.
        connect(box, &QCheckBox::toggled, this, [this, n](bool on) { state_.SetChecked(n, on); });
        boxes_[static_cast<size_t>(n)] = box;
    }
    // Each chart series draws its points straight from the matching series of the state.
    for (int n = 0; n < ChartState::SeriesCount; ++n)
        chart_->Series[static_cast<size_t>(n)]->ShowPoints(&state_.Series(n));
    // The boxes are moved after every chart layout, so they follow the legend when the window is
    // resized.
    connect(chart_, &QCustomPlot::afterLayout, this, &TChartPage::PlaceBoxes);
    BuildButtonRow(chartArea);

    chartTimer_ = new QTimer(this);
    chartTimer_->setObjectName("ChartTimer");
    chartTimer_->setInterval(ChartTimerInterval);
    connect(chartTimer_, &QTimer::timeout, this, &TChartPage::ChartTimerTimer);

    ChooseImageFile = [this](const FileDialogRequest& r) { return RunFileDialog(window(), r); };
    ChoosePdfFile = ChooseImageFile;
    PrinterInstalled = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };
    SetUpPrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        dialog.setObjectName("PrinterSetupDialog");
        // A file is offered too: the only output on a computer without a printer.
        dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize |
                          QAbstractPrintDialog::PrintToFile);
        dialog.setWindowTitle(printSetup_->toolTip()); // in the active language
        // It only chooses: its accept button does not print here.
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText("OK");
        dialog.exec(); // an accepted dialog leaves its choices in the printer
    };

    // Starts from the stored period, so the first ShowSettings does not take the window as
    // changed.
    shownWindow_ = session_.Settings().ChartPeriod;
    connect(&session_, &CoreSession::settingsChanged, this, &TChartPage::ShowSettings);
    ShowState();
}

TChartPage::~TChartPage() = default;

void TChartPage::BuildButtonRow(QWidget* chartArea) {
    auto* row = new QHBoxLayout;
    start_ = MakeChartButton("Btn_ChartStart", chartArea);
    lamp_ = new TLamp(chartArea);
    lamp_->setObjectName("LED_ChartStart");
    auto* clear = MakeChartButton("Btn_ChartClear", chartArea);
    auto* print = MakeChartButton("Btn_PrintChart", chartArea);
    printSetup_ = MakeChartButton("Btn_PrintSetup", chartArea);
    auto* picture = MakeChartButton("Btn_SaveImageFromChart", chartArea);
    row->addWidget(start_);
    row->addWidget(lamp_);
    row->addSpacing(12);
    for (QPushButton* b : {clear, print, printSetup_, picture})
        row->addWidget(b);
    row->addStretch(1);

    auto* windowLabel = new QLabel(this);
    windowLabel->setObjectName("Label7");
    window_ = new QComboBox(this);
    window_->setObjectName("Cb_ChartTimeWindow");
    // The item index is ProgramSettings::ChartPeriod. The current index is set before the
    // connection below is made, so this first selection does not write the settings.
    window_->addItems({"1 sek", "10 sek", "1 min", "10 min", "30 min", "1 godź", "niesk"});
    window_->setCurrentIndex(session_.Settings().ChartPeriod);
    window_->setMinimumWidth(90);
    row->addWidget(windowLabel);
    row->addWidget(window_);
    static_cast<QVBoxLayout*>(chartArea->layout())->addLayout(row);

    connect(start_, &QPushButton::clicked, this, &TChartPage::Btn_ChartStartClick);
    connect(clear, &QPushButton::clicked, this, &TChartPage::Btn_ChartClearClick);
    connect(print, &QPushButton::clicked, this, &TChartPage::Btn_PrintChartClick);
    connect(printSetup_, &QPushButton::clicked, this, &TChartPage::Btn_PrintSetupClick);
    connect(picture, &QPushButton::clicked, this, &TChartPage::Btn_SaveImageFromChartClick);
    connect(window_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The choice goes to the session's settings. The session then signals settingsChanged, and
        // ShowSettings brings the page up to date.
        session_.ChangeSettings([&](ProgramSettings& s) { s.ChartPeriod = index; });
    });
}

// ---- Handlers -----------------------------------------------------------------

void TChartPage::ShowSettings() {
    // Compares against the period and title last shown, and redraws once if either changed.
    const ProgramSettings& settings = session_.Settings();
    bool changed = false;
    if (shownWindow_ != settings.ChartPeriod) {
        // The session has set the chart's window and cleared it.
        shownWindow_ = settings.ChartPeriod;
        if (window_->currentIndex() != shownWindow_) {
            // The signal is blocked so that matching the combo box to the settings does not write
            // the same period back through its own handler.
            const QSignalBlocker block(window_);
            window_->setCurrentIndex(shownWindow_);
        }
        changed = true;
    }
    if (shownTitle_ != settings.ChartTitle) {
        shownTitle_ = settings.ChartTitle;
        chart_->Title->setText(shownTitle_);
        changed = true;
    }
    if (changed) ShowState();
}

// Each click toggles running, and the lamp mirrors the new state. The timer is started only on a
// start.
void TChartPage::Btn_ChartStartClick() {
    const bool run = !state_.Running();
    state_.SetRunning(run);
    lamp_->SetStatus(run);
    // Once stopped, the timer runs on until it finds nothing more: a step
    // already under way when the chart stopped still shows.
    if (run) chartTimer_->start();
}

void TChartPage::Btn_ChartClearClick() {
    state_.Clear();
    ShowState();
}

// Each tick redraws when the state has new points. Once nothing is pending and the chart is
// stopped, the timer stops itself.
void TChartPage::ChartTimerTimer() {
    if (state_.TakePending())
        ShowState();
    else if (!state_.Running())
        chartTimer_->stop();
}

// Takes a snapshot of at most SeriesCount registers. A series beyond the snapshot's Count is
// titled "------", and its box is unchecked and disabled.
void TChartPage::ChartPageActivated() {
    TableSnapshot snapshot;
    TakeTableSnapshot(session_.Table(), snapshot, ChartState::SeriesCount);
    for (int n = 0; n < ChartState::SeriesCount; ++n) {
        QCheckBox* box = boxes_[static_cast<size_t>(n)];
        const bool used = n < snapshot.Count;
        chart_->Series[static_cast<size_t>(n)]->SetTitle(
            used ? QString::fromStdString(snapshot.Slots[static_cast<size_t>(n)].Name)
                 : QString("------"));
        if (!used) box->setChecked(false);
        box->setEnabled(used);
    }
    chart_->replot();
}

// ---- Printing and the picture ---------------------------------------------------

QPrinter& TChartPage::Printer() {
    // Created on first use at high resolution and then kept, so the choices made in the printer
    // setup carry over to later prints.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

// The axes are set first because ShowState skips a hidden page, so the printed range matches the
// state, not the last redraw.
void TChartPage::PaintPage(QCPPainter& painter, const QRect& page) {
    UpdateChart();
    chart_->PaintInto(painter, ChartPrintArea(page));
}

// After the confirmation box, the output is chosen in this order: a PDF file named in the printer
// setup, else a PDF file asked for now when no printer is installed, else the printer. Cancelling
// either box ends without output. For the printer, a failed begin, a failed end or an error state
// of the printer shows PrintFailed.
void TChartPage::Btn_PrintChartClick() {
    QMessageBox box(QMessageBox::Question, session_.Messages().Text(MainMessages::IDS_171),
                    session_.Messages().Text(MainMessages::IDS_170),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setObjectName("PrintChartBox");
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel); // closing the box counts as Cancel
    if (box.exec() != QMessageBox::Ok) return;

    QPrinter& printer = Printer();
    // A file chosen in the printer setup, or, with no printer, one chosen now.
    QString pdf =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    // An unset PrinterInstalled hook counts as no printer.
    if (pdf.isEmpty() && !(PrinterInstalled && PrinterInstalled())) {
        FileDialogRequest request;
        request.Name = "SavePdfDialog";
        request.Save = true;
        request.Title = session_.Messages().Text(MainMessages::PrintNoPrinter);
        request.Filter = QStringLiteral("PDF (*.pdf)");
        request.DefaultSuffix = QStringLiteral("pdf");
        pdf = ChooseFile(Folders, FileKind::ChartPicture, request, ChoosePdfFile);
        if (pdf.isEmpty()) return;
    }
    if (!pdf.isEmpty()) {
        PrintToPdf(pdf);
        return;
    }
    QCPPainter painter;
    bool printed = painter.begin(&printer);
    if (printed) {
        PaintPages(printer, painter);
        printed = painter.end() && printer.printerState() != QPrinter::Error;
    }
    if (!printed) ShowError(session_.Messages().Text(MainMessages::PrintFailed));
}

// Draws vectorized and without caching, over the whole page of the device in its own pixels.
void TChartPage::PaintPages(QPagedPaintDevice& device, QCPPainter& painter) {
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    PaintPage(painter, QRect(0, 0, device.width(), device.height()));
}

// The PDF is built in memory with the printer's page layout and resolution. The inner scope closes
// the painter's writer and buffer before the bytes are written out in one go. A painter that
// cannot begin reports PrintFailed, and nothing is written.
bool TChartPage::PrintToPdf(const QString& path) {
    QPrinter& printer = Printer();
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(printer.pageLayout());
        pdf.setResolution(printer.resolution());
        pdf.setCreator(QStringLiteral("TELMARO"));
        QCPPainter painter;
        if (!painter.begin(&pdf)) {
            ShowError(session_.Messages().Text(MainMessages::PrintFailed));
            return false;
        }
        PaintPages(pdf, painter);
        painter.end();
    }
    // Through the program's file writer: a failure is told with its reason,
    // and no half-written file is left behind.
    const FileResult written = WriteFileAtomically(path, bytes);
    if (!written.Ok) ShowError(written.Message(session_.Messages().ActiveLanguage()));
    return written.Ok;
}

// The caption and the text both come in the active language.
void TChartPage::ShowError(const QString& text) {
    const Language language = session_.Messages().ActiveLanguage();
    QMessageBox box(QMessageBox::Critical,
                    session_.Messages().Text(MainMessages::ErrorCaption, language), text,
                    QMessageBox::Ok, this);
    box.setObjectName("ErrorBox");
    box.exec();
}

void TChartPage::Btn_PrintSetupClick() {
    // With no hook set, the click does nothing.
    if (SetUpPrinter) SetUpPrinter(Printer());
}

// Renders the chart at its on-screen size into BMP bytes in memory. Cancelling the file choice
// ends before anything is drawn.
void TChartPage::Btn_SaveImageFromChartClick() {
    FileDialogRequest request;
    request.Name = "SaveDialog2";
    request.Save = true;
    request.Filter = QStringLiteral("Bitmap (*.bmp)");
    request.DefaultSuffix = QStringLiteral("bmp");
    const QString chosen = ChooseFile(Folders, FileKind::ChartPicture, request, ChooseImageFile);
    if (chosen.isEmpty()) return;
    UpdateChart();
    // Through the program's file writer, so a failure is told with its reason
    // instead of leaving the user with a picture that is not there.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    chart_->toPixmap(chart_->width(), chart_->height()).save(&buffer, "BMP");
    const FileResult written = WriteFileAtomically(ChartBitmapName(chosen), bytes);
    if (!written.Ok) ShowError(written.Message(session_.Messages().ActiveLanguage()));
}

// ---- Showing ------------------------------------------------------------------------

void TChartPage::ShowState() {
    // A hidden chart (another page is shown) is brought up to date when it
    // is shown again: drawing 20 times a second for nobody costs for nothing.
    if (!isVisible()) return;
    // The axes are set before the timed replot, so the measured time covers the drawing itself.
    UpdateChart();
    QElapsedTimer took;
    took.start();
    chart_->replot();
    // The picture moves by a pixel column in the time one column spans: drawn
    // more often it would look the same but for its newest column. A chart so
    // dense that drawing it takes long is drawn less often too, so the window
    // stays responsive.
    const ChartRange bottom = state_.BottomAxis();
    // At least 1, so that a zero-width axis rectangle cannot divide by zero.
    const int columns = std::max(1, chart_->axisRect()->width());
    const double columnMs = (bottom.Upper - bottom.Lower) * 1000.0 / columns;
    // Takes the larger of one pixel column's time span and twice the last draw time, clamped to
    // 50..1000 ms. A 60 s window over 600 px gives 100 ms per column; with a 30 ms draw, max(100,
    // 60) = 100 ms. A 1 s window over 600 px gives about 1.7 ms per column, so a 10 ms draw gives
    // 20 ms, clamped to 50. A one-hour window gives 6000 ms, clamped to 1000.
    const double interval = std::max(columnMs, 2.0 * static_cast<double>(took.elapsed()));
    chartTimer_->setInterval(static_cast<int>(
        std::clamp(interval, double(ChartTimerInterval), double(MaxChartTimerInterval))));
}

void TChartPage::UpdateChart() {
    const ChartRange bottom = state_.BottomAxis(), left = state_.LeftAxis();
    chart_->xAxis->setRange(bottom.Lower, bottom.Upper);
    chart_->yAxis->setRange(left.Lower, left.Upper);
}

// Catches up on whatever ShowState skipped while the page was hidden.
void TChartPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ShowState();
}

void TChartPage::PlaceBoxes() {
    if (!chart_->LaidOutOnScreen()) return; // laid out for a print or a picture
    for (int n = 0; n < ChartState::SeriesCount; ++n) {
        const QRect entry = chart_->LegendEntryRect(n);
        // Each box is centred horizontally in the BoxColumnWidth strip right of the legend and
        // vertically on its entry. With BoxSize 15, its top is 7 px above the entry's centre.
        const int x = chart_->legend->outerRect().right() + (TChart::BoxColumnWidth - BoxSize) / 2;
        boxes_[static_cast<size_t>(n)]->move(x, entry.center().y() - BoxSize / 2);
    }
}
