// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: controls, link reactions, live page, registers page,
// language switch, poll rate, hiding and help.
#include "app/ui/connection_bar.h"
#include "app/ui/main_window.h"
#include "app/ui/recording_page.h"
#include "app/ui/registers_page.h"
#include "app/ui/settings_page.h"
#include "numbers/number_format.h"
#include "registers/ui/register_editor_panel.h"
#include "support/fake_time_source.h"
#include "support/main_window_controls.h"
#include "support/message_box_recorder.h"
#include "support/modal_answer.h"
#include "widgets/dimmed.h"
#include "widgets/field_colours.h"
#include "widgets/lamp.h"
#include "widgets/shrink_to_fit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The base colour both status fields must take while connected.
const QColor LightGreen(175, 216, 135);
// Eleven dashes: the field text with no link, or after five misses.
const QString Dashes = "-----------";

// The Base role is the field's background colour, which the reaction tests compare.
QColor BaseColour(const QLineEdit* field) {
    return field->palette().color(QPalette::Base);
}

// Under the table's lock, sets Count to the number of tuples and fills those slots with zero
// misses. Slots past them keep what they held, which lets a test shrink the table and see the
// leaving slot keep its old texts.
void SetRegisters(TFMain& w,
                  std::initializer_list<std::tuple<const char*, const char*, const char*>> regs) {
    std::lock_guard guard(w.Session().Table().Lock);
    w.Session().Table().Count = static_cast<int>(regs.size());
    int i = 0;
    for (const auto& [name, value, unit] : regs) {
        RegisterDefinition& r = w.Session().Table().Registers[static_cast<size_t>(i++)];
        r.Name = name;
        r.ValueText = value;
        r.Unit = unit;
        r.TimeoutCount = 0;
    }
}

QStringList RegisterLines(int registers) {
    QStringList lines;
    for (int k = 0; k < registers; ++k) {
        lines << QString("Reg%1              [Slave:1, Adr:%1]").arg(k);
        for (int j = 1; j < RegisterLineCount; ++j)
            lines << QString("line %1 of %2").arg(j).arg(k);
    }
    return lines;
}

// ---- Controls ---------------------------------------------------------------

class ControlNames : public ::testing::TestWithParam<const char*> {};

// Looks each name up anywhere under the window, so the test does not depend on which page or panel
// holds the control.
TEST_P(ControlNames, ControlExists) {
    CoreSession session;
    TFMain w{session};
    EXPECT_NE(w.findChild<QObject*>(GetParam()), nullptr) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Window, ControlNames,
    ::testing::Values(
        "BtnConnect", "Btn_Disconnect", "BtnMinimize", "BitBtn1", "PageControl1", "TabSheet1",
        "TabSheet_DataAcquisition", "TabSheet_Chart", "TabSheet2", "TabSheet3", "GroupBox6",
        "JvLED_ComStatus", "StatusBar_ConnectionStatus", "StatusBar_CommFreq", "Label14",
        "LED_DataAcqStatus", "StatusBar_DataAcqStatus", "GroupBox4", "JvNavPanelHeader1",
        "Lab_DispName1", "Lab_DispName16", "Edit_Disp1", "Edit_Disp16", "Btn_DataVisualisation",
        "JvNavPanelHeader2", "LED_DataAcqStatus2", "Label4", "Label_SaveFilePath",
        "JvNavPanelHeader3", "Label7", "Cb_ChartTimeWindow", "TreeView1", "RichEdit_RegStatus",
        "GroupBox10", "Btn_CollapseAll", "Btn_LoadList", "Btn_SaveList", "Btn_DeleteList",
        "Btn_RegDelete", "PopupMenu_TreeEdit", "Do1", "Usu1", "Edytuj2", "GroupBox8",
        "ComboBox_SlaveAddr", "GroupBox9", "ComboB_FTConnectionType", "ComboBox_Baudrate",
        "ComboBox_MaxReadFreq", "CheckB_AutoConnect", "Btn_TransmissionPreview", "EditConnection",
        "GroupBox1", "siLangCombo1", "CheckBox_DispHEX", "Cb_AutoShowVisualisation",
        "Edit_ChartTitle", "GroupBox3", "Checkbox_Acquistion", "Button_AcqustionSaveFilePath",
        "Edit_AcquisitionSaveFilePath", "ComboB_AcquistionFreq", "GroupBox11", "CB_SaveLP",
        "CB_SaveDate", "CB_SaveTime", "CB_SaveRegName", "CB_SaveR1", "CB_SaveR16", "CB_SaveR36",
        "DisplayTimer", "FreqMesTimer", "TrayIcon1"));

// Picks the caption by control type; an unmatched type returns "<no caption>" so the comparison
// fails visibly.
QString CaptionOf(const QObject* o) {
    if (auto* b = qobject_cast<const QAbstractButton*>(o)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(o)) return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(o)) return g->title();
    if (auto* e = qobject_cast<const QLineEdit*>(o)) return e->text();
    if (auto* a = qobject_cast<const QAction*>(o)) return a->text();
    return "<no caption>";
}

struct CaptionCase {
    const char* control;
    const char* caption;
};

class Captions : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(Captions, ShownAtStart) {
    CoreSession session;
    TFMain w{session};
    const QObject* o = w.findChild<QObject*>(GetParam().control);
    ASSERT_NE(o, nullptr);
    // The expected captions are UTF-8 literals with Polish letters, hence fromUtf8.
    EXPECT_EQ(CaptionOf(o), QString::fromUtf8(GetParam().caption)) << GetParam().control;
}

INSTANTIATE_TEST_SUITE_P(
    Window, Captions,
    ::testing::Values(
        CaptionCase{"BtnConnect", "Połącz"}, CaptionCase{"Btn_Disconnect", "Rozłącz"},
        CaptionCase{"BtnMinimize", "Ukryj"}, CaptionCase{"BitBtn1", ""},
        CaptionCase{"StatusBar_ConnectionStatus", "Rozłączony"},
        CaptionCase{"StatusBar_DataAcqStatus", "Nieaktywna"},
        CaptionCase{"StatusBar_CommFreq", "data/sec: 0"}, CaptionCase{"Label14", "Rejestracja:"},
        CaptionCase{"JvNavPanelHeader1", "Odczyt danych"}, CaptionCase{"Lab_DispName7", "Disp 7"},
        CaptionCase{"Edit_Disp7", "00.0"}, CaptionCase{"Btn_DataVisualisation", "Wizualizacja"},
        CaptionCase{"JvNavPanelHeader2", "Rejestracja danych"},
        CaptionCase{"JvNavPanelHeader3", "Wykres"}, CaptionCase{"Label4", "Zapis do:"},
        CaptionCase{"Label7", "Szerokosc:"}, CaptionCase{"Btn_LoadList", "Wczytaj"},
        CaptionCase{"Btn_SaveList", "Zapisz"}, CaptionCase{"Btn_DeleteList", "Usuń"},
        CaptionCase{"Btn_CollapseAll", "Zwiń listę"}, CaptionCase{"Btn_RegDelete", "Usuń"},
        CaptionCase{"GroupBox10", "Lista"}, CaptionCase{"GroupBox8", "Rejestr"},
        CaptionCase{"Do1", "Dodaj rejestr"}, CaptionCase{"Usu1", "Usuń"},
        CaptionCase{"Edytuj2", "Edytuj"}, CaptionCase{"GroupBox9", "Połączenie USB-RS485"},
        CaptionCase{"CheckB_AutoConnect", "Połącz automatycznie po starcie programu"},
        CaptionCase{"Btn_TransmissionPreview", "Podgląd transmisji"},
        CaptionCase{"GroupBox1", "Program"},
        CaptionCase{"CheckBox_DispHEX", "Wyświetlaj adresy rejestrów w formacie Hex"},
        CaptionCase{"Cb_AutoShowVisualisation", "Po uruchomieniu programu pokaż okno wizualizacji"},
        CaptionCase{"GroupBox3", "Rejestracja do pliku"},
        CaptionCase{"Checkbox_Acquistion", "Uruchom po starcie programu"},
        CaptionCase{"Button_AcqustionSaveFilePath", "Zapisuj do"},
        CaptionCase{"Edit_AcquisitionSaveFilePath", "data.csv"},
        CaptionCase{"GroupBox11", "Rejestruj do pliku"}, CaptionCase{"CB_SaveLP", "Lp"},
        CaptionCase{"CB_SaveDate", "Data"}, CaptionCase{"CB_SaveTime", "Godzina"},
        CaptionCase{"CB_SaveRegName", "Nazwa rejestru"}, CaptionCase{"CB_SaveR16", "W16"},
        CaptionCase{"CB_SaveR36", "W36"}));

QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Every list box has fixed items, starts on its first item and cannot be typed into.
TEST(MainWindow, ListsHoldTheirItemsAndStartOnTheFirst) {
    CoreSession session;
    TFMain w{session};
    const std::pair<QComboBox*, QStringList> lists[] = {
        {Control<QComboBox>(w, "ComboBox_Baudrate"), {"9600", "19200", "38400", "57600", "115200"}},
        {Control<QComboBox>(w, "ComboBox_MaxReadFreq"),
         {"Max.", "25 / sek", "10 / sek", "1 / sek", "1 / min"}},
        {Control<QComboBox>(w, "ComboB_AcquistionFreq"),
         {"Max ", "5 / sek", "1 / sek", "1 / min", "1 / godz"}},
        {Control<QComboBox>(w, "Cb_ChartTimeWindow"),
         {"1 sek", "10 sek", "1 min", "10 min", "30 min", "1 godź", "niesk"}},
        {Control<QComboBox>(w, "siLangCombo1"), {"Polski", "English"}},
    };
    for (const auto& [box, items] : lists) {
        EXPECT_EQ(Items(box), items) << box->objectName().toStdString();
        EXPECT_EQ(box->currentIndex(), 0) << box->objectName().toStdString();
        EXPECT_FALSE(box->isEditable());
    }
    // The slave address list holds 246 items, from "1" to "246", and starts on "1".
    ASSERT_EQ(Control<TRegisterEditorPanel>(w, "GroupBox8")->ComboBox_SlaveAddr->count(), 246);
    EXPECT_EQ(Control<TRegisterEditorPanel>(w, "GroupBox8")->ComboBox_SlaveAddr->itemText(0), "1");
    EXPECT_EQ(Control<TRegisterEditorPanel>(w, "GroupBox8")->ComboBox_SlaveAddr->itemText(245),
              "246");
    EXPECT_EQ(Control<TRegisterEditorPanel>(w, "GroupBox8")->ComboBox_SlaveAddr->currentText(),
              "1");
}

TEST(MainWindow, StartsAsDesigned) {
    CoreSession session;
    TFMain w{session};
    // Fixed size: minimum equals maximum, so the window cannot be resized.
    EXPECT_EQ(w.size(), QSize(891, 616));
    EXPECT_EQ(w.minimumSize(), w.maximumSize()); // not resizable
    EXPECT_EQ(w.font().family(), "Tahoma");
    EXPECT_EQ(w.font().pointSize(), 8);
    // The version's separator follows DefaultDecimalSeparator, so the title reads 2,02 or 2.02 to
    // match the number formatting.
    const QString sep = QString(QChar(DefaultDecimalSeparator()));
    EXPECT_EQ(w.windowTitle(), "TELMARO  wersja:  2" + sep + "02");
    EXPECT_EQ(Control<QTabWidget>(w, "PageControl1")->currentWidget(),
              Control<QWidget>(w, "TabSheet1"));
    const QStringList tabs = {"Wskazania", "Rejestracja", "Wykresy", "Rejestry", "Konfiguracja"};
    const QWidget* pages[] = {Control<QWidget>(w, "TabSheet1"),
                              Control<QWidget>(w, "TabSheet_DataAcquisition"),
                              Control<QWidget>(w, "TabSheet_Chart"),
                              Control<QWidget>(w, "TabSheet2"), Control<QWidget>(w, "TabSheet3")};
    // The five pages in order, each with its Polish tab text and a 32 by 32 icon.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Control<QTabWidget>(w, "PageControl1")->widget(i), pages[i]);
        EXPECT_EQ(Control<QTabWidget>(w, "PageControl1")->tabText(i), tabs[i]);
        EXPECT_FALSE(Control<QTabWidget>(w, "PageControl1")->tabIcon(i).isNull());
    }
    EXPECT_EQ(Control<QTabWidget>(w, "PageControl1")->iconSize(), QSize(32, 32));
    for (const TLamp* lamp :
         {Control<TLamp>(w, "JvLED_ComStatus"), Control<TLamp>(w, "LED_DataAcqStatus"),
          Control<TLamp>(w, "LED_DataAcqStatus2")})
        EXPECT_FALSE(lamp->Status());
    // The display ticks every 50 ms and the rate every 1000 ms, and both run from the start.
    EXPECT_EQ(Control<QTimer>(w, "DisplayTimer")->interval(), 50);
    EXPECT_TRUE(Control<QTimer>(w, "DisplayTimer")->isActive());
    EXPECT_EQ(Control<QTimer>(w, "FreqMesTimer")->interval(), 1000);
    EXPECT_TRUE(Control<QTimer>(w, "FreqMesTimer")->isActive());
    EXPECT_EQ(Control<QSystemTrayIcon>(w, "TrayIcon1")->toolTip(), "Telmaro");
    EXPECT_EQ(Control<QPushButton>(w, "BtnMinimize")->toolTip(),
              "Minimalizuje program do paska zadań");
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_CommFreq")->toolTip(),
              "Aktualna czestotliwosc odpytywania wszystkich rejestrów");
    EXPECT_TRUE(Control<QTreeWidget>(w, "TreeView1")->font().fixedPitch());
    EXPECT_EQ(Control<QTreeWidget>(w, "TreeView1")->editTriggers(),
              QAbstractItemView::NoEditTriggers);
    // The status column holds one line per slot, 16 in all, and is read-only.
    EXPECT_EQ(Control<QPlainTextEdit>(w, "RichEdit_RegStatus")->document()->blockCount(), 16);
    EXPECT_TRUE(Control<QPlainTextEdit>(w, "RichEdit_RegStatus")->isReadOnly());
    EXPECT_TRUE(Control<QAction>(w, "Edytuj2")->isVisible()); // "Edytuj" is offered
}

// ---- Link reactions ---------------------------------------------------------

struct ReactionCase {
    // Names the case in the test output.
    const char* name;
    // The reaction under test, called through a member pointer.
    void (TFMain::*react)();
    bool recording; // switched on by its button; the start-up box says the opposite
    const char* text;
    bool connected;            // green, converter controls off, connect off, disconnect on
    int recordingLamps;        // 1 on, 0 off, -1 left as they were
    const char* recordingText; // nullptr: left as it was
};

class Reactions : public ::testing::TestWithParam<ReactionCase> {};

// Sets up the opposite of each expected outcome, so every control the reaction should set has to
// change.
TEST_P(Reactions, SetTheControlsOfTheTable) {
    const ReactionCase& c = GetParam();
    CoreSession session;
    TFMain w{session};
    // The lamps follow recording itself, not the box that starts it at start-up.
    Control<QCheckBox>(w, "Checkbox_Acquistion")->setChecked(!c.recording);
    if (c.recording) Part<TRecordingPage>(w).Btn_AcqStartPauseClick();
    // Start from the opposite state so every control has to change.
    if (c.connected)
        w.ShowLinkDisconnected();
    else
        w.ShowLinkConnected();
    // The recording lamps and text are set to on and "before", so the cases that leave them alone
    // can be told apart.
    Control<TLamp>(w, "LED_DataAcqStatus")->SetStatus(true);
    Control<TLamp>(w, "LED_DataAcqStatus2")->SetStatus(true);
    Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->setText("before");
    // The window also announces the text and colour it shows; exactly one announcement per
    // reaction is expected.
    QSignalSpy mirrored(&w, &TFMain::connectionStatusShown);

    (w.*c.react)();

    // Connected shows LightGreen, everything else the inactive border colour.
    const QColor colour = c.connected ? LightGreen : InactiveBorderColour();
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->text(),
              QString::fromUtf8(c.text));
    EXPECT_EQ(Control<QLineEdit>(w, "EditConnection")->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(BaseColour(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")), colour);
    EXPECT_EQ(BaseColour(Control<QLineEdit>(w, "EditConnection")), colour);
    // Argument 0 is the shown text and argument 1 its colour.
    ASSERT_EQ(mirrored.count(), 1);
    EXPECT_EQ(mirrored.at(0).at(0).toString(), QString::fromUtf8(c.text));
    EXPECT_EQ(mirrored.at(0).at(1).value<QColor>(), colour);
    // The converter settings can be changed only while not connected.
    EXPECT_EQ(Control<QComboBox>(w, "ComboBox_Baudrate")->isEnabled(), !c.connected);
    EXPECT_EQ(Control<QComboBox>(w, "ComboB_FTConnectionType")->isEnabled(), !c.connected);
    EXPECT_EQ(Control<TLamp>(w, "JvLED_ComStatus")->Status(), c.connected);
    EXPECT_EQ(Control<QPushButton>(w, "BtnConnect")->isEnabled(), !c.connected);
    EXPECT_EQ(Control<QPushButton>(w, "Btn_Disconnect")->isEnabled(), c.connected);
    EXPECT_EQ(w.LinkShownConnected(), c.connected);
    // -1 means left alone, so the lamps keep the "on" set before the call.
    const bool lampsExpected = c.recordingLamps == -1 ? true : c.recordingLamps == 1;
    EXPECT_EQ(Control<TLamp>(w, "LED_DataAcqStatus")->Status(), lampsExpected);
    EXPECT_EQ(Control<TLamp>(w, "LED_DataAcqStatus2")->Status(), lampsExpected);
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->text(),
              c.recordingText ? QString::fromUtf8(c.recordingText) : QString("before"));
}

// Connecting lights the recording lamps only while recording is running. A disconnect or a missing
// converter turns them off and sets the inactive text whether recording ran or not.
INSTANTIATE_TEST_SUITE_P(
    Table, Reactions,
    ::testing::Values(ReactionCase{"ConnectedRecording", &TFMain::ShowLinkConnected, true,
                                   "Połączony", true, 1, "Aktywna"},
                      ReactionCase{"ConnectedNotRecording", &TFMain::ShowLinkConnected, false,
                                   "Połączony", true, -1, nullptr},
                      ReactionCase{"Disconnected", &TFMain::ShowLinkDisconnected, true,
                                   "Rozłączony", false, 0, "Niekatywna"},
                      ReactionCase{"NotFound", &TFMain::ShowLinkNotFound, false, "Brak konwertera",
                                   false, 0, "Niekatywna"}),
    [](const auto& info) { return std::string(info.param.name); });

// A reaction from another thread changes no widget until its posted event is delivered on the GUI
// thread.
TEST(Reactions, FromThePollThreadTheyTakeEffectOnTheGuiThread) {
    CoreSession session;
    TFMain w{session};
    std::thread poll([&] { w.ShowLinkConnected(); });
    poll.join();
    EXPECT_TRUE(Control<QPushButton>(w, "BtnConnect")
                    ->isEnabled()); // nothing touched from the other thread
    // Delivers the posted event, which is when the controls change.
    QCoreApplication::sendPostedEvents(&w);
    EXPECT_FALSE(Control<QPushButton>(w, "BtnConnect")->isEnabled());
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->text(), "Połączony");
}

// A run of 1002 reactions from the poll thread ends with a disconnect. Only the last must show,
// with at most three announcements.
TEST(Reactions, TheLatestOfARunFromThePollThreadWins) {
    CoreSession session;
    TFMain w{session};
    QSignalSpy shown(&w, &TFMain::connectionStatusShown);
    std::thread poll([&] {
        for (int i = 0; i < 1000; ++i)
            w.ShowLinkNotFound();
        w.ShowLinkConnected();
        w.ShowLinkDisconnected();
    });
    poll.join();
    QCoreApplication::sendPostedEvents(&w);
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->text(), "Rozłączony");
    EXPECT_LE(shown.count(), 3); // repeated reactions do not pile up in the event queue
}

// A reaction on the GUI thread after a queued one from the poll thread must not be undone when the
// queued one is delivered.
TEST(Reactions, AGuiThreadReactionOverridesAnOlderQueuedOne) {
    CoreSession session;
    TFMain w{session};
    std::thread poll([&] { w.ShowLinkConnected(); });
    poll.join();
    w.ShowLinkDisconnected(); // e.g. closing the link after the poll thread stopped
    QCoreApplication::sendPostedEvents(&w);
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->text(), "Rozłączony");
    EXPECT_TRUE(Control<QPushButton>(w, "BtnConnect")->isEnabled());
}

// The reason comes as a function of the language, so the tooltip can be produced again after a
// language switch. Showing the link connected clears it, and a later switch does not bring it
// back.
TEST(Reactions, FailureReasonBecomesTheStatusTooltipInTheActiveLanguage) {
    CoreSession session;
    TFMain w{session};
    std::thread other([&] {
        w.ShowLinkFailureReason([](Language language) {
            return language == Language::English ? QString("No access") : QString("Brak dostępu");
        });
    });
    other.join();
    QCoreApplication::sendPostedEvents(&w);
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->toolTip(), "Brak dostępu");
    w.SetLanguage(Language::English);
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->toolTip(), "No access");
    w.ShowLinkConnected();
    EXPECT_TRUE(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->toolTip().isEmpty());
    w.SetLanguage(Language::Polish);
    EXPECT_TRUE(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->toolTip().isEmpty())
        << "not brought back";
}

// ---- Live values page and status column -------------------------------------

TEST(LivePage, DisplayTickFillsFieldsNamesAndStatusColumn) {
    CoreSession session;
    TFMain w{session};
    // Slot 1 gets one miss before the first tick.
    SetRegisters(w, {{"Moc              ", "12.5", "kW"}, {"Temp             ", "21.0", "°C"}});
    w.Session().Table().Registers[1].TimeoutCount = 1;

    // Without a link: dashes and "---" for the registers, the default "Disp 1" name, and slot 3,
    // which has no register, greyed with a blank status.
    w.DisplayTimerTimer(); // not connected
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 0)->text(), Dashes);
    EXPECT_EQ(Part<TRegistersPage>(w).StatusLine(0), "---");
    EXPECT_EQ(Numbered<QLabel>(w, "Lab_DispName", 0)->text(),
              "Disp 1"); // names only change while connected
    EXPECT_FALSE(Numbered<QLabel>(w, "Lab_DispName", 2)->isEnabled());
    EXPECT_FALSE(Numbered<QLineEdit>(w, "Edit_Disp", 2)->isEnabled());
    EXPECT_EQ(Part<TRegistersPage>(w).StatusLine(2), " ");

    w.ShowLinkConnected();
    w.DisplayTimerTimer();
    // Connected, the label shows the name as stored, trailing blanks included.
    EXPECT_EQ(Numbered<QLabel>(w, "Lab_DispName", 0)->text(), "Moc              ");
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 0)->text(), "12.5 kW");
    EXPECT_EQ(Part<TRegistersPage>(w).StatusLine(0), "12.5");
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 1)->text(), "21.0 °C");
    // One miss keeps the value in the field but marks the status "Timeout".
    EXPECT_EQ(Part<TRegistersPage>(w).StatusLine(1), "Timeout");

    // The fifth miss replaces the field's value with dashes.
    w.Session().Table().Registers[1].TimeoutCount = 5;
    w.DisplayTimerTimer();
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 1)->text(), Dashes);

    w.ShowLinkDisconnected();
    w.DisplayTimerTimer();
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 0)->text(), Dashes);
    EXPECT_EQ(Part<TRegistersPage>(w).StatusLine(0), "---");
    EXPECT_EQ(Numbered<QLabel>(w, "Lab_DispName", 0)->text(),
              "Moc              "); // the last name stays
    // The column still has 16 lines after all these ticks.
    EXPECT_EQ(Control<QPlainTextEdit>(w, "RichEdit_RegStatus")->document()->blockCount(), 16);
}

// Behind another page the fields wait for the page to show, and then show
// what every tick since left on them: the name of a connected tick stays
// through a disconnected one, and a slot that left the table is greyed.
TEST(LivePage, TicksBehindAnotherPageShowWhenThePageShows) {
    CoreSession session;
    TFMain w{session};
    // Shown, so a page hidden behind another really is not visible.
    w.show();
    auto* pages = Control<QTabWidget>(w, "PageControl1");
    // The configuration page hides the live values while the ticks run.
    pages->setCurrentWidget(Control<QWidget>(w, "TabSheet3"));
    SetRegisters(w, {{"Moc              ", "12.5", "kW"}, {"Temp             ", "21.0", "°C"}});
    w.ShowLinkConnected();
    w.DisplayTimerTimer();
    // Drops slot 1 from the table after a connected tick filled it.
    SetRegisters(w, {{"Moc              ", "12.5", "kW"}});
    w.ShowLinkDisconnected();
    w.DisplayTimerTimer();
    // Showing the page applies what the ticks left. Slot 0 has its connected name and dashes, and
    // is enabled. Slot 1 keeps its name but is greyed.
    pages->setCurrentWidget(Control<QWidget>(w, "TabSheet1"));
    EXPECT_EQ(Numbered<QLabel>(w, "Lab_DispName", 0)->text(), "Moc              ");
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 0)->text(), Dashes);
    EXPECT_TRUE(Numbered<QLineEdit>(w, "Edit_Disp", 0)->isEnabled());
    EXPECT_EQ(Numbered<QLabel>(w, "Lab_DispName", 1)->text(), "Temp             ");
    EXPECT_FALSE(Numbered<QLineEdit>(w, "Edit_Disp", 1)->isEnabled());

    w.ShowLinkConnected(); // shown: each tick goes straight to the fields
    w.DisplayTimerTimer();
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 0)->text(), "12.5 kW");
}

// The column takes its lines while its page is shown; shown again, it holds
// the latest ones, and takes each new one as it comes.
TEST(LivePage, TheStatusColumnShowsTheLatestLinesWhenItsPageShows) {
    // The status column lives on the registers page, which starts hidden behind the live values
    // page.
    CoreSession session;
    TFMain w{session};
    w.show();
    SetRegisters(w, {{"Moc              ", "12.5", "kW"}, {"Temp             ", "21.0", "°C"}});
    w.ShowLinkConnected();
    w.DisplayTimerTimer(); // behind the live values page
    auto* column = Control<QPlainTextEdit>(w, "RichEdit_RegStatus");
    auto* pages = Control<QTabWidget>(w, "PageControl1");
    // Showing the registers page brings the lines of the tick made while it was hidden.
    pages->setCurrentWidget(Control<QWidget>(w, "TabSheet2"));
    EXPECT_EQ(column->document()->findBlockByNumber(0).text(), "12.5");
    EXPECT_EQ(column->document()->findBlockByNumber(1).text(), "21.0");
    EXPECT_EQ(column->document()->blockCount(), 16);

    // With the page shown, a new tick reaches the column at once.
    w.Session().Table().Registers[1].TimeoutCount = 1;
    w.DisplayTimerTimer();
    EXPECT_EQ(column->document()->findBlockByNumber(1).text(), "Timeout");
    // A tick while hidden, then showing the page again, must give the latest line: the value, not
    // the earlier "Timeout".
    pages->setCurrentWidget(Control<QWidget>(w, "TabSheet1"));
    w.Session().Table().Registers[1].TimeoutCount = 0;
    w.DisplayTimerTimer();
    pages->setCurrentWidget(Control<QWidget>(w, "TabSheet2"));
    EXPECT_EQ(column->document()->findBlockByNumber(1).text(), "21.0");
}

TEST(LivePage, ASlaveAnsweringAfterItsTimeOutIsNamedWithAHintToRaiseIt) {
    CoreSession session;
    TFMain w{session};
    SetRegisters(w, {{"Moc              ", "12.5", "kW"}, {"Temp             ", "21.0", "°C"}});
    {
        // Slave 4 answered in 45 ms while the read waited 20 ms, and two misses put it in
        // time-out.
        RegisterDefinition& late = w.Session().Table().Registers[1];
        late.Slave = 4;
        late.Timeout = 5;
        late.TimeoutCount = 2;
        late.LateReplyMs = 45;
        late.LateTimeoutMs = 20;
    }
    w.ShowLinkConnected();
    w.DisplayTimerTimer();
    EXPECT_EQ(Part<TRegistersPage>(w).StatusLine(1), "Late 45 ms");
    // The hint names the register without its padding, the slave, the reply and the wait. It
    // suggests 40 ms, the same as SuggestedTimeout(5, 45, 20).
    const QString hint =
        "Temp: slave 4 odpowiada po 45 ms, a odczyt czeka na odpowiedź 20 ms, więc "
        "spóźnionej odpowiedzi nie przyjmuje. Zwiększ Timeout rejestru do co najmniej 40 ms.";
    // The field and the status column both carry the hint as a paragraph; the slot without a late
    // reply has none.
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 1)->toolTip(), "<p>" + hint + "</p>");
    EXPECT_EQ(Control<QPlainTextEdit>(w, "RichEdit_RegStatus")->toolTip(), "<p>" + hint + "</p>");
    EXPECT_TRUE(Numbered<QLineEdit>(w, "Edit_Disp", 0)->toolTip().isEmpty());

    // A timely reply clears the late reply, and with it both tooltips.
    w.Session().Table().Registers[1].LateReplyMs = 0; // answered in time again
    w.Session().Table().Registers[1].TimeoutCount = 0;
    w.DisplayTimerTimer();
    EXPECT_EQ(Part<TRegistersPage>(w).StatusLine(1), "21.0");
    EXPECT_TRUE(Numbered<QLineEdit>(w, "Edit_Disp", 1)->toolTip().isEmpty());
    EXPECT_TRUE(Control<QPlainTextEdit>(w, "RichEdit_RegStatus")->toolTip().isEmpty());
}

// Pixels of `field` drawn in the live values' full orange, as the window shows them.
int FullOrangePixels(QLineEdit* field) {
    // Grabs the window where the field sits, so the count sees dimming and palette as drawn. The
    // colour window holds the field's (255, 165, 0) text colour.
    const QImage image =
        field->window()
            ->grab(QRect(field->mapTo(field->window(), QPoint(0, 0)), field->size()))
            .toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 120 && c.green() < 200 && c.blue() < 60) ++count;
        }
    return count;
}

TEST(LivePage, AStaleValueIsDimmedWithItsAgeInTheTooltipAndTheStatusLine) {
    // The fake clock is handed to the session, so ages follow Advance and not the wall clock.
    FakeTimeSource clock;
    SessionParts parts;
    parts.Time = &clock;
    CoreSession session({}, std::move(parts));
    TFMain w{session};
    w.show();
    SetRegisters(w, {{"Moc", "12.5", "kW"}, {"Temp", "21.0", "°C"}});
    RegisterTable& table = w.Session().Table();
    // Sets a slot's last good read relative to the fake clock, under the table's lock.
    const auto setRead = [&](int slot, int64_t agoUs, bool stale, uint32_t timeouts) {
        std::lock_guard guard(table.Lock);
        RegisterDefinition& r = table.Registers[size_t(slot)];
        r.LastGoodUs = clock.MonotonicUs() - agoUs;
        r.Stale = stale;
        r.TimeoutCount = timeouts;
    };
    setRead(0, 0, false, 0);
    // Slot 1 was read 12.3 s ago and has one miss: dimmed, with "sprzed 12 s" after cutting to
    // whole seconds.
    setRead(1, 12'300'000, true, 1);
    w.ShowLinkConnected();
    w.DisplayTimerTimer();
    auto* fresh = Numbered<QLineEdit>(w, "Edit_Disp", 0);
    auto* stale = Numbered<QLineEdit>(w, "Edit_Disp", 1);
    EXPECT_FALSE(IsDimmed(fresh));
    EXPECT_TRUE(IsDimmed(stale));
    EXPECT_EQ(stale->text(), "21.0 °C") << "the text stays as it is";
    EXPECT_GT(FullOrangePixels(fresh), 0);
    // Dimming removes the full orange entirely, while the fresh field still has it.
    EXPECT_EQ(FullOrangePixels(stale), 0);
    EXPECT_EQ(stale->toolTip(), "<p>sprzed 12 s</p>");
    EXPECT_TRUE(fresh->toolTip().isEmpty());
    EXPECT_EQ(Part<TRegistersPage>(w).StatusLine(1), "Timeout, sprzed 12 s");
    EXPECT_EQ(Part<TRegistersPage>(w).StatusLine(0), "12.5");

    // 12.3 + 3 = 15.3 s, shown as 15 s, now in English.
    clock.Advance(3'000'000);
    w.SetLanguage(Language::English);
    w.DisplayTimerTimer();
    EXPECT_EQ(stale->toolTip(), "<p>15 s old</p>");
    EXPECT_EQ(Part<TRegistersPage>(w).StatusLine(1), "Timeout, 15 s old");

    // A fresh read clears the dimming, the tooltip and the age in the status.
    setRead(1, 0, false, 0); // read again
    w.DisplayTimerTimer();
    EXPECT_FALSE(IsDimmed(stale));
    EXPECT_GT(FullOrangePixels(stale), 0);
    EXPECT_TRUE(stale->toolTip().isEmpty());
    EXPECT_EQ(Part<TRegistersPage>(w).StatusLine(1), "21.0");

    // Disconnected: every value read so far is old.
    clock.Advance(2'000'000);
    // Polling stops before the link is shown closed.
    w.Session().StopPolling();
    w.ShowLinkDisconnected();
    w.DisplayTimerTimer();
    for (QLineEdit* field : {fresh, stale}) {
        EXPECT_TRUE(IsDimmed(field));
        EXPECT_EQ(field->text(), Dashes);
    }
    // Slot 0 was read 3 + 2 = 5 s ago. Slot 1 was read again just before the last 2 s.
    EXPECT_EQ(fresh->toolTip(), "<p>5 s old</p>");
    EXPECT_EQ(stale->toolTip(), "<p>2 s old</p>");
    EXPECT_EQ(Part<TRegistersPage>(w).StatusLine(1), "---");
}

// When Count drops below a slot, the slot greys out but keeps its last name and value; only its
// status line is blanked.
TEST(LivePage, ARegisterLeavingTheTableKeepsItsTextsGreyed) {
    CoreSession session;
    TFMain w{session};
    SetRegisters(w, {{"A", "1", "V"}, {"B", "2", "A"}});
    w.ShowLinkConnected();
    w.DisplayTimerTimer();
    EXPECT_TRUE(Numbered<QLineEdit>(w, "Edit_Disp", 1)->isEnabled());
    {
        std::lock_guard guard(w.Session().Table().Lock);
        w.Session().Table().Count = 1;
    }
    w.DisplayTimerTimer();
    EXPECT_FALSE(Numbered<QLineEdit>(w, "Edit_Disp", 1)->isEnabled());
    EXPECT_FALSE(Numbered<QLabel>(w, "Lab_DispName", 1)->isEnabled());
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 1)->text(), "2 A");
    EXPECT_EQ(Numbered<QLabel>(w, "Lab_DispName", 1)->text(), "B");
    EXPECT_EQ(Part<TRegistersPage>(w).StatusLine(1), " ");
}

// Whether the line edit shows all of its text, seen from the widget itself:
// with the cursor at the end it has not scrolled the start away.
bool ShowsWholeText(QLineEdit* field) {
    // Puts the cursor at `position` and returns its x as the line edit reports it.
    const auto cursorX = [field](int position) {
        field->setCursorPosition(position);
        field->grab(); // the line edit scrolls when it paints
        return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    const int end = cursorX(static_cast<int>(field->text().size()));
    const int start = cursorX(0);
    // If the text fits, neither cursor move scrolls, so the gap is the text's full advance. If the
    // text had to scroll, the move back to 0 shifts it and the gap shrinks. One pixel is allowed
    // for rounding.
    return end - start >= field->fontMetrics().horizontalAdvance(field->text()) - 1;
}

// A value text and its unit, as the formatter and the list give them.
struct WideValueCase {
    const char* value;
    const char* unit;
};

// The widest values the formatter writes, with units: the font shrinks until
// the whole text fits, in both languages' fonts; a short value gets the
// designed font back. The status column needs no shrinking for them.
TEST(LivePage, AValueAndItsUnitAreNeverCut) {
    const WideValueCase cases[] = {
        {"999901.0", "M"},        {"1.00008E+06", ""},    {"-1.00008E+06", "kWh"},
        {"-123457.0000", "m3/h"}, {"-2.14748E+09", "°C"}, {"-99999.9999", "MWh"},
    };
    CoreSession session;
    TFMain w{session};
    auto* pages = Control<QTabWidget>(w, "PageControl1");
    pages->setCurrentWidget(Control<QWidget>(w, "TabSheet2")); // the status column laid out
    w.show();
    // Waits for the window to be exposed, so widths and fonts are those of real layout.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.ShowLinkConnected();
    QLineEdit* field = Numbered<QLineEdit>(w, "Edit_Disp", 0);
    // Each page as it shows: a page behind another takes its texts when it shows.
    const auto show = [&](const char* page) { pages->setCurrentWidget(Control<QWidget>(w, page)); };
    // Index 0 is Polish and 1 English; each language has its own designed font.
    for (int language : {0, 1}) {
        Control<QComboBox>(w, "siLangCombo1")->setCurrentIndex(language);
        // The font before any shrinking, taken per language; it must be 24 pixels.
        const QFont designed = field->font();
        ASSERT_EQ(designed.pixelSize(), 24);
        for (const WideValueCase& c : cases) {
            SCOPED_TRACE(std::string(c.value) + " " + c.unit + " language " +
                         std::to_string(language));
            SetRegisters(w, {{"Energia", c.value, c.unit}});
            w.DisplayTimerTimer();
            show("TabSheet1");
            ASSERT_EQ(field->text(), QString::fromUtf8(c.value) + " " + QString::fromUtf8(c.unit));
            // The whole text must fit the text area, in the same bold family, at 12 pixels or
            // more.
            EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), TextAreaWidth(field));
            EXPECT_TRUE(ShowsWholeText(field));
            EXPECT_EQ(field->font().family(), designed.family());
            EXPECT_TRUE(field->font().bold());
            EXPECT_GE(field->font().pixelSize(), 12) << "still readable";

            show("TabSheet2");
            const QString status = Part<TRegistersPage>(w).StatusLine(0);
            // The status line plus the document margin on both sides must fit the viewport's
            // width.
            EXPECT_LE(Control<QPlainTextEdit>(w, "RichEdit_RegStatus")
                              ->fontMetrics()
                              .horizontalAdvance(status) +
                          2 * Control<QPlainTextEdit>(w, "RichEdit_RegStatus")
                                  ->document()
                                  ->documentMargin(),
                      Control<QPlainTextEdit>(w, "RichEdit_RegStatus")->viewport()->width());
        }
        // After the wide values, a short one must get back the designed font exactly.
        SetRegisters(w, {{"Energia", "12.5", "kW"}});
        w.DisplayTimerTimer();
        show("TabSheet1");
        EXPECT_EQ(field->font(), designed) << "a short value has the designed font";
        show("TabSheet2");
    }
}

// A unit too long for any readable font: the text scrolls, and it is the
// leading digits that stay in view.
TEST(LivePage, ATextTooWideEvenWhenShrunkShowsItsStart) {
    // A unit this long cannot fit even at the smallest allowed font.
    CoreSession session;
    TFMain w{session};
    SetRegisters(w, {{"Energia", "-123456.789", "MWh na godzinę w szczycie i poza nim"}});
    w.ShowLinkConnected();
    w.DisplayTimerTimer();
    // Confirms that the text really overflows before checking where it scrolled to.
    ASSERT_GT(Numbered<QLineEdit>(w, "Edit_Disp", 0)
                  ->fontMetrics()
                  .horizontalAdvance(Numbered<QLineEdit>(w, "Edit_Disp", 0)->text()),
              TextAreaWidth(Numbered<QLineEdit>(w, "Edit_Disp", 0)));
    // The cursor at position 0 keeps the start of the text, the digits, in view.
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 0)->cursorPosition(), 0)
        << "the leading digits stay in view";
}

// A field's panel comes from a picture kept per size, state and palette: the
// field looks as the style draws it afresh, enabled and greyed, whatever was
// drawn before.
TEST(LivePage, AFieldDrawnFromItsKeptPanelLooksAsDrawnAfresh) {
    CoreSession session;
    TFMain w{session};
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QLineEdit* field = Numbered<QLineEdit>(w, "Edit_Disp", 0);
    // Sets the style on the field alone and grabs the window area it covers.
    const auto drawn = [&](QStyle* style) {
        field->setStyle(style);
        return w.grab(field->geometry().translated(field->parentWidget()->mapTo(&w, QPoint())))
            .toImage();
    };
    // The style the field was built with, the one that draws from kept pictures.
    QStyle* kept = field->style();
    ASSERT_NE(kept, QApplication::style()) << "the field keeps its panel";
    // True, false, then true again, so a picture kept from the greyed state must not be reused for
    // the enabled one.
    for (const bool enabled : {true, false, true}) {
        field->setEnabled(enabled);
        const QImage fromPicture = drawn(kept);
        EXPECT_EQ(fromPicture, drawn(QApplication::style())) << "enabled " << enabled;
    }
    const QImage enabled = drawn(kept);
    field->setEnabled(false);
    // Without this, equal images above could mean the state is ignored.
    EXPECT_NE(enabled, drawn(kept)) << "greyed looks otherwise";
}

// The frame of the live values group comes from a kept picture too: every
// page looks as the style draws it afresh, but for the rounding of a colour
// channel where a frame's edge is blended.
TEST(Window, PagesDrawnFromKeptFramesLookAsDrawnAfresh) {
    CoreSession session;
    TFMain w{session};
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* pages = Control<QTabWidget>(w, "PageControl1");
    // The live values group and its 16 fields carry the keeping style.
    std::vector<QWidget*> kept{Control<QWidget>(w, "GroupBox4")};
    for (size_t n = 0; n < 16; ++n)
        kept.push_back(Numbered<QLineEdit>(w, "Edit_Disp", n));
    const auto drawnWith = [&](QStyle* style) {
        for (QWidget* widget : kept)
            widget->setStyle(style);
        return w.grab().toImage();
    };
    QStyle* keeping = kept.front()->style();
    ASSERT_NE(keeping, QApplication::style());
    // Every page is compared, since the kept frames must not disturb pages that do not show them.
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        const QImage fromPictures = drawnWith(keeping), afresh = drawnWith(QApplication::style());
        ASSERT_EQ(fromPictures.size(), afresh.size());
        int worst = 0;
        for (int y = 0; y < afresh.height(); ++y)
            for (int x = 0; x < afresh.width(); ++x) {
                const QRgb a = fromPictures.pixel(x, y), b = afresh.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)),
                                  std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        // At most 1 of difference in any channel, which allows for the rounding where an edge is
        // blended.
        EXPECT_LE(worst, 1) << "page " << page;
    }
}

TEST(LivePage, FieldsAndNamesUseTheirLook) {
    CoreSession session;
    TFMain w{session};
    const QFont value = Numbered<QLineEdit>(w, "Edit_Disp", 0)->font();
    EXPECT_EQ(value.family(), "Verdana");
    EXPECT_TRUE(value.bold());
    EXPECT_EQ(value.pixelSize(), 24);
    // The value text colour, the same orange FullOrangePixels looks for.
    EXPECT_EQ(
        Numbered<QLineEdit>(w, "Edit_Disp", 0)->palette().color(QPalette::Active, QPalette::Text),
        QColor(255, 165, 0));
    // Fields are 153 by 37 pixels.
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 0)->size(), QSize(153, 37));
    const QFont name = Numbered<QLabel>(w, "Lab_DispName", 0)->font();
    EXPECT_EQ(name.pixelSize(), 15);
    EXPECT_TRUE(name.bold());
    EXPECT_EQ(Numbered<QLabel>(w, "Lab_DispName", 0)
                  ->palette()
                  .color(QPalette::Active, QPalette::WindowText),
              QColor(18, 75, 133));
    // Row by row, four columns 200-odd pixels apart.
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 1)->x() -
                  Numbered<QLineEdit>(w, "Edit_Disp", 0)->x(),
              200);
    // Four fields per row, 200 pixels apart, and rows 72 pixels apart: slot 4 starts the second
    // row under slot 0.
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 4)->y() -
                  Numbered<QLineEdit>(w, "Edit_Disp", 0)->y(),
              72);
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 4)->x(),
              Numbered<QLineEdit>(w, "Edit_Disp", 0)->x());
    // Each field sits 24 pixels below its name.
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 0)->y() -
                  Numbered<QLabel>(w, "Lab_DispName", 0)->y(),
              24);
}

// Seven passes show as "data/sec: 7". The next tick shows 0, so each tick reports only the passes
// since the one before.
TEST(PollRate, ShowsPassesPerSecondFromTheSource) {
    CoreSession session;
    TFMain w{session};
    session.Poll().PassCount = 7;
    w.FreqMesTimerTimer();
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_CommFreq")->text(), "data/sec: 7");
    w.FreqMesTimerTimer();
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_CommFreq")->text(), "data/sec: 0");
}

// ---- Registers page ---------------------------------------------------------

TEST(RegistersPage, ListLinesBecomeCollapsedRegisterNodes) {
    CoreSession session;
    TFMain w{session};
    // Three registers of 14 lines each.
    Part<TRegistersPage>(w).ShowRegisterLines(RegisterLines(3));
    ASSERT_EQ(Control<QTreeWidget>(w, "TreeView1")->topLevelItemCount(), 3);
    for (int k = 0; k < 3; ++k) {
        const QTreeWidgetItem* root = Control<QTreeWidget>(w, "TreeView1")->topLevelItem(k);
        EXPECT_EQ(root->text(0), QString("Reg%1              [Slave:1, Adr:%1]").arg(k));
        ASSERT_EQ(root->childCount(), 13);
        EXPECT_EQ(root->child(12)->text(0), QString("line 13 of %1").arg(k));
        EXPECT_FALSE(root->isExpanded());
    }
}

// Register 0 is expanded and a line of register 1 selected, then the list grows to three registers
// with one line changed.
TEST(RegistersPage, ChangedListKeepsTheStateOfNodesThatStay) {
    CoreSession session;
    TFMain w{session};
    Part<TRegistersPage>(w).ShowRegisterLines(RegisterLines(2));
    Control<QTreeWidget>(w, "TreeView1")->topLevelItem(0)->setExpanded(true);
    Control<QTreeWidget>(w, "TreeView1")->topLevelItem(1)->child(4)->setSelected(true);

    QStringList changed = RegisterLines(3);
    changed[14 + 8] = "Unit: kW";
    Part<TRegistersPage>(w).ShowRegisterLines(changed);
    ASSERT_EQ(Control<QTreeWidget>(w, "TreeView1")->topLevelItemCount(), 3);
    EXPECT_TRUE(Control<QTreeWidget>(w, "TreeView1")->topLevelItem(0)->isExpanded());
    EXPECT_EQ(Control<QTreeWidget>(w, "TreeView1")->topLevelItem(1)->child(7)->text(0), "Unit: kW");
    // The selection stays on register 1 after the refresh.
    EXPECT_EQ(Part<TRegistersPage>(w).SelectedRegisterIndex(), 1);
    EXPECT_FALSE(Control<QTreeWidget>(w, "TreeView1")->topLevelItem(2)->isExpanded());

    // An empty list leaves no nodes and no selection, reported as -1.
    Part<TRegistersPage>(w).ShowRegisterLines({});
    EXPECT_EQ(Control<QTreeWidget>(w, "TreeView1")->topLevelItemCount(), 0);
    EXPECT_EQ(Part<TRegistersPage>(w).SelectedRegisterIndex(), -1);
}

// Deleting works from a selected detail line or header. The request carries the register's index,
// and with nothing selected nothing is requested.
TEST(RegistersPage, DeleteActsOnTheRegisterOfTheSelectedLine) {
    CoreSession session;
    TFMain w{session};
    Part<TRegistersPage>(w).ShowRegisterLines(RegisterLines(3));
    QSignalSpy deleted(&Part<TRegistersPage>(w), &TRegistersPage::deleteRegisterRequested);

    QTest::mouseClick(Control<QPushButton>(w, "Btn_RegDelete"),
                      Qt::LeftButton); // nothing selected: nothing happens
    EXPECT_EQ(deleted.count(), 0);

    Control<QTreeWidget>(w, "TreeView1")->topLevelItem(2)->child(5)->setSelected(true);
    EXPECT_EQ(Part<TRegistersPage>(w).SelectedRootIndex(), 28);
    QTest::mouseClick(Control<QPushButton>(w, "Btn_RegDelete"), Qt::LeftButton);
    Control<QTreeWidget>(w, "TreeView1")->clearSelection();
    Control<QTreeWidget>(w, "TreeView1")->topLevelItem(1)->setSelected(true);
    // The popup's delete works from a selected header too.
    Control<QAction>(w, "Usu1")->trigger();
    ASSERT_EQ(deleted.count(), 2);
    EXPECT_EQ(deleted.at(0).at(0).toInt(), 2);
    EXPECT_EQ(deleted.at(1).at(0).toInt(), 1);
}

TEST(RegistersPage, CollapseAllHidesEveryLine) {
    CoreSession session;
    TFMain w{session};
    Part<TRegistersPage>(w).ShowRegisterLines(RegisterLines(3));
    Control<QTreeWidget>(w, "TreeView1")->expandAll();
    QTest::mouseClick(Control<QPushButton>(w, "Btn_CollapseAll"), Qt::LeftButton);
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(Control<QTreeWidget>(w, "TreeView1")->topLevelItem(k)->isExpanded());
}

// The file dialogs are replaced by functions returning `chosen`. A path emits the request; an
// empty path, as on cancel, emits nothing.
TEST(RegistersPage, ListButtonsPassTheChosenPath) {
    CoreSession session;
    TFMain w{session};
    QString chosen = "/data/lists/kotlownia.ini";
    Part<TRegistersPage>(w).ChooseListFileToOpen = [&](const FileDialogRequest&) { return chosen; };
    Part<TRegistersPage>(w).ChooseListFileToSave = [&](const FileDialogRequest&) { return chosen; };
    QSignalSpy load(&Part<TRegistersPage>(w), &TRegistersPage::loadListRequested);
    QSignalSpy save(&Part<TRegistersPage>(w), &TRegistersPage::saveListRequested);
    QTest::mouseClick(Control<QPushButton>(w, "Btn_LoadList"), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(w, "Btn_SaveList"), Qt::LeftButton);
    chosen.clear(); // the user cancels
    QTest::mouseClick(Control<QPushButton>(w, "Btn_LoadList"), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(w, "Btn_SaveList"), Qt::LeftButton);
    ASSERT_EQ(load.count(), 1);
    ASSERT_EQ(save.count(), 1);
    EXPECT_EQ(load.at(0).at(0).toString(), "/data/lists/kotlownia.ini");
    EXPECT_EQ(save.at(0).at(0).toString(), "/data/lists/kotlownia.ini");
}

// The button the confirmation box is answered with, and whether the list is then deleted.
struct DeleteListCase {
    const char* name;
    QMessageBox::StandardButton answer;
    bool deletes;
};

class DeleteList : public ::testing::TestWithParam<DeleteListCase> {};

TEST_P(DeleteList, AsksFirst) {
    CoreSession session;
    TFMain w{session};
    SetRegisters(w, {{"A", "1", "V"}});
    w.ShowLinkConnected();
    w.DisplayTimerTimer();
    QSignalSpy confirmed(&Part<TRegistersPage>(w), &TRegistersPage::deleteListConfirmed);
    ShownMessageBox shown;
    // Answers the next modal box with the case's button and records what the box showed.
    ModalAnswer answer(AnswerMessageBox(GetParam().answer, shown));
    QTest::mouseClick(Control<QPushButton>(w, "Btn_DeleteList"), Qt::LeftButton);
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(shown.Text, "Usunac wszystkie");
    EXPECT_EQ(shown.Caption, "Uwaga");
    EXPECT_EQ(shown.Icon, QMessageBox::Warning);
    EXPECT_EQ(confirmed.count(), GetParam().deletes ? 1 : 0);
    // Confirming empties the status line; cancelling keeps "1". Either way the column keeps its 16
    // lines.
    EXPECT_EQ(Part<TRegistersPage>(w).StatusLine(0), GetParam().deletes ? QString() : QString("1"));
    EXPECT_EQ(Control<QPlainTextEdit>(w, "RichEdit_RegStatus")->document()->blockCount(), 16);
}

INSTANTIATE_TEST_SUITE_P(Answers, DeleteList,
                         ::testing::Values(DeleteListCase{"Ok", QMessageBox::Ok, true},
                                           DeleteListCase{"Cancel", QMessageBox::Cancel, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Languages --------------------------------------------------------------

TEST(Languages, SwitchChangesControlTextsAndKeyedTexts) {
    CoreSession session;
    TFMain w{session};
    // The window is chosen before the spy starts, so only index changes caused by the switch are
    // counted.
    Control<QComboBox>(w, "Cb_ChartTimeWindow")->setCurrentIndex(3);
    QSignalSpy windowChosen(Control<QComboBox>(w, "Cb_ChartTimeWindow"),
                            &QComboBox::currentIndexChanged);
    SetRegisters(w, {{"Moc", "1", "kW"}});
    w.ShowLinkConnected();
    w.DisplayTimerTimer();
    // A path different from the path field, which the switch must overwrite.
    Control<QLabel>(w, "Label_SaveFilePath")->setText("/home/jan/pomiar.csv");

    Control<QComboBox>(w, "siLangCombo1")->setCurrentIndex(1);

    EXPECT_EQ(w.ActiveLanguage(), Language::English);
    EXPECT_EQ(w.Session().Messages().Text(MainMessages::IDS_37), "Warning");
    EXPECT_EQ(Control<QTabWidget>(w, "PageControl1")->tabText(0), "Display");
    EXPECT_EQ(Control<QTabWidget>(w, "PageControl1")->tabText(1), "Acquisition");
    EXPECT_EQ(Control<QTabWidget>(w, "PageControl1")->tabText(2), "Charts");
    EXPECT_EQ(Control<QTabWidget>(w, "PageControl1")->tabText(3), "Registers");
    EXPECT_EQ(Control<QTabWidget>(w, "PageControl1")->tabText(4), "Configuration");
    EXPECT_EQ(Control<QLabel>(w, "JvNavPanelHeader2")->text(), "Data acquisition");
    EXPECT_EQ(Control<QLabel>(w, "Label14")->text(), "Acquisition");
    EXPECT_EQ(Control<QAction>(w, "Usu1")->text(), "Remove ");
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_CommFreq")->toolTip(),
              "Current frequency of reading all registers");
    // The items are translated in place and the chosen index stays, with no change signal.
    EXPECT_EQ(Items(Control<QComboBox>(w, "Cb_ChartTimeWindow")),
              QStringList({"1 sec", "10 sec", "1 min", "10 min", "30 min", "1 hour", "unlimited"}));
    EXPECT_EQ(Control<QComboBox>(w, "Cb_ChartTimeWindow")->currentIndex(),
              3); // the chosen window stays
    EXPECT_EQ(windowChosen.count(), 0);
    // The status fields tell the state as it is, in the new language.
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->text(), "Connected");
    EXPECT_EQ(Control<QLineEdit>(w, "EditConnection")->text(), "Connected");
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->text(), "Inactive");
    EXPECT_EQ(Control<QLabel>(w, "Label_SaveFilePath")->text(),
              Control<QLineEdit>(w, "Edit_AcquisitionSaveFilePath")->text());
    // A register name has no translation, so it stays as it is.
    EXPECT_EQ(Numbered<QLabel>(w, "Lab_DispName", 0)->text(), "Moc"); // no English text: kept
    // English fields use Tahoma at the same 24 pixels, and Polish ones use Verdana, as checked
    // after switching back.
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 0)->font().family(), "Tahoma");
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 0)->font().pixelSize(), 24);
    EXPECT_EQ(w.font().family(), "MS Sans Serif");
    EXPECT_TRUE(w.windowTitle().startsWith("TELMARO  version:  2"));

    w.ShowLinkNotFound(); // keyed texts follow the language at the moment they are shown
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->text(), "Converter not found");

    Control<QComboBox>(w, "siLangCombo1")->setCurrentIndex(0);
    EXPECT_EQ(Control<QTabWidget>(w, "PageControl1")->tabText(0), "Wskazania");
    EXPECT_EQ(Control<QAction>(w, "Usu1")->text(), "Usuń");
    EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 0)->font().family(), "Verdana");
    EXPECT_EQ(w.Session().Messages().Text(MainMessages::IDS_37), "Uwaga");
}

// Setting the language from code moves the language box, translates the window and announces the
// change once.
TEST(Languages, SetLanguageMovesTheLanguageBox) {
    CoreSession session;
    TFMain w{session};
    QSignalSpy changed(&w, &TFMain::languageChanged);
    w.SetLanguage(Language::English); // e.g. the choice read back from the configuration
    EXPECT_EQ(Control<QComboBox>(w, "siLangCombo1")->currentIndex(), 1);
    EXPECT_EQ(Control<QTabWidget>(w, "PageControl1")->tabText(4), "Configuration");
    EXPECT_EQ(changed.count(), 1);
}

// `telmaro --demo` says so in the caption, in the language of the moment, and
// the note of a configuration held elsewhere still follows it.
TEST(Languages, TheDemoCaptionFollowsTheLanguage) {
    // The demo note is appended to the plain title, and the note about the configuration goes
    // after it. Both notes follow the language, and clearing them gives back the plain title.
    CoreSession session;
    TFMain w{session};
    const QString plain = w.windowTitle();
    w.ShowDemo(true);
    EXPECT_EQ(w.windowTitle(), plain + "  [demo na symulatorze magistrali, ustawienia nie są "
                                       "zapisywane]");
    w.SetLanguage(Language::English);
    EXPECT_TRUE(w.windowTitle().startsWith("TELMARO  version:  2"))
        << w.windowTitle().toStdString();
    EXPECT_TRUE(w.windowTitle().endsWith("  [demo on the bus simulator, settings are not kept]"))
        << w.windowTitle().toStdString();
    w.ShowConfigurationNotSaved(true);
    EXPECT_TRUE(w.windowTitle().contains("[demo on the bus simulator"));
    EXPECT_TRUE(w.windowTitle().endsWith("[configuration held by another copy, not saved]"));
    w.SetLanguage(Language::Polish);
    w.ShowConfigurationNotSaved(false);
    w.ShowDemo(false);
    EXPECT_EQ(w.windowTitle(), plain);
}

// Qt's own texts switch with the window's language: the standard buttons of
// message boxes and the labels of the file dialogs.
TEST(Languages, QtsOwnTextsFollowTheLanguageBothWays) {
    // Each language is set twice, alternating, so a switch back must work as well as the first
    // switch.
    CoreSession session;
    TFMain w{session};
    struct Expected {
        Language language;
        const char* cancel;
        const char* lookIn;
    };
    for (const Expected& e : {Expected{Language::English, "Cancel", "Look in:"},
                              Expected{Language::Polish, "Anuluj", "Szukaj w:"},
                              Expected{Language::English, "Cancel", "Look in:"},
                              Expected{Language::Polish, "Anuluj", "Szukaj w:"}}) {
        w.SetLanguage(e.language);
        // Standard buttons take their texts when the box is built; '&' is removed to drop the
        // shortcut mark.
        QMessageBox box(QMessageBox::Warning, "x", "y", QMessageBox::Ok | QMessageBox::Cancel, &w);
        box.show();
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove('&'), e.cancel);
        QFileDialog dialog(&w);
        // The non-native dialog is the one with Qt's own widgets, where "lookInLabel" can be
        // found.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* lookIn = dialog.findChild<QLabel*>("lookInLabel");
        ASSERT_NE(lookIn, nullptr);
        EXPECT_EQ(lookIn->text().remove('&'), e.lookIn);
    }
}

// ---- Window handlers --------------------------------------------------------

TEST(Window, HideWithoutATrayMinimisesAndRestores) {
    // Applies only without a tray, where hiding must minimise instead.
    if (QSystemTrayIcon::isSystemTrayAvailable()) GTEST_SKIP() << "a system tray is present";
    CoreSession session;
    TFMain w{session};
    w.show();
    Control<QTabWidget>(w, "PageControl1")->setCurrentWidget(Control<QWidget>(w, "TabSheet2"));
    QTest::mouseClick(Control<QPushButton>(w, "BtnMinimize"), Qt::LeftButton);
    EXPECT_TRUE(w.isMinimized());
    // Minimised but visible, so the window stays in the task bar and no tray icon is shown.
    EXPECT_TRUE(w.isVisible()); // still reachable from the task bar
    EXPECT_FALSE(Control<QSystemTrayIcon>(w, "TrayIcon1")->isVisible());
    w.showNormal();
    EXPECT_FALSE(w.isMinimized());
    EXPECT_EQ(Control<QTabWidget>(w, "PageControl1")->currentWidget(),
              Control<QWidget>(w, "TabSheet2"));
}

// Hidden, then double-clicked in the tray: the window shows on the same page, the tray icon is
// hidden, and formShown comes again.
TEST(Window, TrayDoubleClickShowsTheWindowAgain) {
    CoreSession session;
    TFMain w{session};
    QSignalSpy shown(&w, &TFMain::formShown);
    w.show();
    EXPECT_EQ(shown.count(), 1);
    Control<QTabWidget>(w, "PageControl1")->setCurrentWidget(Control<QWidget>(w, "TabSheet3"));
    w.hide();
    w.TrayIcon1DblClick();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(Control<QSystemTrayIcon>(w, "TrayIcon1")->isVisible());
    EXPECT_EQ(Control<QTabWidget>(w, "PageControl1")->currentWidget(),
              Control<QWidget>(w, "TabSheet3"));
    EXPECT_EQ(shown.count(), 2); // showing again repeats the start-up part that runs on show
}

// Closing the window announces the shutdown once.
TEST(Window, ClosingAnnouncesTheShutDown) {
    CoreSession session;
    TFMain w{session};
    w.show();
    QSignalSpy closing(&w, &TFMain::formClosing);
    w.close();
    EXPECT_EQ(closing.count(), 1);
}

// The converter list is on the configuration page, shown first so the focus event reaches a
// visible box.
TEST(Window, ConverterListFocusAsksForARefill) {
    CoreSession session;
    TFMain w{session};
    w.show();
    Control<QTabWidget>(w, "PageControl1")->setCurrentWidget(Control<QWidget>(w, "TabSheet3"));
    QSignalSpy refill(&Part<TSettingsPage>(w), &TSettingsPage::converterListFocused);
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(Control<QComboBox>(w, "ComboB_FTConnectionType"), &in);
    EXPECT_EQ(refill.count(), 1);
}

// These buttons only announce a request; the windows are opened elsewhere.
TEST(Window, ButtonsThatOpenOtherWindowsSaySo) {
    CoreSession session;
    TFMain w{session};
    QSignalSpy preview(&w, &TFMain::transmissionPreviewRequested);
    QSignalSpy visualisation(&w, &TFMain::visualisationRequested);
    QSignalSpy connect(&Part<TConnectionBar>(w), &TConnectionBar::connectRequested);
    QTest::mouseClick(Control<QPushButton>(w, "Btn_TransmissionPreview"), Qt::LeftButton);
    QTest::mouseClick(Control<QToolButton>(w, "Btn_DataVisualisation"), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(w, "BtnConnect"), Qt::LeftButton);
    EXPECT_EQ(preview.count(), 1);
    EXPECT_EQ(visualisation.count(), 1);
    EXPECT_EQ(connect.count(), 1);
}

// Receives URLs passed to QDesktopServices for the "file" scheme, so no viewer is started.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Must stay a slot named "open", the name given to setUrlHandler.
    void open(const QUrl& url) { opened << url; }
};

// Runs each help test in a fresh temporary folder made current, and catches opened files. TearDown
// restores the folder and the handler.
class Help : public ::testing::Test {
protected:
    void SetUp() override {
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(work.path()));
    }
    void TearDown() override {
        QDir::setCurrent(previous);
        QDesktopServices::unsetUrlHandler("file");
    }
    // Creates an empty file at `path`, which is enough for the help lookup.
    static void Touch(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    UrlCatcher catcher;
    QTemporaryDir work;
    QString previous;
};

// A telmaro.chm in the current folder is opened through the desktop services.
TEST_F(Help, OpensTheFileOfTheCurrentFolder) {
    Touch(work.filePath("telmaro.chm"));
    CoreSession session;
    TFMain w{session};
    QTest::mouseClick(Control<QToolButton>(w, "BitBtn1"), Qt::LeftButton);
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.at(0), QUrl::fromLocalFile(work.filePath("telmaro.chm")));
}

// With no chm in the current folder, the one beside the program is used.
TEST_F(Help, FallsBackToTheProgramFolder) {
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("telmaro.chm");
    Touch(beside);
    CoreSession session;
    TFMain w{session};
    QTest::mouseClick(Control<QToolButton>(w, "BitBtn1"), Qt::LeftButton);
    // The file beside the program is removed before the checks, so a failing assertion does not
    // leave it behind.
    QFile::remove(beside);
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.at(0), QUrl::fromLocalFile(beside));
}

// An installed copy: the program in <work>/bin, the manual under <work>/share.
class HelpManual : public Help {
protected:
    // Laid out as installed: the program folder is <work>/bin. Opened files go to `opened` instead
    // of the desktop services.
    void SetUp() override {
        Help::SetUp();
        ASSERT_TRUE(QDir(work.path()).mkpath("bin"));
        w.ProgramDir = work.filePath("bin");
        w.OpenHelpFile = [this](const QString& path) { opened << path; };
    }
    // Creates the page and its folders under the work folder, and returns the cleaned path that
    // the window is expected to open.
    QString Page(const QString& relative) {
        const QString path = work.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        Touch(path);
        return QDir::cleanPath(path);
    }
    // Declared before `w`, so the session is built first and destroyed after the window that
    // refers to it.
    CoreSession session;
    TFMain w{session};
    QStringList opened;
};

// The manual folder follows the active language: en first, then pl. Nothing goes through the
// desktop services.
TEST_F(HelpManual, OpensTheManualInTheActiveLanguage) {
    const QString pl = Page("share/telmaro/manual/pl/index.html");
    const QString en = Page("share/telmaro/manual/en/index.html");
    w.SetLanguage(Language::English);
    QTest::mouseClick(Control<QToolButton>(w, "BitBtn1"), Qt::LeftButton);
    w.SetLanguage(Language::Polish);
    QTest::mouseClick(Control<QToolButton>(w, "BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList({en, pl}));
    EXPECT_TRUE(catcher.opened.isEmpty());
}

// A chm in the current folder comes before the installed manual.
TEST_F(HelpManual, ChmInTheCurrentFolderStillWins) {
    Page("share/telmaro/manual/pl/index.html");
    Touch(work.filePath("telmaro.chm"));
    QTest::mouseClick(Control<QToolButton>(w, "BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList({QDir::cleanPath(work.filePath("telmaro.chm"))}));
}

// With no chm and no manual, a single warning names both folders it searched for the active
// language: share/telmaro/manual/en and bin/manual/en.
TEST_F(HelpManual, NothingFoundTellsTheUserWhereItLooked) {
    w.SetLanguage(Language::English);
    MessageBoxRecorder boxes;
    QTest::mouseClick(Control<QToolButton>(w, "BitBtn1"), Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const ShownMessageBox& box = boxes.Boxes().front();
    EXPECT_EQ(box.Caption, "Warning");
    EXPECT_EQ(box.Icon, QMessageBox::Warning);
    EXPECT_TRUE(box.Text.startsWith("The user manual was not found.")) << box.Text.toStdString();
    EXPECT_TRUE(box.Text.contains(QDir::cleanPath(work.filePath("share/telmaro/manual/en"))))
        << box.Text.toStdString();
    EXPECT_TRUE(box.Text.contains(QDir::cleanPath(work.filePath("bin/manual/en"))))
        << box.Text.toStdString();
}

} // namespace

#include "test_main_window.moc"
