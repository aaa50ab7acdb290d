// SPDX-License-Identifier: GPL-3.0-or-later
// The chart page: its controls, series titles and boxes on activation, start
// and stop, taking points from the poll thread, title and window, printing,
// printer setup, the picture file, the drawing of bounded data, and the
// chart's part of the program's start-up and poll cycle.
#include "app/core_session.h"
#include "app/ui/chart_page.h"
#include "app/ui/main_window.h"
#include "app/ui/telmaro_program.h"
#include "files/file_io.h"
#include "recording/chart_output.h"
#include "recording/chart_series_store.h"
#include "recording/ui/chart_widget.h"
#include "registers/register_definition.h"
#include "support/fake_serial_driver.h"
#include "support/main_window_controls.h"
#include "support/message_box_recorder.h"
#include "support/modal_answer.h"
#include "support/program_config.h"
#include "support/qt_printers.h"
#include "widgets/lamp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <map>
#include <random>
#include <vector>

namespace {

// The points a series draws, in time order.
std::vector<ChartSeriesStore::Point> Shown(const TChartSeries& series) {
    std::vector<ChartSeriesStore::Point> points;
    // A series with no store attached yields an empty list. Otherwise the store's points are
    // copied in the order ForEachPoint visits them.
    if (series.Points())
        series.Points()->ForEachPoint(
            [&](const ChartSeriesStore::Point& p) { points.push_back(p); });
    return points;
}

// The tolerance of 1e-9 allows for rounding in the axis bounds the chart computes.
void ExpectRange(const QCPRange& range, double lower, double upper) {
    EXPECT_NEAR(range.lower, lower, 1e-9);
    EXPECT_NEAR(range.upper, upper, 1e-9);
}

// Members are initialised in declaration order. The session is built before the main window that
// uses it, and the page and chart references are looked up from the already built window. The
// temporary directory receives printed and saved files.
class ChartPageTest : public ::testing::Test {
protected:
    CoreSession session;
    TFMain w{session};
    TChartPage& page = Part<TChartPage>(w);
    TChart& chart = *Control<TChart>(w, "Chart1");
    QTemporaryDir dir;

    void SetRegisters(std::initializer_list<const char*> names) {
        // Count and the names are written under the table's lock, because the poll thread reads
        // the table under the same lock.
        std::lock_guard guard(w.Session().Table().Lock);
        w.Session().Table().Count = static_cast<int>(names.size());
        size_t i = 0;
        for (const char* name : names)
            w.Session().Table().Registers[i++].Name = name;
    }

    void ShowChartPage() {
        w.show();
        // Selecting the chart tab is the activation that retitles the series and enables or
        // disables the boxes.
        Control<QTabWidget>(w, "PageControl1")
            ->setCurrentWidget(Control<QWidget>(w, "TabSheet_Chart"));
    }

    // A poll pass ending at `clockMs` with register 1 at `value`.
    void Pass(uint32_t clockMs, float value) {
        {
            // The value is set under the table's lock, as the poll thread would set it.
            std::lock_guard guard(w.Session().Table().Lock);
            w.Session().Table().Registers[0].Value = value;
        }
        // ChartStep is driven with a clock set by the test, so the chart's times are exactly the
        // given milliseconds.
        PollClock clock;
        clock.ClockMs = clockMs;
        session.Chart().ChartStep(clock);
    }
};

// ---- Controls ---------------------------------------------------------------

struct ButtonCase {
    const char* name;
    const char* text;
    const char* hint;
};

class ChartButtons : public ChartPageTest, public ::testing::WithParamInterface<ButtonCase> {};

// Each button's caption and tooltip are compared exactly as the strings are written in the cases
// below.
TEST_P(ChartButtons, CarryTheirTextAndHint) {
    auto* button = w.findChild<QPushButton*>(GetParam().name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), GetParam().text);
    EXPECT_EQ(button->toolTip(), GetParam().hint);
}

INSTANTIATE_TEST_SUITE_P(
    Chart, ChartButtons,
    ::testing::Values(ButtonCase{"Btn_ChartStart", "Start / Stop",
                                 "Uruchomienie / zatrzymanie wykresu"},
                      ButtonCase{"Btn_ChartClear", "Wyczysc", "Wyczyszczenie wykresu"},
                      ButtonCase{"Btn_PrintChart", "Dukuj", "Wydrukowanie wykresu"},
                      ButtonCase{"Btn_PrintSetup", "Opcje wydruku", "Ustawienia wydruku"},
                      ButtonCase{"Btn_SaveImageFromChart", "Zapisz jako obrazek",
                                 "Zapisanie wykrasu jako obraz"}));

// The 16 series have fixed pen colours at width 2.0 and default names "Rejestr 1" to "Rejestr 16".
// Each has a 15 × 15 check box with no label that starts unchecked. The second axes are hidden.
TEST_F(ChartPageTest, ChartSeriesAndBoxesAsDesigned) {
    const QColor colours[16] = {
        {0, 0, 255},     {255, 0, 0},     {0, 255, 64},   {255, 128, 0},
        {128, 0, 255},   {0, 128, 192},   {128, 128, 64}, {0, 242, 128},
        {108, 49, 49},   {111, 239, 253}, {118, 54, 188}, {231, 242, 17},
        {228, 231, 231}, {158, 214, 150}, {0, 0, 0},      {22, 103, 141},
    };
    // Looking up Chart1 as a QCustomPlot returns the same object as the TChart, so the chart is a
    // QCustomPlot.
    EXPECT_EQ(w.findChild<QCustomPlot*>("Chart1"), &chart);
    EXPECT_NE(w.findChild<TLamp*>("LED_ChartStart"), nullptr);
    EXPECT_EQ(chart.xAxis->label(), "Czas (s)");
    EXPECT_FALSE(chart.xAxis2->visible());
    EXPECT_FALSE(chart.yAxis2->visible());
    for (int n = 1; n <= 16; ++n) {
        auto* series = w.findChild<TChartSeries*>(QString("Series%1").arg(n));
        ASSERT_NE(series, nullptr) << n;
        EXPECT_EQ(series->pen().color(), colours[n - 1]) << n;
        EXPECT_EQ(series->pen().widthF(), 2.0) << n;
        EXPECT_EQ(series->name(), QString("Rejestr %1").arg(n));
        auto* box = w.findChild<QCheckBox*>(QString("CB_Chart_R%1").arg(n));
        ASSERT_NE(box, nullptr) << n;
        EXPECT_EQ(box->size(), QSize(15, 15));
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_FALSE(box->isChecked());
    }
}

TEST_F(ChartPageTest, ActivationTitlesTheSeriesAndDisablesUnusedBoxes) {
    // All boxes are checked first, so the checks below can see activation uncheck the boxes beyond
    // the register count.
    for (int n = 0; n < 16; ++n)
        Numbered<QCheckBox>(w, "CB_Chart_R", n)->setChecked(true);
    SetRegisters({"Kocioł", "Pompa", "Zawór"});
    ShowChartPage();
    const QString names[] = {"Kocioł", "Pompa", "Zawór"};
    for (int n = 0; n < 16; ++n) {
        const bool used = n < 3;
        // Series past the register count are named "------", and their boxes are disabled and
        // unchecked. ChartState's Checked must agree, because the poll thread reads the box states
        // from there.
        EXPECT_EQ(chart.Series[n]->name(), used ? names[n] : QString("------")) << n;
        EXPECT_EQ(Numbered<QCheckBox>(w, "CB_Chart_R", n)->isEnabled(), used) << n;
        EXPECT_EQ(Numbered<QCheckBox>(w, "CB_Chart_R", n)->isChecked(), used) << n;
        EXPECT_EQ(session.Chart().Checked(n), used) << "the poll thread sees the box, " << n;
    }

    // The list grows while another page is shown: the titles follow on the next visit.
    Control<QTabWidget>(w, "PageControl1")->setCurrentWidget(Control<QWidget>(w, "TabSheet1"));
    // The list grows while another page is shown, and the series title stays stale until the chart
    // page is selected again.
    SetRegisters({"Kocioł", "Pompa", "Zawór", "Wentylator"});
    EXPECT_EQ(chart.Series[3]->name(), "------");
    Control<QTabWidget>(w, "PageControl1")->setCurrentWidget(Control<QWidget>(w, "TabSheet_Chart"));
    EXPECT_EQ(chart.Series[3]->name(), "Wentylator");
    EXPECT_TRUE(Numbered<QCheckBox>(w, "CB_Chart_R", 3)->isEnabled());
}

TEST_F(ChartPageTest, EachBoxSitsBesideItsLegendEntry) {
    SetRegisters({"Temperatura zasilania", "B"});
    ShowChartPage();
    const int legendRight = chart.legend->outerRect().right();
    for (int n = 0; n < 16; ++n) {
        const QRect box = Numbered<QCheckBox>(w, "CB_Chart_R", n)->geometry();
        const QRect entry = chart.LegendEntryRect(n);
        // A box is vertically centred within 1 px of its legend entry, lies right of the legend,
        // and stays inside the chart's width.
        EXPECT_LE(std::abs(box.center().y() - entry.center().y()), 1) << n;
        EXPECT_GT(box.left(), legendRight) << n;
        EXPECT_LE(box.right(), chart.width()) << n;
    }
}

// ---- Running ------------------------------------------------------------------

TEST_F(ChartPageTest, StartStopRunsTheChartWithItsLamp) {
    SetRegisters({"A"});
    ShowChartPage();
    // Item 6 is the window whose axis grows with the data, so none of the points below scroll out.
    Control<QComboBox>(w, "Cb_ChartTimeWindow")->setCurrentIndex(6); // nothing leaves the window
    Numbered<QCheckBox>(w, "CB_Chart_R", 0)->setChecked(true);
    EXPECT_FALSE(session.Chart().Running());

    QTest::mouseClick(Control<QPushButton>(w, "Btn_ChartStart"), Qt::LeftButton);
    EXPECT_TRUE(session.Chart().Running());
    EXPECT_TRUE(Control<TLamp>(w, "LED_ChartStart")->Status());
    EXPECT_TRUE(Control<QTimer>(w, "ChartTimer")->isActive());

    // However many passes wait, one tick takes them all with one repaint.
    QSignalSpy replots(&chart, &QCustomPlot::afterReplot);
    // 500 passes, 2 ms apart from 1000 ms onward, queue up before any tick takes them.
    for (int i = 0; i < 500; ++i)
        Pass(1000 + 2 * static_cast<uint32_t>(i), static_cast<float>(i % 7));
    // The timer's slot is called directly, so the test does not depend on when the timer actually
    // fires.
    page.ChartTimerTimer();
    EXPECT_EQ(replots.count(), 1);
    ASSERT_EQ(Shown(*chart.Series[0]).size(), 500u);
    EXPECT_EQ(Shown(*chart.Series[0])[499].Y, 499 % 7);
    // 6 is the largest value of i % 7, and the axis top is 6 plus a tenth, 6.6. The x axis reaches
    // 1 because the passes span 1000 to 1998 ms.
    ExpectRange(chart.yAxis->range(), 0, 6.6);
    ExpectRange(chart.xAxis->range(), 0, 1);

    // The timer itself takes what comes next.
    Pass(3000, 3);
    // With the chart running, the real ChartTimer takes this pass within 2 s without a direct
    // call.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(*chart.Series[0]).size() == 501; }, 2000));

    QTest::mouseClick(Control<QPushButton>(w, "Btn_ChartStart"), Qt::LeftButton);
    EXPECT_FALSE(session.Chart().Running());
    EXPECT_FALSE(Control<TLamp>(w, "LED_ChartStart")->Status());
    // A step that was already under way when the chart stopped is still delivered by the next
    // tick. The tick after that finds nothing pending and stops the timer.
    Pass(3002, 3); // a step under way when the chart stopped
    page.ChartTimerTimer();
    EXPECT_EQ(Shown(*chart.Series[0]).size(), 502u);
    page.ChartTimerTimer();
    EXPECT_FALSE(Control<QTimer>(w, "ChartTimer")->isActive()) << "nothing left to take";
}

TEST_F(ChartPageTest, PointsTakenBehindAnotherPageShowOnReturn) {
    SetRegisters({"A"});
    ShowChartPage();
    Numbered<QCheckBox>(w, "CB_Chart_R", 0)->setChecked(true);
    Control<QTabWidget>(w, "PageControl1")->setCurrentWidget(Control<QWidget>(w, "TabSheet1"));
    // Ten passes (0 to 45 ms in steps of 5 ms) are taken while the chart page is hidden, and all
    // ten must be drawn once it is shown again.
    for (uint32_t ms = 0; ms < 50; ms += 5)
        Pass(ms, 4);
    page.ChartTimerTimer();
    Control<QTabWidget>(w, "PageControl1")->setCurrentWidget(Control<QWidget>(w, "TabSheet_Chart"));
    EXPECT_EQ(Shown(*chart.Series[0]).size(), 10u);
    // 4.4 is the value 4 with a tenth added on top.
    ExpectRange(chart.yAxis->range(), 0, 4.4);
}

// A pixel column of the time axis spans about 1.4 ms ("1 sek"), 0.8 s
// ("10 min") or 5 s ("1 godź"): the chart is redrawn no more often than its
// picture can move, and at least once a second.
TEST_F(ChartPageTest, RedrawsAsOftenAsAPixelColumnOfTimePasses) {
    SetRegisters({"A"});
    ShowChartPage();
    Numbered<QCheckBox>(w, "CB_Chart_R", 0)->setChecked(true);
    auto* timer = Control<QTimer>(w, "ChartTimer");
    std::map<int, int> intervals;
    // Items 0, 3 and 5 are windows of one second, ten minutes and one hour. Each window gets a
    // pass and a tick, so the timer's interval can be recorded for it.
    for (const int item : {0, 3, 5}) {
        Control<QComboBox>(w, "Cb_ChartTimeWindow")->setCurrentIndex(item);
        for (uint32_t ms = 0; ms < 200; ms += 5)
            Pass(ms, 1);
        page.ChartTimerTimer();
        intervals[item] = timer->interval();
    }
    // The width of one pixel column in ms for the ten-minute window: 600 000 ms divided by the
    // axis rectangle's width in pixels.
    const double columnMs = 600'000.0 / chart.axisRect()->width();
    EXPECT_GE(intervals[3], static_cast<int>(columnMs));
    EXPECT_LE(intervals[3], 1000);
    // An hour's pixel column is longer than a second, so the one-hour window's interval is capped
    // at 1000 ms.
    EXPECT_EQ(intervals[5], 1000);
    EXPECT_LT(intervals[0], intervals[3]);
}

TEST_F(ChartPageTest, ClearEmptiesTheChart) {
    SetRegisters({"A"});
    ShowChartPage();
    Numbered<QCheckBox>(w, "CB_Chart_R", 0)->setChecked(true);
    // Item 1 is the 10 s window. The 200 passes, 100 ms apart, span 19.9 s, so the axis has
    // scrolled away from 0.
    Control<QComboBox>(w, "Cb_ChartTimeWindow")->setCurrentIndex(1);
    for (int i = 0; i < 200; ++i)
        Pass(static_cast<uint32_t>(i) * 100, -8);
    page.ChartTimerTimer();
    ExpectRange(chart.xAxis->range(), 9.8, 19.8);

    QTest::mouseClick(Control<QPushButton>(w, "Btn_ChartClear"), Qt::LeftButton);
    EXPECT_TRUE(Shown(*chart.Series[0]).empty());
    // Clearing puts the time axis back to 0 up to the window's width, and sets the value axis to
    // -1 up to 1.
    ExpectRange(chart.xAxis->range(), 0, 10);
    ExpectRange(chart.yAxis->range(), -1, 1);
}

TEST_F(ChartPageTest, WindowBoxSetsTheTimeAxisAndClears) {
    SetRegisters({"A"});
    ShowChartPage();
    Numbered<QCheckBox>(w, "CB_Chart_R", 0)->setChecked(true);
    Pass(0, 1);
    Pass(100, 1);
    page.ChartTimerTimer();
    ASSERT_EQ(Shown(*chart.Series[0]).size(), 2u);
    // Pairs of window item and axis width in seconds. Choosing a window also empties the series.
    const std::pair<int, double> cases[] = {{1, 10},   {2, 60},   {3, 600},
                                            {4, 1800}, {5, 3600}, {6, 1}};
    for (const auto& [item, width] : cases) {
        Control<QComboBox>(w, "Cb_ChartTimeWindow")->setCurrentIndex(item);
        ExpectRange(chart.xAxis->range(), 0, width);
        EXPECT_TRUE(Shown(*chart.Series[0]).empty()) << item;
    }
    // "niesk": the axis grows with the chart time instead of staying at 0..1.
    for (uint32_t ms = 1000; ms <= 8000; ms += 1000)
        Pass(ms, 1);
    // The first pass after the last clear is at 1000 ms and the last at 8000 ms, so the growing
    // axis reaches 7 s.
    page.ChartTimerTimer();
    ExpectRange(chart.xAxis->range(), 0, 7);
}

TEST_F(ChartPageTest, TitleFollowsTheTitleField) {
    Control<QLineEdit>(w, "Edit_ChartTitle")->setText("Kotłownia – obieg 2");
    EXPECT_EQ(chart.Title->text(), "Kotłownia – obieg 2");
}

// ---- Printing -----------------------------------------------------------------

class ChartPrinting : public ChartPageTest {
protected:
    // SetUp points the page's printer at a PDF file in the temporary directory, so a print leaves
    // a file the test can inspect.
    QString PdfPath() const { return dir.filePath("chart.pdf"); }

    void SetUp() override {
        SetRegisters({"A"});
        ShowChartPage();
        page.Printer().setOutputFormat(QPrinter::PdfFormat);
        page.Printer().setOutputFileName(PdfPath());
    }
};

TEST_F(ChartPrinting, AskedAndConfirmedPrintsTheChart) {
    // The recorder answers the question with its default button, which prints. It also records
    // each box shown.
    MessageBoxRecorder boxes;
    QTest::mouseClick(Control<QPushButton>(w, "Btn_PrintChart"), Qt::LeftButton);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Wydrukowac wykres?");
    EXPECT_EQ(boxes.Boxes()[0].Caption, "Drukowanie");
    EXPECT_EQ(boxes.Boxes()[0].Icon, QMessageBox::Question);
    EXPECT_EQ(boxes.Boxes()[0].ButtonCount, 2);
    QFile pdf(PdfPath());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A real print writes a PDF header and more than 1000 bytes.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 1000);
}

TEST_F(ChartPrinting, CancelPrintsNothing) {
    // The modal answer presses Cancel in the print question, so no file may appear.
    ModalAnswer cancel([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Cancel)->click();
    });
    QTest::mouseClick(Control<QPushButton>(w, "Btn_PrintChart"), Qt::LeftButton);
    EXPECT_TRUE(cancel.Answered());
    EXPECT_FALSE(QFileInfo::exists(PdfPath()));
}

TEST_F(ChartPrinting, SetupChoosesThePrinterThatPrints) {
    const QString chosen = dir.filePath("chosen.pdf");
    // The SetUpPrinter hook stands in for the setup dialog. The output file it sets on the page's
    // printer must take the next print.
    page.SetUpPrinter = [&](QPrinter& printer) { printer.setOutputFileName(chosen); };
    QTest::mouseClick(Control<QPushButton>(w, "Btn_PrintSetup"), Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(chosen)) << "setting up prints nothing";
    MessageBoxRecorder confirm;
    QTest::mouseClick(Control<QPushButton>(w, "Btn_PrintChart"), Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(chosen));
    EXPECT_FALSE(QFileInfo::exists(PdfPath()));
}

// No printer installed: the chart goes into a PDF file the user picks, asked
// at every print; a cancelled dialog prints nothing, a file that cannot be
// written is told with its reason.
TEST_F(ChartPageTest, WithoutAPrinterTheChartGoesIntoAPdfFileChosenEachTime) {
    SetRegisters({"A"});
    ShowChartPage();
    // With no printer installed, every print asks for a PDF file through ChoosePdfFile.
    page.PrinterInstalled = [] { return false; };
    QString picked;
    int asked = 0;
    page.ChoosePdfFile = [&](const FileDialogRequest&) {
        ++asked;
        return picked;
    };
    const auto print = [&] {
        MessageBoxRecorder boxes; // OK to "Wydrukowac wykres?", then any message
        QTest::mouseClick(Control<QPushButton>(w, "Btn_PrintChart"), Qt::LeftButton);
        return boxes.Boxes();
    };

    for (const char* name : {"wykres.pdf", "drugi.pdf"}) {
        picked = dir.filePath(name);
        // A successful print to a file shows only the confirmation question and no further
        // message.
        EXPECT_EQ(print().size(), 1u) << "the question only";
        QFile pdf(picked);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
        EXPECT_GT(pdf.size(), 1000);
    }
    EXPECT_EQ(asked, 2);

    // An empty path from the file hook counts as a cancelled dialog: one box (the question) and no
    // new file.
    picked.clear(); // cancelled
    const qsizetype files = QDir(dir.path()).entryList(QDir::Files).size();
    EXPECT_EQ(print().size(), 1u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), files);

    // A directory takes the chosen name, so writing the PDF fails with EISDIR and the error names
    // the path and the reason.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.pdf"));
    picked = dir.filePath("folder.pdf");
    const std::vector<ShownMessageBox> boxes = print();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].Caption, "Błąd");
    EXPECT_EQ(boxes[1].Icon, QMessageBox::Critical);
    EXPECT_TRUE(
        boxes[1].Text.startsWith("Nie można zapisać pliku " + QDir::toNativeSeparators(picked)))
        << boxes[1].Text.toStdString();
    EXPECT_TRUE(boxes[1].Text.endsWith(FileErrorReason(EISDIR, Language::Polish)));
}

// A printer that does not take the print: the user is told.
TEST_F(ChartPageTest, APrintThatFailsIsTold) {
    SetRegisters({"A"});
    ShowChartPage();
    // With a printer installed no file is chosen. A PDF printer with an empty file name cannot
    // start, which stands for a printer that refuses the print.
    page.PrinterInstalled = [] { return true; };
    page.ChoosePdfFile = [](const FileDialogRequest&) {
        ADD_FAILURE() << "no file is asked for when a printer is installed";
        return QString();
    };
    // A device that cannot start: a PDF printer without a file.
    page.Printer().setOutputFormat(QPrinter::PdfFormat);
    page.Printer().setOutputFileName(QString());
    // The failure message is checked in both languages: after the question, one critical box in
    // the active language.
    for (const Language language : {Language::Polish, Language::English}) {
        w.SetLanguage(language);
        MessageBoxRecorder boxes;
        QTest::mouseClick(Control<QPushButton>(w, "Btn_PrintChart"), Qt::LeftButton);
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_EQ(boxes.Boxes()[1].Icon, QMessageBox::Critical);
        EXPECT_EQ(boxes.Boxes()[1].Text,
                  language == Language::English
                      ? "The chart could not be printed: the printer did not take it."
                      : "Nie można wydrukować wykresu: drukarka nie przyjęła wydruku.");
    }
}

TEST_F(ChartPrinting, ChartFillsThePageInsideItsMargins) {
    chart.Title->setText("Wykres");
    QImage sheet(1200, 1700, QImage::Format_RGB32);
    // Dark grey is not a colour the chart paints, so every pixel that differs from it was painted
    // by PaintPage.
    sheet.fill(Qt::darkGray); // the chart paints its own white background
    {
        QCPPainter painter(&sheet);
        page.PaintPage(painter, sheet.rect());
    }
    QRect painted;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            if (sheet.pixel(x, y) != QColor(Qt::darkGray).rgb()) painted |= QRect(x, y, 1, 1);
    EXPECT_EQ(painted, ChartPrintArea(sheet.rect())) << "15 % left and right, 25 % top and bottom";
}

// ---- The picture ----------------------------------------------------------------

TEST_F(ChartPageTest, SavesABitmapAtTheChartsSizeUnderABmpName) {
    ShowChartPage();
    struct Case {
        const char* chosen;
        const char* written;
    };
    // A name ending in upper-case ".BMP" gets ".bmp" appended, while a lower-case ".bmp" is kept
    // as is. The picture is a BMP at the chart widget's size.
    for (const Case& c : {Case{"chart.BMP", "chart.BMP.bmp"}, Case{"wykres.bmp", "wykres.bmp"}}) {
        page.ChooseImageFile = [&](const FileDialogRequest&) { return dir.filePath(c.chosen); };
        QTest::mouseClick(Control<QPushButton>(w, "Btn_SaveImageFromChart"), Qt::LeftButton);
        QImageReader reader(dir.filePath(c.written));
        EXPECT_EQ(reader.format(), "bmp") << c.written;
        EXPECT_EQ(reader.size(), chart.size()) << c.written;
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("chart.BMP")));

    // An empty path counts as a cancelled dialog, and no file is written.
    page.ChooseImageFile = [](const FileDialogRequest&) { return QString(); }; // cancelled
    const qsizetype before = QDir(dir.path()).entryList(QDir::Files).size();
    QTest::mouseClick(Control<QPushButton>(w, "Btn_SaveImageFromChart"), Qt::LeftButton);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), before);
}

TEST_F(ChartPageTest, APictureThatCannotBeWrittenIsToldInTheActiveLanguage) {
    ShowChartPage();
    // A directory sits where the picture should go, so writing fails with EISDIR. The message
    // gives the path and the reason in the active language.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.bmp")); // a folder where the picture should go
    page.ChooseImageFile = [&](const FileDialogRequest&) { return dir.filePath("folder.bmp"); };
    struct Case {
        Language language;
        const char* caption;
        const char* text;
    };
    for (const Case& c : {Case{Language::Polish, "Błąd", "Nie można zapisać pliku"},
                          Case{Language::English, "Error", "Cannot write the file"}}) {
        w.SetLanguage(c.language);
        MessageBoxRecorder boxes;
        QTest::mouseClick(Control<QPushButton>(w, "Btn_SaveImageFromChart"), Qt::LeftButton);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].Caption, QString::fromUtf8(c.caption));
        const QString text = boxes.Boxes()[0].Text;
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.text))) << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(dir.filePath("folder.bmp"))));
        EXPECT_TRUE(text.endsWith(FileErrorReason(EISDIR, c.language))) << text.toStdString();
    }
}

// ---- Bounded data draws as all the data -----------------------------------------

struct Signal {
    double x;
    float y;
};

// A signal that puts every part of the store to work: noise on a slow wave,
// a slow ramp, and lone spikes.
std::vector<Signal> Synthetic(int passesPerSecond, int seconds) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> noise(-2, 2);
    std::vector<Signal> out;
    const int count = passesPerSecond * seconds;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double x = static_cast<double>(i) / passesPerSecond;
        // A wave of amplitude 40, noise of ±2 and a ramp that rises by 30 over the whole run.
        float y = 40 * static_cast<float>(std::sin(x / 97)) + noise(random) +
                  static_cast<float>(x) / static_cast<float>(seconds) * 30;
        // At 200 passes a second for 3600 s there are 720 000 points, so spikes of 95 fall at i =
        // 5000 + k × 99 991 for k from 0 to 7.
        if (i % 99'991 == 5000) y = 95;
        out.push_back({x, y});
    }
    return out;
}

// Both axes are set to the given ranges and the chart is rendered off screen at 900 × 420, so
// pictures of two charts line up pixel for pixel.
QImage Render(TChart& chart, const ChartRange& x, const ChartRange& y) {
    // Without anti-aliasing a pixel is the line's or the background's, so a
    // change of data shows as whole pixels.
    chart.setNotAntialiasedElements(QCP::aeAll);
    chart.xAxis->setRange(x.Lower, x.Upper);
    chart.yAxis->setRange(y.Lower, y.Upper);
    return chart.toPixmap(900, 420).toImage();
}

// Two colours count as near when their red, green and blue differences add up to 96 or less.
bool Near(QRgb p, QRgb q) {
    return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
               std::abs(qBlue(p) - qBlue(q)) <=
           96;
}

// Pixels of `a` with no pixel of about their colour in `b` at the same place
// or next to it: the edge of a band moving by one pixel, where it ends within
// that pixel, is no visible change; a line missing, added or moved further is.
int PixelsMissingFrom(const QImage& a, const QImage& b) {
    int missing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = b.valid(x + dx, y + dy) && Near(a.pixel(x, y), b.pixel(x + dx, y + dy));
            if (!found) ++missing;
        }
    return missing;
}

// The count is taken both ways, so a line missing from either picture counts.
int DifferingPixels(const QImage& a, const QImage& b) {
    return PixelsMissingFrom(a, b) + PixelsMissingFrom(b, a);
}

// Pixels of `colour` in `a` with none of it at the same place or next to it in `b`.
int ColourMissingFrom(const QImage& a, const QImage& b, const QColor& colour) {
    int missing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!Near(a.pixel(x, y), colour.rgb())) continue;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = b.valid(x + dx, y + dy) && Near(b.pixel(x + dx, y + dy), colour.rgb());
            if (!found) ++missing;
        }
    return missing;
}

// The parameter is the time-window item passed to SetWindowItem.
class BoundedPicture : public ::testing::TestWithParam<int> {};

TEST_P(BoundedPicture, DiffersFromAllPointsInAtMostAFewPixels) {
    // An hour at 200 passes a second, more than the store keeps as it came.
    const std::vector<Signal> signal = Synthetic(200, 3600);
    RegisterTable table;
    table.Count = 1;
    ChartState state(table);
    state.SetWindowItem(GetParam());
    state.SetChecked(0, true);
    PollClock clock;
    for (size_t i = 0; i < signal.size(); ++i) {
        table.Registers[0].Value = signal[i].y;
        clock.ClockMs = static_cast<uint32_t>(i * 5 % 3'600'000);
        state.ChartStep(clock);
        // Pending points are taken every tenth pass, as the timer would between passes, so the
        // store is filled the way a running chart fills it.
        if (i % 10 == 0) state.TakePending();
    }
    state.TakePending();
    // The series must keep fewer than a twentieth of the 720 000 points, that is under 36 000, or
    // the comparison would not test the bounded store.
    ASSERT_LT(state.Series(0).PointCountBound(), signal.size() / 20) << "the data is bounded";

    // The reference: every point, in a store with room for all of them.
    ChartSeriesStore all(signal.size() * 2);
    for (const Signal& s : signal)
        all.Add(s.x, s.y);
    ASSERT_EQ(all.BucketCount(), signal.size());
    TChart bounded, full;
    bounded.Series[0]->ShowPoints(&state.Series(0));
    full.Series[0]->ShowPoints(&all);

    // Both pictures are rendered over the bounded chart's own axes, so the only difference is the
    // stored data.
    const QImage a = Render(bounded, state.BottomAxis(), state.LeftAxis());
    const QImage b = Render(full, state.BottomAxis(), state.LeftAxis());
    ASSERT_EQ(a.size(), b.size());
    // The reference redrawn over 0 to 10 s must differ from the bounded picture. Otherwise a pixel
    // comparison that saw nothing would pass.
    EXPECT_NE(a, Render(full, {0, 10}, state.LeftAxis())) << "the comparison sees a change";
    // The store keeps a bucket's last point, not the one right after a
    // spike: where a spike's bucket reaches into the next pixel column, the
    // line down from it meets that column's edge a few pixels higher.
    EXPECT_LE(DifferingPixels(a, b), 8);
}

// "10 min" (scrolled far past the window) and "niesk" (the whole hour).
INSTANTIATE_TEST_SUITE_P(Chart, BoundedPicture, ::testing::Values(3, 6));

// ---- The columns draw what a line through every point draws ------------------------

// Noise as high as its envelope, which swells and shrinks: the densest
// picture, a solid band whose edges must stay where the points put them.
std::vector<Signal> Noise(int passesPerSecond, int seconds) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::vector<Signal> out;
    for (int i = 0; i < passesPerSecond * seconds; ++i) {
        const double x = static_cast<double>(i) / passesPerSecond;
        out.push_back({x, 40 * static_cast<float>(std::abs(std::sin(x / 500))) * unit(random)});
    }
    return out;
}

class ColumnPicture : public ::testing::TestWithParam<bool> {};

// The parameter picks Noise when true and Synthetic when false.
TEST_P(ColumnPicture, CoversWhatTheLibrarysLineThroughEveryPointCovers) {
    const std::vector<Signal> signal = GetParam() ? Noise(200, 3600) : Synthetic(200, 3600);
    ChartSeriesStore all(signal.size() * 2);
    QVector<QCPGraphData> points;
    // Low and high start at 0, so the value range always includes zero.
    float low = 0, high = 0;
    for (const Signal& s : signal) {
        all.Add(s.x, s.y);
        points.append(QCPGraphData(s.x, static_cast<double>(s.y)));
        low = std::min(low, s.y);
        high = std::max(high, s.y);
    }
    TChart columns, library;
    columns.Series[0]->ShowPoints(&all);
    QCPGraph* line = library.addGraph();
    // The library's graph draws with the series pen, so both pictures use the same colour, which
    // ColourMissingFrom compares.
    line->setPen(library.Series[0]->pen());
    // Passing true tells QCustomPlot the data is already sorted by key, which holds because x
    // rises with i.
    line->data()->set(points, true);

    const ChartRange x{0, 3600}, y{low * 1.1, high * 1.1};
    const QImage a = Render(columns, x, y);
    const QImage b = Render(library, x, y);
    const QColor colour = columns.Series[0]->pen().color();
    EXPECT_NE(a, Render(library, {0, 10}, y)) << "the comparison sees a change";
    // At most 4 pixels of the series colour may appear in one picture without a match in the
    // other, counted both ways.
    EXPECT_LE(ColourMissingFrom(a, b, colour) + ColourMissingFrom(b, a, colour), 4);
}

INSTANTIATE_TEST_SUITE_P(Chart, ColumnPicture, ::testing::Values(false, true));

// ---- In the program -------------------------------------------------------------

class ChartInProgram : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeTimeSource clock;
    FakeSerialDriver* line = nullptr;

    // The settings are written as a config file and the program is started from it. The driver and
    // the program share the test's fake clock.
    std::unique_ptr<TelmaroProgram> Start(const ProgramSettings& settings) {
        EXPECT_TRUE(WriteConfig(dir.filePath("config.ini"), settings).Ok);
        auto driver = std::make_unique<FakeSerialDriver>(clock);
        // The raw pointer is kept before ownership moves into the program, and it stays usable
        // only while the returned program lives.
        line = driver.get();
        auto program = std::make_unique<TelmaroProgram>(dir.filePath("config.ini"),
                                                        std::move(driver), QString(), &clock);
        program->Main().show();
        return program;
    }
};

TEST_F(ChartInProgram, StartUpAppliesWindowAndTitleAndLeavesTheChartStopped) {
    ProgramSettings settings;
    // Chart period 2 gives the 60 s window that the axis check below expects.
    settings.ChartPeriod = 2;
    settings.ChartTitle = "Kocioł";
    auto program = Start(settings);
    TFMain& w = program->Main();
    Control<QTabWidget>(w, "PageControl1")->setCurrentWidget(Control<QWidget>(w, "TabSheet_Chart"));
    ExpectRange(Control<TChart>(w, "Chart1")->xAxis->range(), 0, 60);
    EXPECT_EQ(Control<TChart>(w, "Chart1")->Title->text(), "Kocioł");
    // At start-up the poll state's chart flag is off and the lamp is dark until Start is pressed.
    EXPECT_FALSE(program->Session().Poll().ChartRunning.load());
    EXPECT_FALSE(Control<TLamp>(w, "LED_ChartStart")->Status());
}

TEST_F(ChartInProgram, ARunningChartPlotsThePolledValues) {
    ProgramSettings settings;
    settings.List.Append(TestRegister("Kocioł", 1, 0, ValueType::Word, 1, "°C"));
    auto program = Start(settings);
    // Every request is answered as slave 1, function 3, with the word 01 2C, which is 300.
    line->SetResponder([](const ByteVector&) {
        return FakeSerialDriver::Reply{ModbusReply(1, 3, {0x01, 0x2C}), 1000};
    });
    TFMain& w = program->Main();
    Control<QTabWidget>(w, "PageControl1")->setCurrentWidget(Control<QWidget>(w, "TabSheet_Chart"));
    Numbered<QCheckBox>(w, "CB_Chart_R", 0)->setChecked(true);
    QTest::mouseClick(Control<QPushButton>(w, "Btn_ChartStart"), Qt::LeftButton);
    // The start button sets the flag the poll cycle reads, so chart steps run during polling.
    EXPECT_TRUE(program->Session().Poll().ChartRunning.load()) << "the poll cycle runs the step";
    QTest::mouseClick(Control<QPushButton>(w, "BtnConnect"), Qt::LeftButton);

    TChartSeries& series = *Control<TChart>(w, "Chart1")->Series[0];
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(series).size() >= 20; }, 10000));
    // Disconnecting stops new points from arriving while the series is being checked.
    QTest::mouseClick(Control<QPushButton>(w, "Btn_Disconnect"), Qt::LeftButton);
    double lastX = -1;
    for (const ChartSeriesStore::Point& p : Shown(series)) {
        // The raw word 300 must appear as 30 within 1e-4, the register's Value before scaling.
        EXPECT_NEAR(p.Y, 30.0, 1e-4) << "Value, before scaling";
        // Points come in time order, and the last time must lie after zero, showing that time
        // advanced across passes.
        EXPECT_GE(p.X, lastX);
        lastX = p.X;
    }
    EXPECT_GT(lastX, 0);
    EXPECT_TRUE(Shown(*Control<TChart>(w, "Chart1")->Series[1]).empty()) << "box 2 is not checked";
}

} // namespace
