// SPDX-License-Identifier: GPL-3.0-or-later
// The bus statistics window on the program against the bus simulator, with a
// healthy slave (1), one that always answers late (2) and a dead one (3):
// opened from "Konfiguracja", its counts, reset, copy, and its English.
#include "app/ui/main_window.h"
#include "app/ui/telmaro_program.h"
#include "link/posix_serial_driver.h"
#include "link/ui/bus_statistics_window.h"
#include "support/bus_simulator_process.h"
#include "support/main_window_controls.h"
#include "support/program_config.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs the Qt event loop until the condition holds or 20 s pass, so the poll and the window's
// refresh can go on meanwhile; returns false on time-out.
bool WaitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 20000);
}

// Finds an open top-level widget by its object name; returns null when no such window is open.
QWidget* TopLevel(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name) return w;
    return nullptr;
}

class BusStatisticsWindow : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // An empty directory given as both serial-port roots, so the driver finds no ports there; the
    // simulator's device reaches the program through the settings instead.
    QTemporaryDir noPorts;
    // Slaves 1 to 3; slave 3 is silent, and slave 2 answers every request 60 ms late.
    BusSimulatorProcess sim{{"--baud", "115200", "--slaves", "1-3", "--silent", "3", "--late-every",
                             "1", "--late-ms", "60", "--late-slaves", "2"}};
    std::unique_ptr<TelmaroProgram> program;
    QWidget* window = nullptr;
    QTableWidget* slaves = nullptr;

    void SetUp() override {
        ASSERT_TRUE(sim.Started());
        ProgramSettings settings;
        // The program connects by itself on start-up, so polling is already running when the
        // window opens.
        settings.AutoConnect = true;
        settings.SelectedConverterName = QString::fromStdString(sim.DevicePath());
        settings.Baudrate = 4;
        // One register per slave, so each pass asks all three.
        settings.List.Append(TestRegister("Healthy", 1, 0, ValueType::Word));
        settings.List.Append(TestRegister("Late", 2, 0, ValueType::Word));
        settings.List.Append(TestRegister("Dead", 3, 0, ValueType::Word));
        ASSERT_TRUE(WriteConfig(dir.filePath("config.ini"), settings).Ok);
        const std::string none = noPorts.path().toStdString();
        program = std::make_unique<TelmaroProgram>(
            dir.filePath("config.ini"),
            std::make_unique<PosixSerialDriver>(SerialPortRoots{none, none}));
        program->Main().show();
        // Opened as the user opens it: the button on "Konfiguracja".
        Control<QPushButton>(program->Main(), "Btn_BusStatistics")->click();
        // The button opens the window as a separate top-level widget, so it is looked up by object
        // name rather than through the main window.
        window = TopLevel("TFBusStatistics");
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        slaves = Control<QTableWidget>(*window, "Grid_BusStatsSlaves");
    }

    // Columns are found by their heading text, so the tests do not depend on column order; a
    // missing heading records a failure and falls back to column 0.
    int Column(const QString& heading) const {
        for (int c = 0; c < slaves->columnCount(); ++c)
            if (slaves->horizontalHeaderItem(c) &&
                slaves->horizontalHeaderItem(c)->text() == heading)
                return c;
        ADD_FAILURE() << "no column " << heading.toStdString();
        return 0;
    }
    // The row of `slave`, -1 while it is not shown.
    int Row(int slave) const {
        for (int r = 0; r < slaves->rowCount(); ++r)
            if (slaves->item(r, 0) && slaves->item(r, 0)->text() == QString::number(slave))
                return r;
        return -1;
    }
    // An empty text while the slave has no row yet.
    QString Cell(int slave, const QString& heading) const {
        const int row = Row(slave);
        if (row < 0) return {};
        QTableWidgetItem* item = slaves->item(row, Column(heading));
        return item ? item->text() : QString();
    }
    // Returns -1 for a missing row or a cell that is not a number, so a check such as > 20 simply
    // stays false while waiting.
    long Number(int slave, const QString& heading) const {
        bool ok = false;
        const long n = Cell(slave, heading).toLong(&ok);
        return ok ? n : -1;
    }
    // The value beside `label` in one of the line sections.
    QString Line(const char* grid, const QString& label) const {
        auto* lines = Control<QTableWidget>(*window, grid);
        for (int r = 0; r < lines->rowCount(); ++r)
            if (lines->item(r, 0) && lines->item(r, 0)->text() == label)
                return lines->item(r, 1)->text();
        ADD_FAILURE() << "no line " << label.toStdString();
        return {};
    }
    // Uses the Polish headings, the window's starting language: slave 1 with more than 20 answers,
    // slave 2 with at least 2 late replies, and slave 3 with at least 3 replies missing.
    bool EachSlaveShowsItsKind() const {
        return Number(1, "Odpowiedzi") > 20 && Number(2, "Spóźnione") >= 2 &&
               Number(3, "Bez odpowiedzi") >= 3;
    }
};

TEST_F(BusStatisticsWindow, ShowsEachSlaveForWhatItIsAndTheBusAsAWhole) {
    ASSERT_TRUE(WaitFor([&] { return EachSlaveShowsItsKind(); }))
        << Number(1, "Odpowiedzi") << " " << Number(2, "Spóźnione") << " "
        << Number(3, "Bez odpowiedzi");
    // A loaded machine may hold the simulator past a read's time-out now and then.
    EXPECT_LT(Number(1, "Bez odpowiedzi") * 10, Number(1, "Odpowiedzi"));
    EXPECT_TRUE(Cell(1, "Najkrótsza").endsWith(" ms"));
    EXPECT_EQ(Number(2, "Odpowiedzi"), 0) << "a late reply is never an answer";
    // Its last fault is its last late reply, or the time-out of the request after it.
    const QString lateFault = Cell(2, "Ostatni błąd");
    EXPECT_TRUE(lateFault.startsWith("spóźniona o ") || lateFault.startsWith("brak odpowiedzi, "))
        << lateFault.toStdString();
    EXPECT_EQ(Number(3, "Odpowiedzi"), 0);
    EXPECT_EQ(Number(3, "Spóźnione"), 0);
    EXPECT_TRUE(Cell(3, "Ostatni błąd").startsWith("brak odpowiedzi, "));
    EXPECT_EQ(Cell(3, "Najkrótsza"), "-");

    // The rate stays unknown until a whole pass has been counted.
    EXPECT_TRUE(WaitFor(
        [&] { return Line("Grid_BusStatsBus", "Przebiegi na sekundę") != "jeszcze nieznane"; }));
    EXPECT_EQ(Line("Grid_BusStatsBus", "Prędkość"), "115200");
    EXPECT_TRUE(Line("Grid_BusStatsBudget", "Razem").endsWith(" ms"));
    // The dead slave makes reads wait out their time-out, so this line cannot read zero.
    EXPECT_NE(
        Line("Grid_BusStatsBudget", "Odczyty czekające do końca czasu (brak odpowiedzi, wyjątki)"),
        "0.00 ms");
    // A pseudo-terminal: neither the driver nor the kernel tells its latency.
    EXPECT_EQ(Line("Grid_BusStatsConverter", "Urządzenie"),
              QString::fromStdString(sim.DevicePath()));
    EXPECT_EQ(Line("Grid_BusStatsConverter", "Tryb małych opóźnień"),
              "nieznany (sterownik go nie podaje)");
    EXPECT_EQ(Line("Grid_BusStatsConverter", "Timer opóźnienia USB"),
              "nieznany (jądro go nie podaje)");
}

TEST_F(BusStatisticsWindow, ResetStartsTheCountsAgain) {
    ASSERT_TRUE(WaitFor([&] { return EachSlaveShowsItsKind(); }));
    const long before = Number(1, "Zapytania");
    Control<QPushButton>(*window, "Btn_BusStatsReset")->click();
    // Polling goes on: the counts start again from nothing.
    EXPECT_LT(Number(1, "Zapytania"), before / 2);
    EXPECT_LT(Number(3, "Bez odpowiedzi"), 3);
    // As after a reset of the counts, no whole pass is known yet.
    EXPECT_EQ(Line("Grid_BusStatsBudget", "Razem"), "jeszcze nieznane");
    EXPECT_TRUE(WaitFor([&] { return Number(1, "Zapytania") > 5; })) << "counting goes on";
}

TEST_F(BusStatisticsWindow, CopyPutsTheWholeWindowOnTheClipboardInItsLanguage) {
    ASSERT_TRUE(WaitFor([&] { return EachSlaveShowsItsKind(); }));
    for (Language language : {Language::Polish, Language::English}) {
        // The main window's language box drives the statistics window too: index 1 selects
        // English, index 0 Polish.
        Control<QComboBox>(program->Main(), "siLangCombo1")
            ->setCurrentIndex(language == Language::English ? 1 : 0);
        // Cleared first, so text left from the previous language cannot satisfy the checks.
        QApplication::clipboard()->clear();
        Control<QPushButton>(*window, "Btn_BusStatsCopy")->click();
        const QString text = QApplication::clipboard()->text();
        const QStringList lines = text.split('\n');
        const bool english = language == Language::English;
        EXPECT_EQ(lines.value(0), english ? "Bus statistics" : "Statystyka magistrali");
        // The table: its headings, then a row per slave with every cell.
        const QStringList headings = {"Slave", english ? "Requests" : "Zapytania",
                                      english ? "Last fault" : "Ostatni błąd"};
        // The slave column's heading is "Slave" in both languages, which makes it a marker for the
        // table in either text.
        const auto headingLine = std::find_if(lines.begin(), lines.end(), [&](const QString& l) {
            return l.trimmed().startsWith("Slave ");
        });
        ASSERT_NE(headingLine, lines.end()) << text.toStdString();
        for (const QString& heading : headings)
            EXPECT_TRUE(headingLine->contains(heading)) << heading.toStdString();
        // The three lines after the headings are the rows of slaves 1, 2 and 3, in that order.
        for (int slave = 1; slave <= 3; ++slave)
            EXPECT_TRUE((headingLine + slave)->trimmed().startsWith(QString::number(slave) + " "))
                << (headingLine + slave)->toStdString();
        // The third row is the dead slave, whose last fault is a missing reply.
        EXPECT_TRUE((headingLine + 3)->contains(english ? "no reply, " : "brak odpowiedzi, "));
        // Section titles stand on lines of their own and appear only in the language chosen.
        for (const char* section : {"Magistrala", "Czas jednego przebiegu", "Konwerter"})
            EXPECT_EQ(lines.contains(section), !english) << section;
        for (const char* section : {"Bus", "Time of one pass", "Converter"})
            EXPECT_EQ(lines.contains(section), english) << section;
        EXPECT_TRUE(text.contains(QString::fromStdString(sim.DevicePath())));
        EXPECT_TRUE(text.contains(english ? "Passes per second:" : "Przebiegi na sekundę:"));
        EXPECT_EQ(Control<QPushButton>(*window, "Btn_BusStatsCopy")->text(),
                  english ? "Copy" : "Kopiuj");
        // The grid's own heading follows the language as well, not just the copied text.
        EXPECT_EQ(slaves->horizontalHeaderItem(1)->text(), english ? "Requests" : "Zapytania");
    }
}

} // namespace
