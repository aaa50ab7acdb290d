// SPDX-License-Identifier: GPL-3.0-or-later
// The program against the bus simulator: automatic connection, live values
// with units, a silent slave, a device that goes away, loading a list while
// polling, the frame monitor, and the demo configuration of `make run`.
#include "app/core_session.h"
#include "app/ui/main_window.h"
#include "app/ui/registers_page.h"
#include "app/ui/telmaro_program.h"
#include "demo_config.h"
#include "link/posix_serial_driver.h"
#include "link/ui/transmission_preview.h"
#include "numbers/number_format.h"
#include "registers/table_snapshot.h"
#include "support/bus_simulator_process.h"
#include "support/main_window_controls.h"
#include "support/program_config.h"
#include "widgets/lamp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The text a display shows once its value is no longer trusted; the silent-slave and lost-device
// tests wait for it in Edit_Disp.
const QString Dashes = "-----------";
// The base colour of the connection status box while connected;
// AutomaticConnectionShowsTheValuesWithTheirUnits checks it against that box's palette.
const QColor LightGreen(175, 216, 135);

// A number as the program writes it, with the user's separator.
// One slot as the displays read it.
SlotSnapshot SlotOf(const RegisterTable& table, int slot) {
    // Each call takes a fresh snapshot of the whole table and returns one slot of it by value. The
    // slot must be a valid index into Slots; two calls may see different polls.
    TableSnapshot snapshot;
    TakeTableSnapshot(table, snapshot);
    return snapshot.Slots[size_t(slot)];
}

// Expected texts are built with the program's own FormatNumber, so they follow the user's decimal
// separator. For example, Number(30, 1) gives thirty with one decimal, in whatever form the
// program itself writes it.
QString Number(double value, int decimals) {
    return QString::fromStdString(FormatNumber(value, decimals));
}

// Waits while the program runs; the limit only guards against a hang.
bool WaitFor(const std::function<bool()>& condition) {
    // qWaitFor keeps processing events between checks, so the program's timers and serial reads go
    // on while the test waits. It returns false if the condition is still false after 15000 ms.
    return QTest::qWaitFor(condition, 15000);
}

class ProgramOnTheBus : public ::testing::Test {
protected:
    // Holds config.ini and any list files a test saves; all are removed with the fixture.
    QTemporaryDir dir;
    QTemporaryDir noPorts; // sysfs and /dev without serial ports: only the simulator is there

    QString ConfigFile() const { return dir.filePath("config.ini"); }

    // Settings that connect on start to the simulator's pseudo-terminal. Baudrate 4 is the index
    // the other test file marks as 115200, matching the --baud each simulator here is given.
    static ProgramSettings ConnectingTo(const BusSimulatorProcess& sim) {
        ProgramSettings settings;
        settings.AutoConnect = true;
        settings.SelectedConverterName = QString::fromStdString(sim.DevicePath());
        settings.Baudrate = 4;
        return settings;
    }

    // Starts the program on config.ini as it stands and shows its window.
    std::unique_ptr<TelmaroProgram> Start() {
        // Both serial roots point at the empty directory, so the driver's scan finds no port. The
        // converter box then holds only a configured or typed path, which the counts of 1 and 0
        // checked later rely on.
        const std::string none = noPorts.path().toStdString();
        auto program = std::make_unique<TelmaroProgram>(
            ConfigFile(), std::make_unique<PosixSerialDriver>(SerialPortRoots{none, none}));
        // The window is shown so that focus, key clicks and frame geometry behave as they do for a
        // user.
        program->Main().show();
        return program;
    }
    std::unique_ptr<TelmaroProgram> Start(const ProgramSettings& settings) {
        // EXPECT rather than ASSERT, since a gtest ASSERT cannot be used in a function that
        // returns a value. A failed write is reported, but the program still starts.
        EXPECT_TRUE(WriteConfig(ConfigFile(), settings).Ok);
        return Start();
    }
};

TEST_F(ProgramOnTheBus, AutomaticConnectionShowsTheValuesWithTheirUnits) {
    BusSimulatorProcess sim({"--baud", "115200"});
    ASSERT_TRUE(sim.Started());
    ProgramSettings settings = ConnectingTo(sim);
    settings.List.Append(TestRegister("Temperatura", 1, 0, ValueType::Word, 1, "°C"));
    settings.List.Append(TestRegister("Przesunięcie", 1, 2, ValueType::Int, 0, "mm"));
    settings.List.Append(TestRegister("Moc", 1, 20, ValueType::Real, 1, "kW", RegisterKind::Input));
    settings.List.Append(TestRegister("Licznik", 1, 4, ValueType::DWord, 0, "imp"));
    auto program = Start(settings);
    TFMain& w = program->Main();

    // The register at address 0 holds 300, as the reply frame in the frame-monitor test shows (01
    // 2C). With one decimal it reads 30.
    const QString expected[] = {Number(30, 1), Number(-1234, 0), Number(123456, 1),
                                Number(123456789, 0)};
    // The wait ends only when all four status lines match at once. On failure, the first and last
    // lines are printed.
    ASSERT_TRUE(WaitFor([&] {
        for (int i = 0; i < 4; ++i)
            if (Part<TRegistersPage>(w).StatusLine(i) != expected[i]) return false;
        return true;
    })) << Part<TRegistersPage>(w).StatusLine(0).toStdString()
        << " " << Part<TRegistersPage>(w).StatusLine(3).toStdString();
    // Displays are checked after the status lines and waited on separately, since they may show a
    // value a moment later.
    ASSERT_TRUE(WaitFor(
        [&] { return Numbered<QLineEdit>(w, "Edit_Disp", 3)->text() == expected[3] + " imp"; }));
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 0)->text(), expected[0] + " °C");
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 1)->text(), expected[1] + " mm");
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 2)->text(), expected[2] + " kW");
    EXPECT_TRUE(Numbered<QLabel>(w, "Lab_DispName", 0)->text().startsWith("Temperatura"));
    // Only four registers are listed, so the fifth display stays disabled.
    EXPECT_FALSE(Numbered<QLineEdit>(w, "Edit_Disp", 4)->isEnabled()) << "no fifth register";

    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->text(), "Połączony");
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->palette().color(QPalette::Base),
              LightGreen);
    EXPECT_TRUE(Control<TLamp>(w, "JvLED_ComStatus")->Status());
    // While connected, the connect button is disabled and the box lists only the simulator's path.
    EXPECT_FALSE(Control<QPushButton>(w, "BtnConnect")->isEnabled());
    EXPECT_EQ(Control<QComboBox>(w, "ComboB_FTConnectionType")->count(), 1);
    EXPECT_EQ(Control<QComboBox>(w, "ComboB_FTConnectionType")->currentText(),
              settings.SelectedConverterName);
    // The pass rate starts at "data/sec: 0" and changes only after polls have been counted.
    EXPECT_TRUE(WaitFor([&] {
        return Control<QLineEdit>(w, "StatusBar_CommFreq")->text() != "data/sec: 0";
    })) << "the pass rate reaches the status group";
}

// No converter is listed; the user types the simulator's pseudo-terminal into
// the converter box, connects, and the path is what config.ini keeps.
TEST_F(ProgramOnTheBus, ATypedDevicePathConnectsAndIsSaved) {
    BusSimulatorProcess sim({"--baud", "115200"});
    ASSERT_TRUE(sim.Started());
    const QString path = QString::fromStdString(sim.DevicePath());
    ProgramSettings settings;
    settings.Baudrate = 4;
    settings.List.Append(TestRegister("Temperatura", 1, 0, ValueType::Word, 1, "°C"));
    {
        auto program = Start(settings);
        TFMain& w = program->Main();
        QComboBox* list = Control<QComboBox>(w, "ComboB_FTConnectionType");
        EXPECT_EQ(list->count(), 0);
        // Key clicks reach the combo box only when its window is active and it has focus.
        // Switching to TabSheet3 puts the converter box on the visible page.
        QApplication::setActiveWindow(&w);
        Control<QTabWidget>(w, "PageControl1")->setCurrentWidget(Control<QWidget>(w, "TabSheet3"));
        list->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(list, path);
        QTest::mouseClick(Control<QPushButton>(w, "BtnConnect"), Qt::LeftButton);
        // Back on TabSheet1, where the Edit_Disp displays are.
        Control<QTabWidget>(w, "PageControl1")->setCurrentWidget(Control<QWidget>(w, "TabSheet1"));
        ASSERT_TRUE(WaitFor([&] {
            return Numbered<QLineEdit>(w, "Edit_Disp", 0)->text() == Number(30, 1) + " °C";
        }));
        EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->text(), "Połączony");
        EXPECT_EQ(list->currentText(), path);
        // Closing the window writes config.ini before the program is destroyed at the end of the
        // block. The second Start then reads that file back.
        w.close();
    }
    auto program = Start();
    EXPECT_EQ(program->Session().Settings().StoredConverterName, path);
}

TEST_F(ProgramOnTheBus, ASilentSlaveShowsTimeoutAtOnceAndDashesFromTheFifthMiss) {
    // Slave 2 never answers and slave 1 does, so a timeout on one slave can be checked against the
    // other.
    BusSimulatorProcess sim({"--baud", "115200", "--slaves", "1,2", "--silent", "2"});
    ASSERT_TRUE(sim.Started());
    ProgramSettings settings = ConnectingTo(sim);
    settings.MaxReadFreq = 3; // "1 / sek": one miss a second, so each step can be seen
    settings.List.Append(TestRegister("Cichy", 2, 0, ValueType::Word, 0, "V"));
    settings.List.Append(TestRegister("Gadatliwy", 1, 0, ValueType::Word, 1, "°C"));
    auto program = Start(settings);
    TFMain& w = program->Main();

    ASSERT_TRUE(WaitFor([&] { return Part<TRegistersPage>(w).StatusLine(0) == "Timeout"; }));
    // After the first miss the status reads Timeout, while the display holds only the unit after
    // an empty value.
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 0)->text(), " V")
        << "no value yet, but no dashes before the fifth miss";
    ASSERT_TRUE(WaitFor([&] { return Numbered<QLineEdit>(w, "Edit_Disp", 0)->text() == Dashes; }));
    // At least five, since misses keep being counted while the test waits for the dashes.
    EXPECT_GE(SlotOf(w.Session().Table(), 0).TimeoutCount, 5u);
    EXPECT_EQ(Part<TRegistersPage>(w).StatusLine(0), "Timeout");
    EXPECT_EQ(Part<TRegistersPage>(w).StatusLine(1), Number(30, 1))
        << "the other slave is still polled";
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->text(), "Połączony");
}

TEST_F(ProgramOnTheBus, ADeviceThatGoesAwayShowsDisconnectedAndDashes) {
    // The first value is awaited before the device goes away, so the test sees the change from a
    // good read to Rozłączony.
    BusSimulatorProcess sim({"--baud", "115200", "--close-after", "1"});
    ASSERT_TRUE(sim.Started());
    ProgramSettings settings = ConnectingTo(sim);
    settings.List.Append(TestRegister("Temperatura", 1, 0, ValueType::Word, 1, "°C"));
    auto program = Start(settings);
    TFMain& w = program->Main();

    ASSERT_TRUE(WaitFor(
        [&] { return Numbered<QLineEdit>(w, "Edit_Disp", 0)->text() == Number(30, 1) + " °C"; }));
    ASSERT_TRUE(WaitFor([&] {
        return Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->text() == "Rozłączony";
    }));
    EXPECT_TRUE(WaitFor([&] { return Numbered<QLineEdit>(w, "Edit_Disp", 0)->text() == Dashes; }));
    // A lost connection shows "---" in the status line, not the Timeout of a silent slave.
    EXPECT_EQ(Part<TRegistersPage>(w).StatusLine(0), "---");
    EXPECT_FALSE(Control<TLamp>(w, "JvLED_ComStatus")->Status());
    // After the disconnect the user can pick a converter and connect again.
    EXPECT_TRUE(Control<QPushButton>(w, "BtnConnect")->isEnabled());
    EXPECT_TRUE(Control<QComboBox>(w, "ComboB_FTConnectionType")->isEnabled());
}

TEST_F(ProgramOnTheBus, ListsLoadAndRegistersGoWhilePolling) {
    BusSimulatorProcess sim({"--baud", "115200"});
    ASSERT_TRUE(sim.Started());
    ProgramSettings settings = ConnectingTo(sim);
    settings.List.Append(TestRegister("Temperatura", 1, 0, ValueType::Word, 1, "°C"));
    auto program = Start(settings);
    TFMain& w = program->Main();
    // The first list must already be polled, so the load below happens while polling goes on.
    ASSERT_TRUE(WaitFor([&] { return Part<TRegistersPage>(w).StatusLine(0) == Number(30, 1); }));

    ProgramSettings other = ConnectingTo(sim);
    other.List.Append(TestRegister("Przesunięcie", 1, 2, ValueType::Int, 0, "mm"));
    // Maks has neither decimals nor unit; the simulator's Word at address 28 reads 65535, the
    // largest Word value.
    other.List.Append(TestRegister("Maks", 1, 28, ValueType::Word));
    other.List.Append(TestRegister("Moc", 1, 20, ValueType::Real, 1, "kW"));
    const QString file = dir.filePath("inna.ini");
    ASSERT_TRUE(SaveListFile(file, other).Ok);
    // Replaces the file dialog, so the button opens the saved list without user input.
    Part<TRegistersPage>(w).ChooseListFileToOpen = [&](const FileDialogRequest&) { return file; };
    QTest::mouseClick(Control<QPushButton>(w, "Btn_LoadList"), Qt::LeftButton);
    // The tree holds the three new registers as soon as the click returns.
    EXPECT_EQ(Control<QTreeWidget>(w, "TreeView1")->topLevelItemCount(), 3);
    ASSERT_TRUE(WaitFor([&] {
        return Part<TRegistersPage>(w).StatusLine(0) == Number(-1234, 0) &&
               Part<TRegistersPage>(w).StatusLine(1) == "65535" &&
               Part<TRegistersPage>(w).StatusLine(2) == Number(123456, 1);
    })) << Part<TRegistersPage>(w).StatusLine(0).toStdString();
    EXPECT_TRUE(WaitFor([&] {
        return Numbered<QLineEdit>(w, "Edit_Disp", 0)->text() == Number(-1234, 0) + " mm";
    }));

    // Deleting the first register moves the others up while the poll goes on.
    Control<QTreeWidget>(w, "TreeView1")
        ->setCurrentItem(Control<QTreeWidget>(w, "TreeView1")->topLevelItem(0));
    // After the delete, the last slot is past the end of the list; its status becomes a single
    // space.
    QTest::mouseClick(Control<QPushButton>(w, "Btn_RegDelete"), Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] {
        return Part<TRegistersPage>(w).StatusLine(0) == "65535" &&
               Part<TRegistersPage>(w).StatusLine(1) == Number(123456, 1) &&
               Part<TRegistersPage>(w).StatusLine(2) == " ";
    })) << Part<TRegistersPage>(w).StatusLine(0).toStdString();
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->text(), "Połączony");
}

TEST_F(ProgramOnTheBus, TheFrameMonitorShowsTheFramesOfThePoll) {
    BusSimulatorProcess sim({"--baud", "115200"});
    ASSERT_TRUE(sim.Started());
    ProgramSettings settings = ConnectingTo(sim);
    settings.List.Append(TestRegister("Temp", 1, 0, ValueType::Word, 1, "°C"));
    auto program = Start(settings);
    TFMain& w = program->Main();
    TFComPreview& preview = program->Preview();

    // The button shows the frame monitor, which is checked for visibility and for its position
    // over the main window.
    QTest::mouseClick(Control<QPushButton>(w, "Btn_TransmissionPreview"), Qt::LeftButton);
    ASSERT_TRUE(preview.isVisible());
    // A window's frame is known only once it is shown: a few pixels either way.
    EXPECT_LE((preview.frameGeometry().center() - w.frameGeometry().center()).manhattanLength(), 8)
        << "centred on the main window";
    // Frames are listed only while this box is checked.
    preview.CheckBox_FramePreview->setChecked(true);
    // Switched on between a request and its reply, the first reply shows
    // without its request: one more reply gives three whole pairs.
    ASSERT_TRUE(WaitFor([&] { return preview.ReadCount() >= 4; }));

    // The name as read back from a root line with a one-digit slave: 16 characters.
    const QString name = QString("Temp").leftJustified(16);
    // A Modbus RTU request: slave 01, function 03, start 0000, count 0001, then the CRC. The reply
    // carries byte count 02 and the value 01 2C, which is 300.
    const QString tx = name + " Tx:01 03 00 00 00 01 84 0A ";
    const QString rx = name + " Rx:01 03 02 01 2C B8 09 ";
    int txLines = 0, rxLines = 0;
    // Only lines equal to these texts are counted. Each line's colour is taken from the first
    // fragment of its block.
    for (QTextBlock b = preview.DataPreview->document()->begin(); b.isValid(); b = b.next()) {
        const QColor colour = b.begin().fragment().charFormat().foreground().color();
        if (b.text() == tx) {
            ++txLines;
            EXPECT_EQ(colour, QColor(0, 165, 255));
        } else if (b.text() == rx) {
            ++rxLines;
            EXPECT_EQ(colour, QColor(2, 123, 38));
        }
    }
    EXPECT_GE(txLines, 3);
    EXPECT_GE(rxLines, 3);
    // The read-count label shows the same number as ReadCount.
    EXPECT_EQ(preview.LabelReadCount->text().toUInt(), preview.ReadCount());
}

TEST_F(ProgramOnTheBus, TheDemoConfigurationReadsEveryRegisterOfTheSimulator) {
    // As tools/run-telmaro.sh starts the simulator.
    BusSimulatorProcess sim({"--baud", "115200", "--slaves", "1-3"});
    ASSERT_TRUE(sim.Started());
    const QString device = QString::fromStdString(sim.DevicePath());
    QString message;
    ASSERT_TRUE(WriteDemoConfig(ConfigFile(), device, message)) << message.toStdString();
    // WriteDemoConfig refuses to overwrite an existing file, so a second call returns false.
    EXPECT_FALSE(WriteDemoConfig(ConfigFile(), device, message)) << "an existing file stays";

    auto program = Start();
    TFMain& w = program->Main();
    // The table has one slot per register of the demo list, and the list must have at least the
    // five moving slots checked below.
    const int count = w.Session().List().RegisterCount();
    ASSERT_EQ(w.Session().Table().Count, count);
    ASSERT_GE(count, 5);
    ASSERT_TRUE(WaitFor([&] {
        for (int i = 0; i < count; ++i) {
            const QString status = Part<TRegistersPage>(w).StatusLine(i);
            // An empty line, "---" and Timeout all mean the register has not been read yet.
            if (status.isEmpty() || status == "---" || status == "Timeout") return false;
        }
        return true;
    })) << Part<TRegistersPage>(w).StatusLine(0).toStdString();

    // The fixed values of the map, decoded, scaled and with their units.
    const std::pair<int, QString> fixed[] = {
        {0, Number(30, 1) + " °C"},     {5, Number(-12.34, 2) + " mm"},
        {6, Number(1.2346, 4) + " GJ"}, {7, Number(-1.2346, 4) + " N"},
        {8, Number(1234.56, 2) + " l"}, {9, "65535 szt"},
    };
    // Each fixed slot must show its decoded, scaled value with its unit. The slot number is
    // printed on a mismatch.
    for (const auto& [slot, text] : fixed)
        EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", size_t(slot))->text(), text) << slot;
    // The moving ones stay within their ranges: the pressure is scaled to 1 .. 6 bar.
    const double pressure = SlotOf(w.Session().Table(), 2).ValueText.empty()
                                ? -1
                                : QString::fromStdString(SlotOf(w.Session().Table(), 2).ValueText)
                                      .replace(',', '.')
                                      .toDouble();
    EXPECT_GE(pressure, 1.0);
    EXPECT_LE(pressure, 6.0);
    // The moving values are checked only by their units, since their numbers change between polls.
    EXPECT_TRUE(Numbered<QLineEdit>(w, "Edit_Disp", 1)->text().endsWith(" %"));
    EXPECT_TRUE(Numbered<QLineEdit>(w, "Edit_Disp", 4)->text().endsWith(" s"));
}

} // namespace
