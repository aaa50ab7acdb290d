// SPDX-License-Identifier: GPL-3.0-or-later
// The recording page: start/stop with lamps and status, the preview grid and
// its headings, the countdown, "Wyczysc" with its question, choosing the file,
// the file's trouble in the status field, the flush mark, and the start-up.
#include "app/core_session.h"
#include "app/settings_keys.h"
#include "app/ui/main_window.h"
#include "app/ui/recording_page.h"
#include "app/ui/settings_page.h"
#include "app/ui/telmaro_program.h"
#include "files/ini_file.h"
#include "numbers/number_format.h"
#include "recording/ui/record_preview_model.h"
#include "support/fake_serial_driver.h"
#include "support/main_window_controls.h"
#include "support/message_box_recorder.h"
#include "support/modal_answer.h"
#include "support/program_config.h"
#include "support/qt_printers.h"
#include "support/unprivileged_rerun.h"
#include "widgets/field_colours.h"
#include "widgets/lamp.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

using namespace std::chrono_literals;

// Builds a poll clock on a fixed date at hour 10, splitting clockMs into minutes, seconds and
// milliseconds. For example, 1200 gives Min 0, Sec 1, MSec 200, which is recorded as "10:0:1:200".
// Minutes are not wrapped at 60, which is enough for the small clocks used here.
PollClock At(uint32_t clockMs) {
    PollClock c;
    c.Year = 2024;
    c.Month = 6;
    c.Day = 1;
    c.Hour = 10;
    c.Min = static_cast<uint16_t>(clockMs / 60000);
    c.Sec = static_cast<uint16_t>(clockMs / 1000 % 60);
    c.MSec = static_cast<uint16_t>(clockMs % 1000);
    c.ClockMs = clockMs;
    return c;
}

// Formats a number as the program does, with its decimal separator, so expected texts match in any
// locale set-up.
QString Number(double value, int decimals) {
    return QString::fromStdString(FormatNumber(value, decimals));
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // An unreadable file gives "<missing>", so a comparison with the expected content fails
    // instead of matching an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Members are built in declaration order. The temporary directory comes first (the session's
// config path lies in it), then the session, then the window, and only then the page and grid
// found in it.
class Page : public ::testing::Test {
protected:
    QTemporaryDir dir;
    CoreSession session{dir.filePath("config.ini")};
    TFMain w{session};
    TRecordingPage& page = Part<TRecordingPage>(w);
    TRecordPreviewModel& grid = page.PreviewModel();
    // The page's controls, found as a user of the window finds them.
    QPushButton* startStop = w.findChild<QPushButton*>("Btn_AcqStartPause");
    QPushButton* reset = w.findChild<QPushButton*>("BtnAcqDataReset");
    QCheckBox* preview = w.findChild<QCheckBox*>("Checkbox_AcquistionPreview");
    QTableView* table = w.findChild<QTableView*>("StringGrid_data");
    QPushButton* chooseFile = w.findChild<QPushButton*>("Button_AcqustionSaveFilePath");

    void SetUp() override {
        ASSERT_TRUE(startStop && reset && preview && table && chooseFile);
        ASSERT_EQ(table->model(), &grid);
        Control<QTimer>(w, "DisplayTimer")->stop(); // the test ticks it
        // Every recording in these tests goes to data.csv in the test's own temporary directory.
        Control<QLineEdit>(w, "Edit_AcquisitionSaveFilePath")->setText(DataFile());
    }
    QString DataFile() const { return dir.filePath("data.csv"); }

    // Writes names and value texts straight into the session's register table under its lock,
    // standing in for what polling would fill. Count is set to the number of pairs, so earlier
    // entries beyond it are ignored.
    void SetRegisters(std::initializer_list<std::pair<const char*, const char*>> regs) {
        std::lock_guard guard(w.Session().Table().Lock);
        w.Session().Table().Count = static_cast<int>(regs.size());
        size_t i = 0;
        for (const auto& [name, value] : regs) {
            w.Session().Table().Registers[i].Name = name;
            w.Session().Table().Registers[i++].ValueText = value;
        }
    }
    // A pass of the poll thread ending at `clockMs`.
    void Pass(uint32_t clockMs) { session.Recording().RecordStep(At(clockMs)); }
    // Lets the writer finish and the GUI take what the recorder posted.
    void Show() {
        // The writer thread must first finish the queued lines. Then processEvents delivers what
        // the recorder posted to the GUI (preview rows, countdown, errors).
        ASSERT_TRUE(session.Recording().Writer().WaitUntilIdle(10s));
        QCoreApplication::processEvents();
    }
    QString Cell(int row, int column) const { return grid.index(row, column).data().toString(); }
    QString Heading(int column) const {
        return grid.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    // Recording of `regs` with the preview on, the window and its page shown.
    void StartRecordingShown(std::initializer_list<std::pair<const char*, const char*>> regs) {
        SetRegisters(regs);
        preview->setChecked(true);
        w.ShowLinkConnected();
        startStop->click();
        w.show();
        ShowRecordingPage();
    }
    // Register "A" recorded with line numbers on the shown page: lines 1 and 2
    // in the file and in the grid.
    void RecordTwoLinesWithPreview() {
        // Only CB_SaveLP is checked, so each file line is just "n;" followed by CRLF.
        SetRegisters({{"A", "1"}});
        Control<QCheckBox>(w, "CB_SaveLP")->setChecked(true);
        preview->setChecked(true);
        w.ShowLinkConnected();
        startStop->click();
        ShowRecordingPage();
        Pass(1);
        Pass(2);
        Show();
        ASSERT_EQ(grid.DataRowCount(), 2);
    }
    // Switching to another tab first makes the change to the recording tab a real page change.
    // setCurrentWidget on the tab already shown does not change the current index.
    void ShowRecordingPage() {
        Control<QTabWidget>(w, "PageControl1")->setCurrentWidget(Control<QWidget>(w, "TabSheet1"));
        Control<QTabWidget>(w, "PageControl1")
            ->setCurrentWidget(Control<QWidget>(w, "TabSheet_DataAcquisition"));
    }
};

// ---- Start / stop ---------------------------------------------------------------

class StartStop : public Page, public ::testing::WithParamInterface<bool> {};

// Run with the link closed and connected. The status text and the file button follow only the
// recording state; the two lamps light only when the link is connected.
TEST_P(StartStop, TogglesLampsStatusAndTheFileButton) {
    const bool connected = GetParam();
    if (connected) w.ShowLinkConnected();
    QSignalSpy switched(&session, &CoreSession::recordingSwitched);

    startStop->click();
    EXPECT_TRUE(session.RecordingActive());
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->text(), "Aktywna");
    EXPECT_EQ(Control<TLamp>(w, "LED_DataAcqStatus")->Status(), connected);
    EXPECT_EQ(Control<TLamp>(w, "LED_DataAcqStatus2")->Status(), connected);
    EXPECT_FALSE(Control<QPushButton>(w, "Button_AcqustionSaveFilePath")->isEnabled());

    startStop->click();
    EXPECT_FALSE(session.RecordingActive());
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->text(), "Nieaktywna");
    EXPECT_FALSE(Control<TLamp>(w, "LED_DataAcqStatus")->Status());
    EXPECT_FALSE(Control<TLamp>(w, "LED_DataAcqStatus2")->Status());
    EXPECT_TRUE(Control<QPushButton>(w, "Button_AcqustionSaveFilePath")->isEnabled());
    // The session announces each switch once: true on start, false on stop.
    ASSERT_EQ(switched.count(), 2);
    EXPECT_TRUE(switched.at(0).at(0).toBool());
    EXPECT_FALSE(switched.at(1).at(0).toBool());
}

INSTANTIATE_TEST_SUITE_P(Link, StartStop, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Connected" : "Closed"; });

// ---- The page's controls -------------------------------------------------------

struct RecordingControlCase {
    const char* name;
    const char* text;
    const char* englishText;
    const char* hint; // "" for a control without one
    const char* englishHint;
};

class RecordingControls : public Page,
                          public ::testing::WithParamInterface<RecordingControlCase> {};

// Polish is checked first and then English, on the same control, so switching back and forth
// re-applies the texts. An empty hint means an empty tool tip.
TEST_P(RecordingControls, CarryTheirTextAndHintInEitherLanguage) {
    const RecordingControlCase& c = GetParam();
    auto* control = w.findChild<QAbstractButton*>(c.name);
    ASSERT_NE(control, nullptr);
    for (const Language language : {Language::Polish, Language::English}) {
        w.SetLanguage(language);
        const bool english = language == Language::English;
        EXPECT_EQ(control->text(), QString::fromUtf8(english ? c.englishText : c.text));
        EXPECT_EQ(control->toolTip(), QString::fromUtf8(english ? c.englishHint : c.hint));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Page, RecordingControls,
    ::testing::Values(RecordingControlCase{"Btn_AcqStartPause", "Start / Stop", "Start / Stop",
                                           "Uruchomienie / zatrzymanie rejestracji do pliku",
                                           "Start / stop recording to the file"},
                      RecordingControlCase{"BtnAcqDataReset", "Wyczysc", "Clear",
                                           "Wyzerowanie zarejestrowanych danych (także z pliku)",
                                           "Clear the recorded data (also from the file)"},
                      RecordingControlCase{"Checkbox_AcquistionPreview", "Podgląd", "Preview", "",
                                           ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Preview, countdown, file ---------------------------------------------------

TEST_F(Page, ARecordAddsAPreviewRowTheCountdownAndTheLine) {
    // Only the second register is selected for the file, with its name and the line number. The
    // preview still shows all three.
    SetRegisters({{"Temp   ", "21,5"}, {"Ciśnienie", "1,013"}, {"Pompa", "-7"}});
    Control<QCheckBox>(w, "CB_SaveLP")->setChecked(true);
    Control<QCheckBox>(w, "CB_SaveRegName")->setChecked(true);
    Numbered<QCheckBox>(w, "CB_SaveR", 1)->setChecked(true);
    preview->setChecked(true);
    Control<QComboBox>(w, "ComboB_AcquistionFreq")->setCurrentIndex(2); // "1 / sek"
    w.ShowLinkConnected();
    startStop->click();

    Pass(1200);
    Pass(1500);
    Show();
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->text(),
              "Zapis za: " + Number(0.7, 1) + " s");
    ASSERT_EQ(grid.DataRowCount(), 1);
    EXPECT_EQ(grid.rowCount(), 2) << "an empty row follows the last data row";
    // Before the page is shown the grid has only the number and time columns. Register columns
    // arrive with the headings when the page shows.
    EXPECT_EQ(grid.columnCount(), 2) << "columns come with the headings";
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_EQ(Cell(0, 1), "10:0:1:200");
    ShowRecordingPage();
    EXPECT_EQ(Cell(0, 2), "21,5") << "the preview shows every register";
    EXPECT_EQ(Cell(0, 4), "-7");
    EXPECT_EQ(page.PreviewRow(), 1u);
    EXPECT_EQ(ReadFile(DataFile()), QByteArray("1;Ciśnienie;1,013;\r\n"));

    // With the preview off, the pass at 2300 still records. The countdown is measured from that
    // record, so it shows a full 1 s.
    preview->setChecked(false);
    Pass(2300);
    Show();
    EXPECT_EQ(grid.DataRowCount(), 1) << "no preview rows while the box is off";
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->text(),
              "Zapis za: " + Number(1, 1) + " s");
}

TEST_F(Page, TheGridScrollsToItsLastRows) {
    // Each of the 100 passes makes a grid row, enough to need a vertical scroll bar.
    StartRecordingShown({{"A", "1"}});
    for (uint32_t t = 1; t <= 100; ++t)
        Pass(t);
    Show();
    ASSERT_EQ(grid.DataRowCount(), 100);
    QCoreApplication::processEvents(); // the view lays out its new rows
    const QScrollBar* bar = table->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

// The width the visible cells of `column` need, as the view measures them.
int ContentWidth(const QTableView& view, int column) {
    // QTableView declares sizeHintForColumn protected. It is public in QAbstractItemView, and the
    // call through the base still dispatches to the table view's override.
    return static_cast<const QAbstractItemView&>(view).sizeHintForColumn(column);
}

// The line number of the row at the top of the grid's view.
QString TopLine(const QTableView& view) {
    // rowAt(0) is the row at the top of the viewport; column 0 of that row holds its line number.
    return view.model()->index(view.rowAt(0), 0).data().toString();
}

// Rows keep coming while the user reads older ones: the view moves with the
// newest only while it shows the last rows.
TEST_F(Page, TheGridFollowsTheNewestRowOnlyWhileAtItsBottom) {
    StartRecordingShown({{"A", "1"}});
    uint32_t t = 0;
    // Runs count passes at consecutive clock values, then lets the writer, the GUI and the view's
    // layout catch up.
    const auto passes = [&](int count) {
        for (int i = 0; i < count; ++i)
            Pass(++t);
        Show();
        QCoreApplication::processEvents();
    };
    passes(100);
    QScrollBar* bar = table->verticalScrollBar();
    ASSERT_EQ(bar->value(), bar->maximum());

    // Away from the bottom, new rows must leave both the scroll position and the top row
    // unchanged, while the maximum grows.
    bar->setValue(20); // the user scrolls up
    const QString top = TopLine(*table);
    passes(30);
    EXPECT_EQ(bar->value(), 20);
    EXPECT_EQ(TopLine(*table), top) << "the rows the user reads stay in view";
    EXPECT_LT(bar->value(), bar->maximum());

    bar->setValue(bar->maximum()); // back at the bottom
    passes(30);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(grid.DataRowCount(), 160);
    // The 160th data row (index 159) must lie inside the viewport after the view followed the
    // newest rows.
    EXPECT_TRUE(table->viewport()->rect().contains(table->visualRect(grid.index(159, 0))))
        << "the newest row is in view";
}

// While another page is shown the grid is not scrolled line by line; shown
// again, it is where it would have been: at the newest row if it followed,
// at the rows the user was reading if not.
TEST_F(Page, RowsThatCameWhileThePageWasHiddenAreScrolledToWhenItShows) {
    StartRecordingShown({{"A", "1"}});
    uint32_t t = 0;
    QTabWidget* pages = Control<QTabWidget>(w, "PageControl1");
    // Runs the passes with another tab in front, then shows the recording tab again so the grid
    // can catch up in one step.
    const auto passesHidden = [&](int count) {
        pages->setCurrentWidget(Control<QWidget>(w, "TabSheet1"));
        for (int i = 0; i < count; ++i)
            Pass(++t);
        Show();
        pages->setCurrentWidget(Control<QWidget>(w, "TabSheet_DataAcquisition"));
        QCoreApplication::processEvents();
    };
    passesHidden(100);
    QScrollBar* bar = table->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(table->viewport()->rect().contains(table->visualRect(grid.index(99, 0))))
        << "the newest row is in view";

    bar->setValue(20); // the user reads older rows, then looks at another page
    const QString top = TopLine(*table);
    // The user's scroll position from before hiding is kept: the same line stays at the top.
    passesHidden(30);
    EXPECT_EQ(TopLine(*table), top);
    EXPECT_LT(bar->value(), bar->maximum());
}

// Texts wider than their columns widen them, headings too; no column gets
// narrower than its given width, also when the page is shown again.
TEST_F(Page, ColumnsWidenToTheirWidestTextAndNeverBelowTheirWidths) {
    // A long name and long positive and negative values, each wider than a register column's 60,
    // next to a short one.
    StartRecordingShown(
        {{"Temperatura zasilania", "4294967295,123"}, {"B", "-4294967295,12345"}, {"C", "1"}});
    Pass(1);
    Show();
    QCoreApplication::processEvents();
    // The starting widths: 40 for the line number, 80 for the time, 60 for each register column.
    const int given[] = {40, 80, 60, 60, 60};
    ASSERT_EQ(grid.columnCount(), 5);
    // Each column must be at least as wide as its widest visible cell, its heading and its
    // starting width.
    const auto expectFits = [&](const char* when) {
        for (int c = 0; c < grid.columnCount(); ++c) {
            EXPECT_GE(table->columnWidth(c), ContentWidth(*table, c))
                << "column " << c << " " << when;
            EXPECT_GE(table->columnWidth(c), table->horizontalHeader()->sectionSizeHint(c))
                << "heading " << c << " " << when;
            EXPECT_GE(table->columnWidth(c), given[c]) << "column " << c << " " << when;
        }
    };
    expectFits("after a row");
    EXPECT_GT(table->columnWidth(2), 60) << "the long name widened its column";
    EXPECT_GT(table->columnWidth(3), 60) << "the long value widened its column";
    // Column 4 holds "C" and "1", which fit in 60, so it is not widened.
    EXPECT_EQ(table->columnWidth(4), 60) << "a column whose texts fit keeps its width";

    // Showing the page again re-applies the headings but must not narrow a column that content
    // widened.
    ShowRecordingPage();
    expectFits("shown again");
}

// A day at "Max ": the grid keeps a window of the newest rows; the rows the
// user reads stay in view while the oldest go, and five-digit line numbers fit.
TEST_F(Page, AFullWindowDropsTheOldestRowsUnderTheUsersView) {
    StartRecordingShown({{"A", "1"}});
    uint32_t t = 0;
    const auto passes = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Pass(++t);
            // Waiting for the writer every 500 passes lets the GUI take rows before more pile up
            // than the recorder keeps for the grid.
            if (t % 500 == 0) Show(); // the recorder keeps 1000 rows for the grid
        }
        Show();
        QCoreApplication::processEvents();
    };
    passes(TRecordPreviewModel::MaxRows);
    ASSERT_EQ(grid.DataRowCount(), TRecordPreviewModel::MaxRows);
    QScrollBar* bar = table->verticalScrollBar();
    // The scroll value counts rows here. The 300 oldest rows are dropped above the view, so the
    // value must fall from 1000 to 700 to keep the same top line.
    bar->setValue(1000);
    const QString top = TopLine(*table);
    passes(300);
    EXPECT_EQ(grid.DataRowCount(), TRecordPreviewModel::MaxRows);
    EXPECT_EQ(grid.index(0, 0).data().toString(), "301");
    EXPECT_EQ(TopLine(*table), top);
    EXPECT_EQ(bar->value(), 700);
    EXPECT_GE(table->columnWidth(0), ContentWidth(*table, 0)) << "line 20 300 fits";
}

TEST(PreviewGrid, KeepsTheNewestRowsOnly) {
    TRecordPreviewModel model;
    std::vector<RecordPreviewRow> rows(TRecordPreviewModel::MaxRows + 5);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = {uint32_t(i + 1), "10:0:0:0", {"1,5", "-2"}};
    model.AppendRows(rows);
    EXPECT_EQ(model.DataRowCount(), TRecordPreviewModel::MaxRows);
    EXPECT_EQ(model.index(0, 0).data().toString(), "6");
    // Each row carries two values, which go to columns 2 and 3. Once those columns exist, column 3
    // shows "-2".
    model.EnsureColumns(4);
    EXPECT_EQ(model.index(0, 3).data().toString(), "-2");
    // The row just after the last data row is the empty row, and its cells read as empty text.
    EXPECT_EQ(model.index(model.DataRowCount(), 0).data().toString(), "") << "the empty last row";
}

TEST_F(Page, ACountdownFromBeforeADisconnectionOrAStopIsNotShown) {
    SetRegisters({{"A", "1"}});
    w.ShowLinkConnected();
    startStop->click();
    // This pass posts a countdown. The disconnection comes before the GUI takes it, so the posted
    // countdown must not replace the disconnected status text, which is checked as it stands.
    Pass(10);
    w.ShowLinkDisconnected();
    Show();
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->text(), "Niekatywna");

    w.ShowLinkConnected();
    // Likewise, a countdown posted before a stop must not replace the inactive status.
    Pass(20);
    startStop->click();
    Show();
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->text(), "Nieaktywna");
}

// Headings come from the register table when the page shows: line number, time, then one per
// register. A table of three gives five columns with their starting widths.
TEST_F(Page, HeadingsComeWithThePageAndColumnsOnlyGrow) {
    SetRegisters({{"Temp", "1"}, {"Ciśnienie", "2"}, {"Pompa", "3"}});
    ShowRecordingPage();
    EXPECT_EQ(grid.columnCount(), 5);
    EXPECT_EQ(Heading(0), "Lp");
    EXPECT_EQ(Heading(1), "Czas");
    EXPECT_EQ(Heading(2), "Temp");
    EXPECT_EQ(Heading(4), "Pompa");
    EXPECT_EQ(table->columnWidth(0), 40);
    EXPECT_EQ(table->columnWidth(1), 80);
    EXPECT_EQ(table->columnWidth(2), 60);

    // With one register left and the language switched, the column count stays 5. Column 2 takes
    // the new name and column 3 keeps the old one.
    SetRegisters({{"Moc", "1"}});
    w.SetLanguage(Language::English);
    ShowRecordingPage();
    EXPECT_EQ(grid.columnCount(), 5);
    EXPECT_EQ(Heading(0), "No.");
    EXPECT_EQ(Heading(1), "Time");
    EXPECT_EQ(Heading(2), "Moc");
    EXPECT_EQ(Heading(3), "Ciśnienie") << "a column no register uses keeps its heading";
}

// One case per answer to the question box: the button pressed and whether the data is then
// cleared.
struct ResetCase {
    const char* name;
    QMessageBox::StandardButton answer;
    bool resets;
};

class Reset : public Page, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(Reset, AsksThenEmptiesFileAndGridButKeepsHeadings) {
    RecordTwoLinesWithPreview();
    // The fixture step uses ASSERT, which only ends that helper; the test has to stop here itself.
    if (HasFatalFailure()) return;

    ShownMessageBox shown;
    // The modal question is answered with the case's button, and its text, caption and icon are
    // recorded for the checks below.
    ModalAnswer answer(AnswerMessageBox(GetParam().answer, shown));
    reset->click();
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(shown.Text, "Usunąc pomiary z pliku?");
    EXPECT_EQ(shown.Caption, "Uwaga");
    EXPECT_EQ(shown.Icon, QMessageBox::Warning);
    Show();

    if (!GetParam().resets) {
        // Cancel leaves both lines in the file and both rows in the grid.
        EXPECT_EQ(ReadFile(DataFile()), QByteArray("1;\r\n2;\r\n"));
        EXPECT_EQ(grid.DataRowCount(), 2);
        return;
    }
    // After the reset the file holds a single space, and the grid holds no data rows but keeps its
    // three columns with their headings. Recording continues, with numbering restarted at 1.
    EXPECT_EQ(ReadFile(DataFile()), QByteArray(" "));
    EXPECT_EQ(grid.DataRowCount(), 0);
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(Heading(2), "A");
    EXPECT_EQ(page.PreviewRow(), 0u);
    EXPECT_TRUE(session.RecordingActive()) << "recording goes on";

    Pass(3);
    Show();
    // The next line is numbered 1 again and follows the space already in the file.
    EXPECT_EQ(ReadFile(DataFile()), QByteArray(" 1;\r\n"));
    EXPECT_EQ(Cell(0, 0), "1");
}

INSTANTIATE_TEST_SUITE_P(Answers, Reset,
                         ::testing::Values(ResetCase{"Ok", QMessageBox::Ok, true},
                                           ResetCase{"Cancel", QMessageBox::Cancel, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The file cannot be emptied (read-only): the user is told why, and the grid,
// the numbering and the file stay as they were.
TEST_F(Page, AResetThatCannotEmptyTheFileSaysSoAndKeepsGridAndNumbering) {
    if (RanAsUnprivilegedUser()) return;
    RecordTwoLinesWithPreview();
    if (HasFatalFailure()) return;
    // The file is made read-only, so emptying it during the reset fails.
    ASSERT_TRUE(QFile::setPermissions(DataFile(), QFile::ReadOwner | QFile::ReadUser));

    ShownMessageBox confirm;
    ModalAnswer answer(AnswerMessageBox(QMessageBox::Ok, confirm));
    reset->click();
    ASSERT_TRUE(answer.Answered());
    // Created only after the question was answered, so it captures only the error box, which
    // appears when the GUI takes the writer's result.
    MessageBoxRecorder boxes;
    Show();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Caption, "Błąd");
    EXPECT_EQ(boxes.Boxes()[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Nie można wyczyścić pliku " +
                                         QDir::toNativeSeparators(DataFile()) +
                                         ": brak uprawnień. Plik, podgląd i numeracja wierszy "
                                         "pozostały bez zmian.");
    EXPECT_EQ(ReadFile(DataFile()), QByteArray("1;\r\n2;\r\n"));
    EXPECT_EQ(grid.DataRowCount(), 2);
    EXPECT_EQ(page.PreviewRow(), 2u);

    ASSERT_TRUE(QFile::setPermissions(DataFile(), QFile::ReadOwner | QFile::WriteOwner));
    Pass(3);
    Show();
    EXPECT_EQ(ReadFile(DataFile()), QByteArray("1;\r\n2;\r\n3;\r\n")) << "the numbering goes on";
    ASSERT_EQ(grid.DataRowCount(), 3);
    EXPECT_EQ(Cell(2, 0), "3");
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

// chosen is what the file dialog returns; an empty text means cancelled. kept is the expected
// stored name; nullptr means nothing changes.
struct ChoiceCase {
    const char* name;
    const char* chosen; // "" : the dialog was cancelled
    const char* kept;   // nullptr: nothing changes
};

class ChooseFile : public Page, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChooseFile, KeepsTheNameWithCsvAndWritesItIntoTheConfigAtOnce) {
    const ChoiceCase& c = GetParam();
    const QString chosen = *c.chosen ? dir.filePath(c.chosen) : QString();
    // The file dialog is replaced by a function returning the case's choice.
    Part<TSettingsPage>(w).ChooseRecordingFile = [&](const FileDialogRequest&) { return chosen; };
    const QString before = Control<QLineEdit>(w, "Edit_AcquisitionSaveFilePath")->text();
    // The label starts with the current name, so a cancelled choice can be seen to leave it
    // unchanged.
    Control<QLabel>(w, "Label_SaveFilePath")->setText(before);

    chooseFile->click();

    const QString kept = c.kept ? dir.filePath(c.kept) : before;
    EXPECT_EQ(Control<QLineEdit>(w, "Edit_AcquisitionSaveFilePath")->text(), kept);
    EXPECT_EQ(Control<QLabel>(w, "Label_SaveFilePath")->text(), kept);
    IniFile ini;
    ASSERT_TRUE(IniFile::Load(dir.filePath("config.ini"), ini).Ok);
    EXPECT_EQ(ini.ReadString(SettingsKeys::DataAcquisition, u"SaveFileName", "<none>"),
              c.kept ? kept : QString("<none>"));

    w.SetLanguage(Language::English);
    EXPECT_EQ(Control<QLabel>(w, "Label_SaveFilePath")->text(), kept)
        << "the label shows the real file in any language";
}

// The extension check is case-sensitive: "data.CSV" gets ".csv" appended, while "pomiary.csv" is
// kept as is.
INSTANTIATE_TEST_SUITE_P(Names, ChooseFile,
                         ::testing::Values(ChoiceCase{"UpperCaseExtension", "data.CSV",
                                                      "data.CSV.csv"},
                                           ChoiceCase{"CsvExtension", "pomiary.csv", "pomiary.csv"},
                                           ChoiceCase{"Cancelled", "", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Page, AFileThatCannotBeWrittenTurnsTheStatusRedUntilAWriteSucceeds) {
    // The folder does not exist yet, so the first write fails.
    const QString folder = dir.filePath("pendrive");
    Control<QLineEdit>(w, "Edit_AcquisitionSaveFilePath")->setText(folder + "/data.csv");
    SetRegisters({{"A", "1"}});
    w.ShowLinkConnected();
    startStop->click();

    Pass(1);
    Show();
    // The failed write turns the status field the refused colour. Its tool tip names the file, the
    // failed operation and the reason, and follows the language switch. Recording keeps running.
    EXPECT_EQ(FieldColour(Control<QLineEdit>(w, "StatusBar_DataAcqStatus")), RefusedFieldColour());
    const QString tip = Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->toolTip();
    EXPECT_TRUE(tip.contains(folder + "/data.csv")) << tip.toStdString();
    // Which operation and why, in the active language, in both languages.
    EXPECT_TRUE(tip.startsWith("Nie można zapisać pliku")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("nie ma takiego pliku ani folderu")) << tip.toStdString();
    w.SetLanguage(Language::English);
    const QString english = Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->toolTip();
    EXPECT_TRUE(english.startsWith("Cannot write the file")) << english.toStdString();
    EXPECT_TRUE(english.contains("no such file or folder")) << english.toStdString();
    w.SetLanguage(Language::Polish);
    EXPECT_TRUE(session.RecordingActive());

    // Once the folder exists, the next write succeeds. The colour returns to normal and the path
    // leaves the tool tip, but the count of unwritten lines still shows the lost line.
    ASSERT_TRUE(QDir().mkpath(folder));
    Pass(2);
    Show();
    EXPECT_EQ(FieldColour(Control<QLineEdit>(w, "StatusBar_DataAcqStatus")), NormalFieldColour());
    EXPECT_FALSE(Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->toolTip().contains(folder));
    EXPECT_TRUE(Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->toolTip().contains(": 1"))
        << "the lost line stays counted";
    // No columns are selected, so the written line is only its CRLF.
    EXPECT_EQ(ReadFile(folder + "/data.csv"), QByteArray("\r\n"));
}

// The process's file-size limit (ulimit -f) reached by the next line: the
// line is left out whole and the field says why, in the active language.
TEST_F(Page, ALineBeyondTheFileSizeLimitIsLeftOutWholeAndTheReasonTold) {
    // The line number and the first register are selected, so the first line is "1;123456789;"
    // with CRLF, and the second is of similar length.
    Control<QCheckBox>(w, "CB_SaveLP")->setChecked(true);
    Numbered<QCheckBox>(w, "CB_SaveR", 0)->setChecked(true);
    SetRegisters({{"A", "123456789"}});
    w.ShowLinkConnected();
    startStop->click();
    Pass(1);
    Show();
    const QByteArray firstLine = ReadFile(DataFile());
    ASSERT_TRUE(firstLine.endsWith("\r\n")) << firstLine.toStdString();

    // As the program runs: SIGXFSZ ignored, so the write fails with EFBIG.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // The limit allows only five bytes beyond the first line, so part of the second line would
    // fit. The writer must leave that line out entirely.
    small.rlim_cur = static_cast<rlim_t>(firstLine.size() + 5); // a part of the next line fits
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Pass(2);
    const bool idle = session.Recording().Writer().WaitUntilIdle(10s);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    ASSERT_TRUE(idle);
    QCoreApplication::processEvents();

    EXPECT_EQ(ReadFile(DataFile()), firstLine) << "no part of the second line";
    EXPECT_EQ(FieldColour(Control<QLineEdit>(w, "StatusBar_DataAcqStatus")), RefusedFieldColour());
    const QString tip = Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->toolTip();
    // The tool tip gives the file, the reason, and the count of unwritten lines, which is 1.
    EXPECT_TRUE(tip.contains("Nie można zapisać pliku " + DataFile() +
                             ": plik osiągnął największy rozmiar"))
        << tip.toStdString();
    EXPECT_TRUE(tip.contains("Wiersze niezapisane z powodu błędu: 1")) << tip.toStdString();
    w.SetLanguage(Language::English);
    const QString english = Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->toolTip();
    EXPECT_TRUE(english.contains("the file reached the largest size the system allows"))
        << english.toStdString();
    EXPECT_TRUE(session.RecordingActive()) << "recording goes on";
}

// The display timer is stopped in SetUp and ticked by hand: fifty ticks leave no flush pending,
// and the fifty-first sets the mark.
TEST_F(Page, EveryFiftyFirstDisplayTickSetsTheFlushMark) {
    for (int tick = 1; tick <= 50; ++tick)
        w.DisplayTimerTimer();
    EXPECT_FALSE(session.Recording().Writer().FlushPending());
    w.DisplayTimerTimer();
    EXPECT_TRUE(session.Recording().Writer().FlushPending());
}

// ---- Start-up ---------------------------------------------------------------------

struct StartupCase {
    const char* name;
    bool enable;
    int period;
    const char* status;
    uint32_t periodMs;
};

// Each case writes a config with the recording box and a period index, then starts the whole
// program on a fake serial driver.
class Startup : public ::testing::TestWithParam<StartupCase> {};

TEST_P(Startup, RecordingRunsExactlyWhenTheBoxWasChecked) {
    const StartupCase& c = GetParam();
    QTemporaryDir dir;
    FakeTimeSource clock;
    ProgramSettings settings;
    settings.AcquisitionEnable = c.enable;
    settings.AcquisitionPeriod = c.period;
    ASSERT_TRUE(WriteConfig(dir.filePath("config.ini"), settings).Ok);

    TelmaroProgram program(dir.filePath("config.ini"), std::make_unique<FakeSerialDriver>(clock));
    TFMain& w = program.Main();
    // The recording state appears the same way in the session, in the poll thread's atomic flag,
    // in the status text and in the file button.
    EXPECT_EQ(w.Session().RecordingActive(), c.enable);
    EXPECT_EQ(program.Session().Poll().RecordingActive.load(), c.enable);
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->text(),
              QString::fromUtf8(c.status));
    EXPECT_EQ(Control<QPushButton>(w, "Button_AcqustionSaveFilePath")->isEnabled(), !c.enable);
    // The period index maps to the recorder's period in ms: index 2 gives 1000 and index 4 gives 3
    // 600 000, as the cases below expect.
    EXPECT_EQ(w.Session().Recording().RecordPeriod(), c.periodMs);
}

INSTANTIATE_TEST_SUITE_P(Config, Startup,
                         ::testing::Values(StartupCase{"On", true, 2, "Aktywna", 1000},
                                           StartupCase{"Off", false, 4, "Nieaktywna", 3'600'000}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
