// SPDX-License-Identifier: GPL-3.0-or-later
// The visualisation window: lock, widgets following the registers by name,
// dragging, the commands, the background and the default project.
#include "registers/register_definition.h"
#include "support/message_box_recorder.h"
#include "support/modal_answer.h"
#include "support/qt_printers.h"
#include "visualisation/ui/colour_box.h"
#include "visualisation/ui/display_bargraph.h"
#include "visualisation/ui/display_gauge.h"
#include "visualisation/ui/display_kinds.h"
#include "visualisation/ui/display_text.h"
#include "visualisation/ui/display_val.h"
#include "visualisation/ui/edit_display_bargraph.h"
#include "visualisation/ui/edit_display_gauge.h"
#include "visualisation/ui/edit_display_text.h"
#include "visualisation/ui/edit_display_val.h"
#include "visualisation/ui/visualisation_window.h"
#include "widgets/dimmed.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Creates any missing parent folders first, so a project or a file meant to be corrupt can be
// written into a folder that does not exist yet. ASSERT_TRUE ends only this helper when the open
// fails, not the calling test.
void WriteText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Returns an empty array when the file cannot be opened. Tests compare the result with what they
// wrote, so a missing file shows up as a mismatch.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Formats a rectangle as "x,y wxh" for failure messages. For example, QRect(10, 20, 300, 200)
// gives "10,20 300x200".
std::string Describe(const QRect& r) {
    return QString("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

// Whether `w` lies whole within the screen's available area.
bool OnScreen(const QWidget* w) {
    // Maps the widget's top-left corner to global coordinates and checks the whole widget
    // rectangle against the available area. A widget cut off by the screen edge therefore counts
    // as off screen.
    const QRect area = w->screen()->availableGeometry();
    return area.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
}

// Only direct children of Image1 are searched. The parts that a display widget builds inside
// itself are not counted, so the list holds exactly the display widgets the window placed on the
// picture.
template <class W> QList<W*> WidgetsOf(const TFVisualisation& w) {
    return w.Image1->findChildren<W*>(QString(), Qt::FindDirectChildrenOnly);
}

// Fixture shared by every test here. Each test gets its own temporary folder, a register table the
// test fills in directly, and a window made by Start or built by hand.
class VisualisationWindowTest : public ::testing::Test {
protected:
    // Removed together with everything the tests wrote into it, including the default project and
    // any picture copied beside it.
    QTemporaryDir dir;
    RegisterTable table;
    std::unique_ptr<TFVisualisation> window;

    // The window reads its project from this path at construction and writes it there when it
    // closes.
    QString DefaultProject() const { return dir.filePath("Visualisation/default.tvp"); }

    // Writes the given project only when it is not empty. An empty argument leaves whatever is at
    // the default path alone, so a test can delete the file first or write a corrupt one
    // beforehand.
    void Start(const QByteArray& defaultProject = {}) {
        if (!defaultProject.isEmpty()) WriteText(DefaultProject(), defaultProject);
        window = std::make_unique<TFVisualisation>(table, DefaultProject());
    }

    // Unlike Reg below, this leaves table.Count untouched, so callers set Count themselves.
    // WidgetKeepsItsLastDisplayWhenItsRegisterGoes relies on that to fill a slot that lies beyond
    // Count.
    void SetRegister(int slot, const std::string& name, float value, const std::string& text,
                     const std::string& unit = "", uint32_t timeouts = 0) {
        RegisterDefinition& r = table.Registers[size_t(slot)];
        r.Name = name;
        r.Value = value;
        r.ValueText = text;
        r.Unit = unit;
        r.TimeoutCount = timeouts;
        r.LastGoodUs = 1; // read by the poll cycle
    }

    // The lock button toggles, so it is clicked only while the window is locked. The assertion
    // stops a test that would otherwise go on as if it were editing.
    void Unlock() {
        if (!window->EditUnlocked) QTest::mouseClick(window->SpeedBtn_BlockEdit, Qt::LeftButton);
        ASSERT_TRUE(window->EditUnlocked);
    }

    // A mouse event at `local` in `w` with the left button as given.
    static void Mouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButtons held,
                      Qt::MouseButton button = Qt::NoButton) {
        // The event goes straight to `w` through sendEvent, with no real cursor involved. This
        // keeps the tests independent of where the pointer is and of the window manager.
        QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Press at (5, 5) in `w`, move by `by`, release.
    static void Drag(QWidget* w, QPoint by) {
        // The press is at (5, 5), inside even the smallest widget. The drag is split into two half
        // moves, so the widget must follow the cursor step by step and not only jump at release.
        // With an even offset such as (40, 26) the two halves add back to exactly the offset. An
        // odd component would be rounded when halved.
        const QPoint grab(5, 5);
        Mouse(w, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
        Mouse(w, QEvent::MouseMove, grab + by / 2, Qt::LeftButton);
        // Once moved, the cursor is elsewhere in the widget's own coordinates.
        Mouse(w, QEvent::MouseMove, w->mapFromGlobal(w->mapToGlobal(grab) + by / 2),
              Qt::LeftButton);
        // The widget has already moved, so the original grab point is mapped afresh. The release
        // lands where the cursor is now, still at (5, 5) within the moved widget.
        Mouse(w, QEvent::MouseButtonRelease, w->mapFromGlobal(w->mapToGlobal(grab)), Qt::NoButton,
              Qt::LeftButton);
    }
};

// One widget of each kind, side by side. The value widget is bound to Temp and the text carries
// non-ASCII letters, so saving and loading have to keep the encoding.
const QByteArray OneOfEach = "[Components]\nDispVAL_Count=1\nDispTEXT_Count=1\n"
                             "DispBAR_Count=1\nDispGAUGE_Count=1\n"
                             "[dispVAL0]\nposLeft=20\nposTop=30\nregisterName=Temp\n"
                             "[dispTEXT0]\nposLeft=100\nposTop=30\ntext=Kocioł\n"
                             "[dispBAR0]\nposLeft=200\nposTop=30\nMax=100\n"
                             "[dispGAUGE0]\nposLeft=300\nposTop=30\n";

// ---- Start -------------------------------------------------------------------------

TEST_F(VisualisationWindowTest, StartsLockedWithItsControls) {
    // No project is given, so the window starts from its built-in defaults.
    Start();
    TFVisualisation& w = *window;
    // Construction does not show the window; the tests that need it on screen call show()
    // themselves.
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.EditUnlocked);
    EXPECT_FALSE(w.SpeedBtn_BlockEdit->isChecked());
    EXPECT_EQ(w.windowTitle(), "TELMARO - Wizualizacja ");
    EXPECT_FALSE(w.Label_CursorPos->isVisibleTo(&w));
    EXPECT_EQ(w.Label_CursorPos->text(), "Kursor: (0,0)");
    EXPECT_EQ(w.Edit_ComStatus->text(), "Brak połączenia");
    EXPECT_FALSE(w.Edit_ComStatus->isEnabled());
    EXPECT_EQ(w.Edit_ComStatus->width(), 140);
    EXPECT_EQ(w.PanelStatus->height(), 32);
    EXPECT_EQ(w.SpeedBtn_BlockEdit->size(), QSize(32, 28));
    EXPECT_EQ(w.Timer1->interval(), 50);
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.HeightAllowance, 82);
    // The placeholder picture's size. The tests below expect it to stay when a project's picture
    // fails to load.
    EXPECT_EQ(w.Image1->Picture().size(), QSize(799, 479));
    EXPECT_EQ(w.Image1->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(w.OuterSize(), QSize(1024, 768)) << "the missing default project's size";
    EXPECT_EQ(w.BackgroundPath, dir.filePath("Visualisation/default.bmp"));
    EXPECT_FALSE(w.ChangedSinceSave());

    // Separators are recorded as "-", so the expected list also checks where the separators sit.
    // While locked, every real command must be disabled.
    QStringList popup;
    for (QAction* a : w.PopupMenu1->actions()) {
        popup << (a->isSeparator() ? "-" : a->text());
        EXPECT_FALSE(a->isEnabled() && !a->isSeparator()) << a->text().toStdString();
    }
    EXPECT_EQ(popup, QStringList({"Dodaj wyświetlacz", "Dodaj tekst", "Dodaj bargraph",
                                  "Dodaj wskaźnik liniowy/kołowy", "-", "Edytuj", "Usuń", "-",
                                  "Ustaw tło"}));
    QStringList menu;
    // Each top-level entry is followed by its submenu items indented by two blanks, so one list
    // checks both the menu structure and the order of the entries.
    for (QAction* top : w.MainMenu1->actions()) {
        menu << top->text();
        for (QAction* a : top->menu()->actions())
            menu << "  " + a->text();
    }
    EXPECT_EQ(menu, QStringList({"Projekt", "  Nowy projekt", "  Otwórz projekt", "  Zapisz jako",
                                 "Wizualizacja", "  Ustaw tło", "  Usuń tło", "Pomoc",
                                 "  Wersja: 1.02"}));
    for (QAction* a : {w.Action_NewProject, w.Action_OpenProject, w.Action1_SaveProjectAs,
                       w.Action_AddBackground, w.Action_DeleteBackground})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    // The version entry stays usable while locked, unlike the project and background commands
    // above.
    EXPECT_TRUE(w.Action_Version->isEnabled());
}

TEST_F(VisualisationWindowTest, LockButtonSwitchesEditMode) {
    Start();
    TFVisualisation& w = *window;
    // The locked icon is captured so the test can check that the icon changes when unlocked and
    // returns when locked again.
    const QImage lockedGlyph = w.SpeedBtn_BlockEdit->icon().pixmap(24, 24).toImage();
    QTest::mouseClick(w.SpeedBtn_BlockEdit, Qt::LeftButton);
    EXPECT_TRUE(w.EditUnlocked);
    EXPECT_EQ(w.windowTitle(), "TELMARO - Wizualizacja  (edycja odblokowana)");
    EXPECT_TRUE(w.Label_CursorPos->isVisibleTo(&w));
    EXPECT_NE(w.SpeedBtn_BlockEdit->icon().pixmap(24, 24).toImage(), lockedGlyph);
    // Unlocking enables the popup's add, edit and delete commands as well as the menu commands
    // disabled above.
    for (QAction* a : {w.Action_AddDispVal, w.Action_EditDisp, w.Action_DeleteDisp,
                       w.Action_NewProject, w.Action_OpenProject, w.Action1_SaveProjectAs,
                       w.Action_AddBackground, w.Action_DeleteBackground})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    // Unlocked, the window can be resized; locked again, its minimum and maximum sizes match, so
    // its size is fixed.
    EXPECT_EQ(w.maximumWidth(), QWIDGETSIZE_MAX) << "sizeable";

    QTest::mouseClick(w.SpeedBtn_BlockEdit, Qt::LeftButton);
    EXPECT_FALSE(w.EditUnlocked);
    EXPECT_EQ(w.windowTitle(), "TELMARO - Wizualizacja ");
    EXPECT_EQ(w.SpeedBtn_BlockEdit->icon().pixmap(24, 24).toImage(), lockedGlyph);
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "a fixed border";
}

// ---- Following the registers -------------------------------------------------------------

struct UpdateCase {
    // Used as the failure message, so a failing case names itself.
    const char* what;
    const char* widget;  // "val", "bar", "gauge", "text"
    // The lines placed under the widget's section heading in the generated project.
    const char* section; // the widget's keys
    // Fills the register table after the window is made, so the table starts empty for each case.
    std::function<void(RegisterTable&)> registers;
    // What Shown must return after one update. The form depends on the widget kind: a bar gives
    // its position, a gauge its progress and text joined by a blank.
    const char* shown; // val/text: text; bar: position; gauge: progress and text
};

// Each project below holds one widget, so the first kind found is the one under test. The kinds
// are tried as value, text, bar, then gauge, and the gauge is assumed when none of the others is
// present.
std::string Shown(const TFVisualisation& w) {
    if (auto v = WidgetsOf<TDisplayVAL>(w); !v.empty()) return v[0]->DisplayText().toStdString();
    if (auto t = WidgetsOf<TDisplayTEXT>(w); !t.empty()) return t[0]->Caption().toStdString();
    if (auto b = WidgetsOf<TDisplayBARGRAPH>(w); !b.empty())
        return std::to_string(b[0]->Position());
    auto g = WidgetsOf<TDisplayGAUGE>(w);
    return std::to_string(g.at(0)->Progress()) + " " + g[0]->Text().toStdString();
}

// Also raises Count to slot + 1 when needed. For example, filling slot 5 in an empty table makes
// Count 6, so the filled slot is inside the range the window searches by name.
void Reg(RegisterTable& t, int slot, const char* name, float value, const char* text,
         const char* unit = "", uint32_t timeouts = 0) {
    RegisterDefinition& r = t.Registers[size_t(slot)];
    r.Name = name;
    r.Value = value;
    r.ValueText = text;
    r.Unit = unit;
    r.TimeoutCount = timeouts;
    r.LastGoodUs = 1; // read by the poll cycle
    t.Count = std::max(t.Count, slot + 1);
}

class Update : public VisualisationWindowTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(Update, ShowsTheRegisterFoundByName) {
    const UpdateCase& c = GetParam();
    // Maps the case's widget name to the key prefix used in the project. Any name other than val,
    // bar or gauge counts as a text.
    const char* kind = std::string(c.widget) == "val"     ? "VAL"
                       : std::string(c.widget) == "bar"   ? "BAR"
                       : std::string(c.widget) == "gauge" ? "GAUGE"
                                                          : "TEXT";
    // For a bar the project becomes "[Components]\nDispBAR_Count=1\n[dispBAR0]\n" followed by the
    // case's section lines.
    Start(QByteArray("[Components]\nDisp") + kind + "_Count=1\n[disp" + kind + "0]\n" + c.section);
    c.registers(table);
    // Called directly instead of waiting for Timer1, so the result reflects exactly one pass over
    // the registers.
    window->UpdateWidgets();
    EXPECT_EQ(Shown(*window), c.shown) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Update,
    ::testing::Values(
        UpdateCase{"value and unit", "val", "registerName=Temp",
                   [](RegisterTable& t) { Reg(t, 0, "Temp", 12.5f, "12.5", "bar"); }, "12.5bar"},
        UpdateCase{"stored names are padded with blanks", "val", "registerName=Temp",
                   [](RegisterTable& t) { Reg(t, 0, "Temp      ", 12.5f, "12.5", " bar"); },
                   "12.5 bar"},
        UpdateCase{"case counts", "val", "registerName=temp",
                   [](RegisterTable& t) { Reg(t, 0, "Temp", 12.5f, "12.5", "bar"); }, "0"},
        UpdateCase{"fifth miss", "val", "registerName=Temp",
                   [](RegisterTable& t) { Reg(t, 0, "Temp", 12.5f, "12.5", "bar", 5); }, "timeout"},
        UpdateCase{"a slot marked not polled shows no value", "val", "registerName=Temp",
                   [](RegisterTable& t) {
                       Reg(t, 0, "Temp", 12.5f, "12.5", "bar");
                       t.Registers[0].NotPolled = true;
                   },
                   "timeout"},
        UpdateCase{"first equal slot for a value", "val", "registerName=Pump",
                   [](RegisterTable& t) {
                       // A value widget takes the lowest slot with the name, here slot 2 with
                       // "1.0", not slot 5.
                       Reg(t, 2, "Pump", 1, "1.0");
                       Reg(t, 5, "Pump", 2, "2.0");
                   },
                   "1.0"},
        UpdateCase{"slots from Count on are not matched", "val", "registerName=Gone",
                   [](RegisterTable& t) {
                       // Slot 3 holds the name, but Count is cut back to 3, so only slots 0 to 2
                       // are searched.
                       Reg(t, 3, "Gone", 7, "7.0");
                       t.Count = 3;
                   },
                   "0"},
        UpdateCase{"slot 16 and later are never followed", "val", "registerName=Far",
                   [](RegisterTable& t) { Reg(t, 16, "Far", 7, "7.0"); }, "0"},
        UpdateCase{"first equal slot for a bar", "bar", "Max=100\norientation=0\nregisterName=Pump",
                   [](RegisterTable& t) {
                       // A bar, like a value widget, takes the lowest equal slot: 10 from slot 2.
                       Reg(t, 2, "Pump", 10, "");
                       Reg(t, 5, "Pump", 20, "");
                   },
                   "10"},
        UpdateCase{"horizontal bar, truncated", "bar", "Max=100\norientation=0\nregisterName=L",
                   [](RegisterTable& t) { Reg(t, 0, "L", 99.9f, ""); }, "99"},
        UpdateCase{"vertical bar counts from the top", "bar",
                   "Max=100\norientation=1\nregisterName=L",
                   [](RegisterTable& t) { Reg(t, 0, "L", 99.9f, ""); }, "1"},
        UpdateCase{"vertical bar at zero", "bar", "Max=100\norientation=1\nregisterName=L",
                   [](RegisterTable& t) { Reg(t, 0, "L", 0, ""); }, "100"},
        UpdateCase{"truncation toward zero", "bar", "Max=100\norientation=0\nregisterName=L",
                   [](RegisterTable& t) { Reg(t, 0, "L", -3.7f, ""); }, "-3"},
        UpdateCase{"at the maximum the bar stays", "bar", "Max=100\norientation=0\nregisterName=L",
                   [](RegisterTable& t) { Reg(t, 0, "L", 100, ""); }, "0"},
        UpdateCase{"a timed-out bar freezes", "bar", "Max=100\norientation=0\nregisterName=L",
                   [](RegisterTable& t) { Reg(t, 0, "L", 50, "", "", 5); }, "0"},
        UpdateCase{"last equal slot for a gauge", "gauge", "registerName=Pump",
                   [](RegisterTable& t) {
                       // A gauge, unlike the value widget and the bar, takes the last equal slot:
                       // 50 from slot 5. Over the range 0 to 200 implied by the next cases, 50 is
                       // 25%.
                       Reg(t, 2, "Pump", 10, "");
                       Reg(t, 5, "Pump", 50, "");
                   },
                   "50 25%"},
        UpdateCase{"a timed-out later slot leaves the earlier one", "gauge", "registerName=Pump",
                   [](RegisterTable& t) {
                       // Slot 5 has timed out, so the gauge falls back to slot 2: 10 of 200 is 5%.
                       Reg(t, 2, "Pump", 10, "");
                       Reg(t, 5, "Pump", 50, "", "", 7);
                   },
                   "10 5%"},
        UpdateCase{"gauge held within its range", "gauge", "registerName=G",
                   [](RegisterTable& t) { Reg(t, 0, "G", 300, ""); }, "200 100%"},
        UpdateCase{"gauge without percentages", "gauge", "DisplayPercents=0\nregisterName=G",
                   [](RegisterTable& t) { Reg(t, 0, "G", -3.7f, ""); }, "0 0"},
        UpdateCase{"gauge with its own range", "gauge", "Min=-50\nMax=50\nregisterName=G",
                   [](RegisterTable& t) { Reg(t, 0, "G", -3.7f, ""); }, "-3 47%"},
        UpdateCase{"a text never shows a register", "text", "text=Kocioł\nregisterName=T",
                   [](RegisterTable& t) { Reg(t, 0, "T", 1, "1.0"); }, "Kocioł"}));

// ---- Values that are missing or old ----------------------------------------------------

// A bar and a needle gauge bound to G.
const QByteArray BarAndGaugeOfG =
    "[Components]\nDispBAR_Count=1\nDispGAUGE_Count=1\n"
    "[dispBAR0]\nposLeft=10\nposTop=10\nMax=100\norientation=1\nregisterName=G\n"
    "[dispGAUGE0]\nposLeft=60\nposTop=10\nStyle=4\n"
    "registerName=G\n";

// Pixels of `w` in the bar's green fill.
int GreenPixels(QWidget* w) {
    // grab() paints the widget as it would appear on screen. Counting fill-coloured pixels tells a
    // drawn bar from an empty one without reading the widget's internals.
    const QImage image = w->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The thresholds accept a strong green with little red or blue, so the frame and the
            // background are not counted.
            if (c.green() > 140 && c.red() < 90 && c.blue() < 90) ++count;
        }
    return count;
}

struct NoValueCase {
    // Also serves as the instance name, through the name generator passed to
    // INSTANTIATE_TEST_SUITE_P.
    const char* name;
    std::function<void(RegisterTable&)> registers;
};

class NoValueSinceBound : public VisualisationWindowTest,
                          public ::testing::WithParamInterface<NoValueCase> {};

TEST_P(NoValueSinceBound, BarAndGaugeShowTheyHaveNoneUntilAValidValueComes) {
    // The bar is vertical with Max 100. The gauge is a needle gauge. Both are bound to G.
    Start(BarAndGaugeOfG);
    auto* bar = WidgetsOf<TDisplayBARGRAPH>(*window).at(0);
    auto* gauge = WidgetsOf<TDisplayGAUGE>(*window).at(0);
    GetParam().registers(table);
    window->UpdateWidgets();
    EXPECT_FALSE(bar->HasValue());
    // Position 0 on a vertical bar would otherwise paint as completely full, so a bar without a
    // value must draw no green at all.
    EXPECT_EQ(GreenPixels(bar), 0) << "not the full bar of its position 0";
    EXPECT_FALSE(gauge->HasValue());
    EXPECT_EQ(gauge->Text(), "---") << "not the 50% of its construction";

    // A valid value for G arrives. Vertically, 100 − 50 = 50, and the gauge shows 50 of 200 as
    // 25%.
    Reg(table, 0, "G", 50, "50.0");
    window->UpdateWidgets();
    EXPECT_TRUE(bar->HasValue());
    EXPECT_GT(GreenPixels(bar), 0);
    EXPECT_EQ(bar->Position(), 50) << "a vertical bar counts from its top";
    EXPECT_EQ(gauge->Text(), "25%");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoValueSinceBound,
    ::testing::Values(NoValueCase{"NameNotInTheList",
                                  [](RegisterTable& t) { Reg(t, 0, "H", 50, "50.0"); }},
                      NoValueCase{"NotANumber",
                                  [](RegisterTable& t) {
                                      // A NaN value counts as no value, even though the name
                                      // matches.
                                      Reg(t, 0, "G", std::numeric_limits<float>::quiet_NaN(),
                                          "NaN");
                                  }},
                      NoValueCase{"SlaveNeverAnswered",
                                  [](RegisterTable& t) {
                                      // Timeouts with LastGoodUs at 0 mean no good reading ever
                                      // arrived, so the widgets must show nothing.
                                      Reg(t, 0, "G", 0, "", "", 3);
                                      t.Registers[0].LastGoodUs = 0;
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VisualisationWindowTest, AValueOnceShownStaysUntilTheWidgetIsBoundToAnotherRegister) {
    Start(BarAndGaugeOfG);
    auto* gauge = WidgetsOf<TDisplayGAUGE>(*window).at(0);
    Reg(table, 0, "G", 50, "50.0");
    window->UpdateWidgets();
    ASSERT_EQ(gauge->Text(), "25%");
    // A NaN arriving after a good value does not clear the display.
    table.Registers[0].Value = std::numeric_limits<float>::quiet_NaN();
    window->UpdateWidgets();
    EXPECT_EQ(gauge->Text(), "25%") << "it keeps its last value, as before";
    // Rebinding the widget is what resets it to showing no value, as the editor does when it binds
    // a widget.
    gauge->RegisterName = "H"; // as the editor binds it
    window->UpdateWidgets();
    EXPECT_EQ(gauge->Text(), "---");
}

TEST_F(VisualisationWindowTest, WidgetsOfAStaleValueAreDimmedTheirTextsKept) {
    Start(OneOfEach);
    // Every value, bar, gauge and text widget is bound to G, so the text is also tested against a
    // register it never shows.
    for (auto* val : WidgetsOf<TDisplayVAL>(*window))
        val->RegisterName = "G";
    WidgetsOf<TDisplayBARGRAPH>(*window).at(0)->RegisterName = "G";
    WidgetsOf<TDisplayGAUGE>(*window).at(0)->RegisterName = "G";
    WidgetsOf<TDisplayTEXT>(*window).at(0)->RegisterName = "G";
    Reg(table, 0, "G", 50, "50.0", " bar");
    // Returns the dimmed state in the order value, bar, gauge, text, so each comparison below
    // lists all four kinds.
    const auto dimmed = [this] {
        std::vector<bool> d;
        d.push_back(IsDimmed(WidgetsOf<TDisplayVAL>(*window).at(0)));
        d.push_back(IsDimmed(WidgetsOf<TDisplayBARGRAPH>(*window).at(0)));
        d.push_back(IsDimmed(WidgetsOf<TDisplayGAUGE>(*window).at(0)));
        d.push_back(IsDimmed(WidgetsOf<TDisplayTEXT>(*window).at(0)));
        return d;
    };
    window->UpdateWidgets();
    EXPECT_EQ(dimmed(), (std::vector<bool>{false, false, false, false}));
    // A stale register dims the value, the bar and the gauge, but never the text. The shown texts
    // stay as they were.
    table.Registers[0].Stale = true;
    window->UpdateWidgets();
    EXPECT_EQ(dimmed(), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(WidgetsOf<TDisplayVAL>(*window).at(0)->DisplayText(), "50.0 bar");
    EXPECT_EQ(WidgetsOf<TDisplayGAUGE>(*window).at(0)->Text(), "25%");
    table.Registers[0].Stale = false;
    window->UpdateWidgets();
    EXPECT_EQ(dimmed(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(VisualisationWindowTest, WidgetKeepsItsLastDisplayWhenItsRegisterGoes) {
    Start(OneOfEach);
    SetRegister(0, "Temp", 21.5f, "21.5", "°C");
    // SetRegister leaves Count alone, so Count is set here to let Temp be found.
    table.Count = 1;
    window->UpdateWidgets();
    // With Count at 0 no slot is searched, so the new 99 in slot 0 must not reach the widget.
    table.Count = 0; // the last register deleted; its slot still holds the name
    SetRegister(0, "Temp", 99, "99.0", "°C");
    window->UpdateWidgets();
    EXPECT_EQ(WidgetsOf<TDisplayVAL>(*window)[0]->DisplayText(), "21.5°C");
}

TEST_F(VisualisationWindowTest, TimerUpdatesWhileHidden) {
    // Timer1 runs from construction, so the widgets follow the registers with the window hidden
    // and UpdateWidgets never called directly.
    Start(OneOfEach);
    SetRegister(0, "Temp", 21.5f, "21.5", "°C");
    table.Count = 1;
    ASSERT_FALSE(window->isVisible());
    TDisplayVAL* value = WidgetsOf<TDisplayVAL>(*window)[0];
    // The timer fires every 50 ms; a second is ample time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return value->DisplayText() == "21.5°C"; }, 1000));
    // Shown, it shows what it got while hidden.
    window->show();
    EXPECT_EQ(value->text(), "21.5°C");
}

// ---- Mouse -------------------------------------------------------------------------

TEST_F(VisualisationWindowTest, LockedWindowIgnoresDragsAndDoubleClicks) {
    Start(OneOfEach);
    window->show();
    ASSERT_FALSE(window->EditUnlocked);
    // Each widget kind is dragged and double-clicked in turn. Locked, none of them may move or
    // open a dialog.
    for (QWidget* w : std::vector<QWidget*>{
             WidgetsOf<TDisplayVAL>(*window)[0], WidgetsOf<TDisplayTEXT>(*window)[0],
             WidgetsOf<TDisplayBARGRAPH>(*window)[0], WidgetsOf<TDisplayGAUGE>(*window)[0]}) {
        const QPoint before = w->pos();
        Drag(w, QPoint(40, 25));
        EXPECT_EQ(w->pos(), before) << w->metaObject()->className();
        Mouse(w, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // Nothing changed, so closing has nothing new to save.
    EXPECT_FALSE(window->ChangedSinceSave());
}

TEST_F(VisualisationWindowTest, UnlockedDragMovesAWidgetWhereItIsReleased) {
    Start(OneOfEach);
    window->show();
    Unlock();
    for (QWidget* w : std::vector<QWidget*>{
             WidgetsOf<TDisplayVAL>(*window)[0], WidgetsOf<TDisplayTEXT>(*window)[0],
             WidgetsOf<TDisplayBARGRAPH>(*window)[0], WidgetsOf<TDisplayGAUGE>(*window)[0]}) {
        const QPoint before = w->pos();
        // The offset is even in both directions, so the two half steps of Drag add up to exactly
        // (40, 26).
        Drag(w, QPoint(40, 26));
        EXPECT_EQ(w->pos(), before + QPoint(40, 26)) << w->metaObject()->className();
        // A move with the button up afterwards changes nothing.
        Mouse(w, QEvent::MouseMove, {30, 3}, Qt::NoButton);
        EXPECT_EQ(w->pos(), before + QPoint(40, 26)) << w->metaObject()->className();
    }
    // A moved widget marks the project as changed, so closing saves it.
    EXPECT_TRUE(window->ChangedSinceSave());
}

TEST_F(VisualisationWindowTest, PressOnTheBackgroundIsWhereNewWidgetsGo) {
    Start(OneOfEach);
    window->show();
    // A press on the picture itself records the point where the add commands place new widgets.
    QTest::mousePress(window->Image1, Qt::RightButton, {}, QPoint(120, 80));
    EXPECT_EQ(window->LastClickPos, QPoint(120, 80));
    // A press on a widget is not a press on the background.
    QTest::mousePress(WidgetsOf<TDisplayVAL>(*window)[0], Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_EQ(window->LastClickPos, QPoint(120, 80));
}

TEST_F(VisualisationWindowTest, CursorLabelInClientCoordinates) {
    Start();
    window->show();
    Unlock();
    // The window is moved away from the screen origin so that global and client coordinates
    // differ, and a label showing global coordinates would fail.
    window->move(200, 150);
    // The second point is above and to the left of the picture, so negative coordinates must be
    // shown as they are, not clamped.
    for (const QPoint& inImage : {QPoint(35, 48), QPoint(-20, -7)}) {
        QCursor::setPos(window->Image1->mapToGlobal(inImage));
        // Called directly so the label is updated at once and not at the next timer tick.
        window->Timer1Timer();
        EXPECT_EQ(window->Label_CursorPos->text(),
                  QString("Kursor: (%1,%2)").arg(inImage.x()).arg(inImage.y()));
    }
}

// ---- Popup menu commands --------------------------------------------------------------

TEST_F(VisualisationWindowTest, DeleteActsOnTheWidgetTheMenuWasOpenedOn) {
    Start(OneOfEach);
    window->show();
    Unlock();
    auto* bar = WidgetsOf<TDisplayBARGRAPH>(*window)[0];
    // A context menu event on the bar records the bar as the widget the menu was opened on.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2),
                                bar->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(bar, &menuEvent);
    EXPECT_EQ(window->PopupComponent(), bar);
    // The menu is closed without choosing anything. The delete triggered next must still act on
    // the recorded bar.
    window->PopupMenu1->hide();
    window->Action_DeleteDisp->trigger();
    EXPECT_TRUE(WidgetsOf<TDisplayBARGRAPH>(*window).empty());
    EXPECT_EQ(WidgetsOf<TDisplayVAL>(*window).size(), 1);

    // Opened on the background: nothing to delete.
    window->OpenPopupMenu(nullptr, window->mapToGlobal(QPoint(10, 10)));
    window->PopupMenu1->hide();
    window->Action_DeleteDisp->trigger();
    window->Action_EditDisp->trigger();
    EXPECT_EQ(WidgetsOf<TDisplayVAL>(*window).size() + WidgetsOf<TDisplayTEXT>(*window).size() +
                  WidgetsOf<TDisplayGAUGE>(*window).size(),
              3u);
}

TEST_F(VisualisationWindowTest, NewProjectAsksFirstAndKeepsThePicture) {
    Start(OneOfEach);
    Unlock();
    const QSize size = window->OuterSize();
    const QString background = window->BackgroundPath;
    // The confirmation box is modal and blocks trigger(), so a timer answers it from inside its
    // event loop. If no box is open, the lambda does nothing and the count check below fails
    // instead.
    QTimer::singleShot(20, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            EXPECT_EQ(box->text(), "Rozpocząć nowy projekt?");
            EXPECT_EQ(box->windowTitle(), "Nowy projekt");
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            box->button(QMessageBox::Cancel)->click();
        }
    });
    // Cancelled, so the project is untouched.
    window->Action_NewProject->trigger();
    EXPECT_EQ(WidgetsOf<TDisplayVAL>(*window).size(), 1);

    QTimer::singleShot(20, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
    });
    // Confirmed: every widget is removed, but the picture, the window size, the background path
    // and the unlocked state all remain.
    window->Action_NewProject->trigger();
    EXPECT_TRUE(WidgetsOf<TDisplayVAL>(*window).empty());
    EXPECT_TRUE(WidgetsOf<TDisplayTEXT>(*window).empty());
    EXPECT_TRUE(WidgetsOf<TDisplayBARGRAPH>(*window).empty());
    EXPECT_TRUE(WidgetsOf<TDisplayGAUGE>(*window).empty());
    EXPECT_FALSE(window->Image1->Picture().isNull());
    EXPECT_EQ(window->OuterSize(), size);
    EXPECT_EQ(window->BackgroundPath, background);
    EXPECT_TRUE(window->EditUnlocked);
}

// ---- Background ----------------------------------------------------------------------

QString WritePicture(const QString& path, QSize size) {
    // A solid-coloured picture of the given size, saved in the format chosen by the file
    // extension.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 60, 90));
    QDir().mkpath(QFileInfo(path).absolutePath());
    // EXPECT, not ASSERT, because gtest's ASSERT macros can only be used in functions that return
    // void.
    EXPECT_TRUE(image.save(path));
    return path;
}

TEST_F(VisualisationWindowTest, WindowIsSizedToANewPictureUpTo2048) {
    Start();
    Unlock();
    struct Case {
        QSize picture, window;
    };
    // The window height is the picture height plus HeightAllowance (82), and each side is capped
    // at 2048. 3000×1500 gives 2048×1582, 800×2100 gives 800×2048 (2182 capped), and 640×480 gives
    // 640×562.
    for (const Case& c : {Case{{3000, 1500}, {2048, 1582}}, Case{{800, 2100}, {800, 2048}},
                          Case{{640, 480}, {640, 562}}}) {
        const QString path = WritePicture(
            dir.filePath(QString("p%1x%2.png").arg(c.picture.width()).arg(c.picture.height())),
            c.picture);
        // The file dialog is replaced by a function that returns the path directly.
        window->ChoosePicture = [path](const FileDialogRequest&) { return path; };
        window->Action_AddBackground->trigger();
        EXPECT_EQ(window->OuterSize(), c.window) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(window->Image1->Picture().size(), c.picture);
        EXPECT_EQ(window->BackgroundPath, path);
    }
}

TEST_F(VisualisationWindowTest, PictureThatDoesNotLoadChangesNothing) {
    Start();
    Unlock();
    // A valid picture is loaded first, so the test can check that the failures below leave it in
    // place.
    const QString good = WritePicture(dir.filePath("hall.bmp"), {300, 200});
    window->ChoosePicture = [good](const FileDialogRequest&) { return good; };
    window->Action_AddBackground->trigger();
    const QImage before = window->Image1->Picture().toImage();
    const QSize size = window->OuterSize();

    // One file has a picture extension and one does not. Both hold plain text, and each must raise
    // exactly one box that names the file.
    for (const QByteArray& name : {QByteArray("broken.jpg"), QByteArray("notes.txt")}) {
        const QString bad = dir.filePath(name);
        WriteText(bad, "this is no picture");
        window->ChoosePicture = [bad](const FileDialogRequest&) { return bad; };
        MessageBoxRecorder boxes;
        window->Action_AddBackground->trigger();
        ASSERT_EQ(boxes.Boxes().size(), 1u) << name.constData();
        EXPECT_TRUE(boxes.Boxes()[0].Text.contains(bad)) << boxes.Boxes()[0].Text.toStdString();
        EXPECT_EQ(window->Image1->Picture().toImage(), before);
        EXPECT_EQ(window->OuterSize(), size);
        EXPECT_EQ(window->BackgroundPath, good);
    }

    // Cancelled: nothing either.
    window->ChoosePicture = [](const FileDialogRequest&) { return QString(); };
    window->Action_AddBackground->trigger();
    EXPECT_EQ(window->BackgroundPath, good);
}

TEST_F(VisualisationWindowTest, RemovedBackgroundStillGoesWithTheProject) {
    Start();
    Unlock();
    const QString hall = WritePicture(dir.filePath("pics/hall.png"), {300, 200});
    window->ChoosePicture = [hall](const FileDialogRequest&) { return hall; };
    window->Action_AddBackground->trigger();
    // Removing the background clears the picture but keeps its path, so the project still names
    // it.
    window->Action_DeleteBackground->trigger();
    EXPECT_TRUE(window->Image1->Picture().isNull());
    EXPECT_EQ(window->BackgroundPath, hall);
    window->close();
    // Closing saves the default project and stores the picture beside it as default plus the
    // picture's own extension.
    EXPECT_TRUE(QFileInfo(dir.filePath("Visualisation/default.png")).isFile());

    // The next start shows it again.
    window.reset();
    // The new window finds the saved picture next to its default project and shows it at 300×200.
    Start();
    EXPECT_EQ(window->Image1->Picture().size(), QSize(300, 200));
}

TEST_F(VisualisationWindowTest, ProjectWhosePictureDoesNotLoadStaysInItsMode) {
    // A file named as the default picture that is no image.
    WriteText(dir.filePath("Visualisation/default.bmp"), "broken");
    {
        MessageBoxRecorder boxes;
        Start(OneOfEach);
        // The recorder covers the constructor, which reports the failed picture once.
        EXPECT_EQ(boxes.Boxes().size(), 1u);
    }
    // The placeholder picture stays, and the project's widgets are still loaded.
    EXPECT_EQ(window->Image1->Picture().size(), QSize(799, 479));
    EXPECT_EQ(WidgetsOf<TDisplayVAL>(*window).size(), 1) << "the widgets are there";

    // Opened while locked: it stays locked.
    Unlock();
    WriteText(dir.filePath("other/plant.tvp"), "[Window]\nImageBackground=bad.gif\n");
    WriteText(dir.filePath("other/bad.gif"), "GIF89a broken");
    // The window is unlocked and then locked again with a click, so the load below starts locked.
    window->SpeedBtn_BlockEdit->click(); // locked
    MessageBoxRecorder boxes;
    window->LoadProject(dir.filePath("other/plant.tvp"));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_FALSE(window->EditUnlocked);
    // Even though the picture failed, the path is recorded as the project's background.
    EXPECT_EQ(window->BackgroundPath, dir.filePath("other/bad.gif"));
}

// ---- Projects ----------------------------------------------------------------------------

TEST_F(VisualisationWindowTest, LoadingAddsToTheWidgetsThereAndUnlocks) {
    Start(OneOfEach);
    ASSERT_FALSE(window->EditUnlocked);
    // The open dialog returns the project already loaded, so the same widgets are loaded a second
    // time.
    window->ChooseProjectToOpen = [this](const FileDialogRequest&) { return DefaultProject(); };
    Unlock();
    window->Action_OpenProject->trigger();
    // Opening adds to the widgets already there: one value and one gauge become two of each.
    EXPECT_EQ(WidgetsOf<TDisplayVAL>(*window).size(), 2);
    EXPECT_EQ(WidgetsOf<TDisplayGAUGE>(*window).size(), 2);
    EXPECT_TRUE(window->EditUnlocked);
}

TEST_F(VisualisationWindowTest, ProjectWithBrokenRangesLoadsRepaired) {
    // A bar with a negative maximum and a gauge with Min above Max.
    Start("[Components]\nDispBAR_Count=1\nDispGAUGE_Count=1\n"
          "[dispBAR0]\nMax=-40\n[dispGAUGE0]\nMin=500\nMax=300\nStyle=3\n");
    auto* bar = WidgetsOf<TDisplayBARGRAPH>(*window).at(0);
    auto* gauge = WidgetsOf<TDisplayGAUGE>(*window).at(0);
    // The bar's negative maximum is raised to 0, and the gauge's reversed range is swapped to
    // 300–500. The style is kept.
    EXPECT_EQ(bar->Maximum(), 0);
    EXPECT_EQ(gauge->MinValue(), 300);
    EXPECT_EQ(gauge->MaxValue(), 500);
    EXPECT_EQ(gauge->Kind(), 3);
    // And it follows its register in the repaired range.
    Reg(table, 0, "0", 450, "");
    window->UpdateWidgets();
    EXPECT_EQ(gauge->Text(), "75%");
}

TEST_F(VisualisationWindowTest, LoadedWidgetsTakeTheirSettings) {
    // The colour numbers are stored as in the project file; the expectations below state the
    // colours the window reads from them.
    Start("[Window]\nWidth=900\nHeight=700\n[Components]\nDispVAL_Count=1\nDispTEXT_Count=1\n"
          "DispBAR_Count=1\nDispGAUGE_Count=1\n"
          "[dispVAL0]\nposLeft=5\nposTop=6\nbackColor=-16777201\nfontColor=255\nfontSize=12\n"
          "registerName=A\n"
          "[dispTEXT0]\nposLeft=7\nposTop=8\ntext=Zbiornik\ntransparent=1\nfontSize=14\n"
          "[dispBAR0]\norientation=0\nWidth=150\nHeight=20\nMax=300\n"
          "[dispGAUGE0]\nStyle=4\nWidth=120\nHeight=90\nMin=-10\nMax=10\nDisplayPercents=0\n"
          "foreColor=65280\nbackColor=-16777211\n");
    EXPECT_EQ(window->OuterSize(), QSize(900, 700));
    auto* v = WidgetsOf<TDisplayVAL>(*window).at(0);
    EXPECT_EQ(v->pos(), QPoint(5, 6));
    EXPECT_EQ(v->Color(), TColors::BtnFaceColour);
    EXPECT_EQ(v->FontColor(), 255);
    // A value widget's width is five times its font size: 5 × 12 = 60.
    EXPECT_EQ(v->width(), 60);
    EXPECT_EQ(v->text(), "0");
    auto* t = WidgetsOf<TDisplayTEXT>(*window).at(0);
    EXPECT_EQ(t->Caption(), "Zbiornik");
    EXPECT_TRUE(t->Transparent());
    EXPECT_EQ(t->FontSize(), 14);
    // No registerName was given, so the text is bound to "0".
    EXPECT_EQ(t->RegisterName, "0");
    auto* b = WidgetsOf<TDisplayBARGRAPH>(*window).at(0);
    EXPECT_EQ(b->Orientation(), 0);
    EXPECT_EQ(b->size(), QSize(150, 20));
    EXPECT_EQ(b->Maximum(), 300);
    auto* g = WidgetsOf<TDisplayGAUGE>(*window).at(0);
    EXPECT_EQ(g->Kind(), 4);
    EXPECT_EQ(g->size(), QSize(120, 90));
    EXPECT_EQ(g->MinValue(), -10);
    EXPECT_FALSE(g->CalcPercents());
    EXPECT_EQ(g->Suffix(), "");
    // The gauge's percentages are off, so its suffix is empty.
    EXPECT_EQ(g->BackColor(), TColors::System(TColors::Window));
}

TEST_F(VisualisationWindowTest, ClosingSavesTheDefaultProjectCreatingItsFolder) {
    Start();
    // The folder does not exist yet; saving has to create it.
    ASSERT_FALSE(QFileInfo::exists(dir.filePath("Visualisation")));
    window->show();
    Unlock();
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(QFileInfo(DefaultProject()).isFile());
    EXPECT_FALSE(window->ChangedSinceSave());
}

TEST_F(VisualisationWindowTest, FailedSaveAtClosingKeepsTheWindowOpen) {
    // A file sits where the project's folder would be, so creating the folder and saving must
    // fail.
    WriteText(dir.filePath("blocker"), "a file where the folder should be");
    window = std::make_unique<TFVisualisation>(table, dir.filePath("blocker/default.tvp"));
    window->show();
    MessageBoxRecorder boxes;
    window->close();
    // The failed save keeps the window open and reports one box that names the path.
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].Text.contains("blocker")) << boxes.Boxes()[0].Text.toStdString();
}

TEST_F(VisualisationWindowTest, SaveAsWritesTheChosenFileAndLeavesTheDefaultAlone) {
    Start(OneOfEach);
    Unlock();
    const QString path = dir.filePath("out/plant.tvp");
    window->ChooseProjectToSave = [path](const FileDialogRequest&) { return path; };
    window->Action1_SaveProjectAs->trigger();
    VisualisationProject saved;
    ASSERT_TRUE(LoadProjectFile(path, saved).Ok);
    ASSERT_EQ(saved.Widgets.size(), 4u);
    // Widgets are saved in the order value, text, bar, gauge, matching the counts in OneOfEach.
    EXPECT_EQ(std::get<ProjectValue>(saved.Widgets[0]).RegisterName, "Temp");
    EXPECT_EQ(std::get<ProjectText>(saved.Widgets[1]).Text, "Kocioł");
    EXPECT_EQ(saved.Width, window->OuterSize().width());

    // An empty path stands for a cancelled dialog. The second trigger must return without a save
    // or a box.
    window->ChooseProjectToSave = [](const FileDialogRequest&) { return QString(); }; // cancelled
    window->Action1_SaveProjectAs->trigger();
}

TEST_F(VisualisationWindowTest, RegisterNamesForTheDialogs) {
    Start();
    // 18 slots, all named with trailing blanks, so the list goes past the 16 slots that widgets
    // follow.
    for (int i = 0; i < 18; ++i)
        Reg(table, i, ("R" + std::to_string(i) + "   ").c_str(), 0, "");
    table.Registers[1].Name = "  Moc  ";
    QComboBox box;
    box.addItem("old");
    window->FillRegisterNames(&box);
    ASSERT_EQ(box.count(), 19);
    EXPECT_EQ(box.itemText(0), "???");
    EXPECT_EQ(box.itemText(1), "R0");
    EXPECT_EQ(box.itemText(2), "  Moc");
    EXPECT_EQ(box.itemText(18), "R17") << "beyond the 16 followed slots too";
    table.Count = 1;
    window->FillRegisterNames(&box);
    EXPECT_EQ(box.count(), 2);
}

// ---- Projects too large, pictures not there, sizes beyond the screen ----------------------

// Counts no screen could show, as a damaged or hostile file gives them.
const QByteArray TooManyWidgets = "[Window]\nWidth=640\nHeight=480\n[Components]\n"
                                  "DispVAL_Count=2000000000\nDispTEXT_Count=99999999\n"
                                  "DispBAR_Count=2147483647\nDispGAUGE_Count=1000000\n"
                                  "[dispVAL0]\nposLeft=5\n";

// Run once per language. The message has to give the file's counts, their sum and the limit in
// each language.
TEST_F(VisualisationWindowTest, DefaultProjectWithTooManyWidgetsIsRefusedAndNeverWritten) {
    struct Case {
        Language language;
        const char* caption;
        const char* words; // a part of the message in that language
    };
    for (const Case& c : {Case{Language::Polish, "Błąd", "nie został wczytany"},
                          Case{Language::English, "Error", "was not loaded"}}) {
        WriteText(DefaultProject(), TooManyWidgets);
        {
            MessageBoxRecorder boxes;
            // The third argument gives the language for the window's messages.
            window = std::make_unique<TFVisualisation>(table, DefaultProject(),
                                                       [&c] { return c.language; });
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            const ShownMessageBox& box = boxes.Boxes()[0];
            EXPECT_EQ(box.Icon, QMessageBox::Critical);
            EXPECT_EQ(box.Caption, c.caption);
            for (const QString& part :
                 {QString(c.words), QDir::toNativeSeparators(DefaultProject()),
                  QString("DispVAL_Count=2000000000"), QString("DispTEXT_Count=99999999"),
                  QString("DispBAR_Count=2147483647"), QString("DispGAUGE_Count=1000000"),
                  QString::number(2000000000LL + 99999999 + 2147483647 + 1000000),
                  QString::number(MaxProjectWidgets)})
                EXPECT_TRUE(box.Text.contains(part)) << box.Text.toStdString();
        }
        EXPECT_TRUE(
            window->Image1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
            << "no widget made";
        // A refused default project leaves the window locked.
        EXPECT_FALSE(window->EditUnlocked);

        // Changed, closed, and at program end: the file stays as it was.
        window->show();
        Unlock();
        // A change is made so the window has something to save.
        window->SetOuterSize(700, 500);
        ASSERT_TRUE(window->ChangedSinceSave());
        window->close();
        EXPECT_FALSE(window->isVisible());
        // Returns true even though nothing is written; the file that was refused stays exactly as
        // read.
        EXPECT_TRUE(window->SaveDefaultProjectIfChanged());
        EXPECT_EQ(ReadBytes(DefaultProject()), TooManyWidgets);
    }

    // Written only when the user names it: then it is the window's project again.
    window->ChooseProjectToSave = [this](const FileDialogRequest&) { return DefaultProject(); };
    // Saving to the same path by name through Save As makes it the window's project again, so the
    // later change to 720 is saved too.
    window->Action1_SaveProjectAs->trigger();
    VisualisationProject saved;
    ASSERT_TRUE(LoadProjectFile(DefaultProject(), saved).Ok);
    EXPECT_EQ(saved.Width, 700);
    window->SetOuterSize(720, 500);
    EXPECT_TRUE(window->SaveDefaultProjectIfChanged());
    ASSERT_TRUE(LoadProjectFile(DefaultProject(), saved).Ok);
    EXPECT_EQ(saved.Width, 720);
}

TEST_F(VisualisationWindowTest, OpenedProjectWithTooManyWidgetsChangesNothing) {
    Start(OneOfEach);
    Unlock();
    // Unlocked and locked again, so the check below shows that a refused project leaves the lock
    // as it was.
    window->SpeedBtn_BlockEdit->click(); // locked again: a refused project does not unlock
    const QString plant = dir.filePath("other/plant.tvp");
    WriteText(plant, TooManyWidgets);
    const QSize size = window->OuterSize();
    MessageBoxRecorder boxes;
    // Returns false, and the four widgets, the size and the lock all stay as they were.
    EXPECT_FALSE(window->LoadProject(plant));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].Text.contains(QDir::toNativeSeparators(plant)));
    EXPECT_EQ(window->Image1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(),
              4);
    EXPECT_EQ(window->OuterSize(), size);
    EXPECT_FALSE(window->EditUnlocked);
    EXPECT_EQ(ReadBytes(plant), TooManyWidgets);
    // The default project is still the window's own.
    window->close();
    VisualisationProject saved;
    ASSERT_TRUE(LoadProjectFile(DefaultProject(), saved).Ok);
    EXPECT_EQ(saved.Widgets.size(), 4u);
}

TEST_F(VisualisationWindowTest, ProjectAtTheWidgetLimitLoads) {
    MessageBoxRecorder boxes;
    // Half the limit of each of two kinds, a project that must load without a box.
    Start("[Components]\nDispVAL_Count=" + QByteArray::number(MaxProjectWidgets / 2) +
          "\nDispGAUGE_Count=" + QByteArray::number(MaxProjectWidgets / 2) + "\n");
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(WidgetsOf<TDisplayVAL>(*window).size() + WidgetsOf<TDisplayGAUGE>(*window).size(),
              MaxProjectWidgets);
}

TEST_F(VisualisationWindowTest, PictureNotFoundIsToldAndTheProjectKeepsItsName) {
    const QString own = WritePicture(dir.filePath("Visualisation/default.png"), {300, 200});
    const QByteArray ownBytes = ReadBytes(own);
    // The default project names its own picture, which loads at 300×200.
    Start("[Window]\nImageBackground=default.png\n");
    ASSERT_EQ(window->Image1->Picture().size(), QSize(300, 200));
    Unlock();

    // Named with another folder, and not in the project's own.
    const QString plant = dir.filePath("other/plant.tvp");
    // The picture is named by an absolute path to another folder where no such file exists.
    WriteText(plant, "[Window]\nImageBackground=/home/jan/pics/hall.png\n"
                     "[Components]\nDispVAL_Count=1\n");
    {
        MessageBoxRecorder boxes;
        EXPECT_TRUE(window->LoadProject(plant));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].Icon, QMessageBox::Warning);
        // The window also looks for the picture by name in the project's own folder
        // (other/hall.png). The warning gives that path and the project's.
        EXPECT_TRUE(boxes.Boxes()[0].Text.contains(
            QDir::toNativeSeparators(dir.filePath("other/hall.png"))))
            << boxes.Boxes()[0].Text.toStdString();
        EXPECT_TRUE(boxes.Boxes()[0].Text.contains(QDir::toNativeSeparators(plant)));
    }
    // The picture already shown stays, and the rest of the project loads.
    EXPECT_EQ(window->Image1->Picture().size(), QSize(300, 200)) << "the picture shown stays";
    EXPECT_EQ(WidgetsOf<TDisplayVAL>(*window).size(), 1) << "and the project is loaded";
    EXPECT_TRUE(window->EditUnlocked);

    // Saved at closing: the name as read, never the name of a copy not made.
    window->close();
    VisualisationProject saved;
    ASSERT_TRUE(LoadProjectFile(DefaultProject(), saved).Ok);
    // The name is saved as read, and the picture beside the default project is left byte for byte
    // as it was.
    EXPECT_EQ(saved.ImageBackground, "hall.png");
    EXPECT_EQ(ReadBytes(own), ownBytes);
}

TEST_F(VisualisationWindowTest, ProjectWithoutAPictureOfItsOwnSaysNothing) {
    // No project, a project without a Window section, and a project naming default.bmp, which does
    // not exist.
    for (const QByteArray& project : {QByteArray(), QByteArray("[Components]\nDispVAL_Count=1\n"),
                                      QByteArray("[Window]\nImageBackground=default.bmp\n")}) {
        // Removed every round because Start writes nothing for an empty project, and the first
        // case needs no file.
        QFile::remove(DefaultProject());
        MessageBoxRecorder boxes;
        Start(project);
        // Gives a box that would appear after the constructor time to open.
        QTest::qWait(20);
        EXPECT_TRUE(boxes.Boxes().empty()) << project.toStdString();
    }
}

TEST_F(VisualisationWindowTest, WindowStaysOnTheScreenAndKeepsTheSizeAsked) {
    // A negative window width, a height beyond any screen, and widgets of zero or negative size.
    Start("[Window]\nWidth=-50\nHeight=99999\n"
          "[Components]\nDispBAR_Count=1\nDispGAUGE_Count=1\n"
          "[dispBAR0]\nposLeft=20\nposTop=30\nWidth=0\nHeight=-5\n"
          "[dispGAUGE0]\nposLeft=60\nposTop=30\nWidth=-1\nHeight=0\n");
    window->show();
    const QRect area = window->screen()->availableGeometry();
    // The window is fitted to the screen even though the project asks for 99999.
    EXPECT_TRUE(area.contains(window->frameGeometry()))
        << Describe(window->frameGeometry()) << " within " << Describe(area);
    EXPECT_GE(window->width(), TFVisualisation::MinOuterWidth);
    // The lock button and the status bar must be visible and on the screen, so the window can
    // still be unlocked.
    for (QWidget* w : std::initializer_list<QWidget*>{window->SpeedBtn_BlockEdit,
                                                      window->Edit_ComStatus, window->PanelStatus})
        EXPECT_TRUE(w->isVisible() && OnScreen(w)) << w->objectName().toStdString();
    QTest::mouseClick(window->SpeedBtn_BlockEdit, Qt::LeftButton);
    EXPECT_TRUE(window->EditUnlocked);
    EXPECT_TRUE(area.contains(window->frameGeometry()));

    // Widgets of no size come at their kind's least, where a click finds them.
    auto* bar = WidgetsOf<TDisplayBARGRAPH>(*window).at(0);
    auto* gauge = WidgetsOf<TDisplayGAUGE>(*window).at(0);
    // Sizes of zero or below become the kind's minimum side, so the widgets can still be found and
    // clicked.
    EXPECT_EQ(bar->size(), QSize(ProjectBar::MinSide, ProjectBar::MinSide));
    EXPECT_EQ(gauge->size(), QSize(ProjectGauge::MinSide, ProjectGauge::MinSide));
    EXPECT_EQ(window->Image1->childAt(bar->geometry().center()), bar);
    window->OpenPopupMenu(bar, bar->mapToGlobal(QPoint(1, 1)));
    window->PopupMenu1->hide();
    window->Action_DeleteDisp->trigger();
    EXPECT_TRUE(WidgetsOf<TDisplayBARGRAPH>(*window).empty());

    // What is stored is the size asked for (no smaller than the least), not
    // the part of it this screen has room for.
    EXPECT_EQ(window->OuterSize(), QSize(TFVisualisation::MinOuterWidth, 99999));
    window->close();
    VisualisationProject saved;
    ASSERT_TRUE(LoadProjectFile(DefaultProject(), saved).Ok);
    EXPECT_EQ(saved.Width, TFVisualisation::MinOuterWidth);
    EXPECT_EQ(saved.Height, 99999);
}

TEST_F(VisualisationWindowTest, PictureLargerThanTheScreenScrollsInsideTheWindow) {
    Start();
    window->show();
    Unlock();
    // Larger than the 2048 cap in both directions.
    const QString big = WritePicture(dir.filePath("big.png"), {5000, 3000});
    window->ChoosePicture = [big](const FileDialogRequest&) { return big; };
    window->Action_AddBackground->trigger();
    QApplication::processEvents();
    // 5000 is capped at 2048, and 3000 + 82 is also capped at 2048.
    EXPECT_EQ(window->OuterSize(), QSize(2048, 2048)) << "what the project stores";
    const QRect area = window->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window->frameGeometry()))
        << Describe(window->frameGeometry()) << " within " << Describe(area);
    EXPECT_TRUE(OnScreen(window->SpeedBtn_BlockEdit));
    // The picture is shown at full size inside the scroll area, not scaled down, so both scroll
    // bars have room to move.
    EXPECT_GE(window->Image1->width(), 5000);
    EXPECT_GE(window->Image1->height(), 3000);
    QScrollBar* across = window->ImageScroll->horizontalScrollBar();
    QScrollBar* down = window->ImageScroll->verticalScrollBar();
    EXPECT_GT(across->maximum(), 0);
    EXPECT_GT(down->maximum(), 0);
    // Scrolled, a press still gives the picture's coordinates.
    across->setValue(1000);
    down->setValue(500);
    const QPoint inView(30, 40);
    // childAt finds the widget under the viewport point, and the press is given in Image1's
    // coordinates.
    QTest::mousePress(window->ImageScroll->viewport()->childAt(inView), Qt::LeftButton, {},
                      window->Image1->mapFrom(window->ImageScroll->viewport(), inView));
    // Scrolled by (1000, 500), the view point (30, 40) is (1030, 540) in the picture.
    EXPECT_EQ(window->LastClickPos, QPoint(1030, 540));

    // Removed, nothing is left to scroll.
    window->Action_DeleteBackground->trigger();
    // Pending layout events are handled before the scroll ranges are checked.
    QApplication::processEvents();
    EXPECT_EQ(across->maximum(), 0);
    EXPECT_EQ(down->maximum(), 0);
}

// ---- Adding and editing through the dialogs --------------------------------------------

class VisualisationEditing : public VisualisationWindowTest {
protected:
    // The editor dialogs live in the fixture and are handed to the window, so each test can reach
    // their buttons and fields.
    TFEditDispBargraph bar;
    TFEditDispVal val;
    TFEditDispTEXT text;
    TFEditDispGauge gauge;

    void StartWithEditors(const QByteArray& project = {}) {
        Reg(table, 0, "Temp", 21.5f, "21.5", "°C");
        Reg(table, 1, "Poziom", 40, "40.0", "%");
        Start(project);
        // Must be called before any add or edit command, since those commands open these dialogs.
        window->AttachEditors(&val, &text, &bar, &gauge);
        window->show();
        Unlock();
    }
    // Answers the next dialog: `fill` sets it up, then `ok` (or the dialog is cancelled).
    template <class D>
    static std::unique_ptr<ModalAnswer> Answer(std::function<void(D&)> fill, QAbstractButton* ok) {
        // ModalAnswer runs the function on the next modal widget. A dialog of another type fails
        // the test, and passing no button cancels the dialog.
        return std::make_unique<ModalAnswer>([fill, ok](QWidget* modal) {
            auto* d = qobject_cast<D*>(modal);
            ASSERT_NE(d, nullptr) << modal->metaObject()->className();
            fill(*d);
            if (ok)
                ok->click();
            else
                d->reject();
        });
    }
};

TEST_F(VisualisationEditing, NewWidgetsGoWhereTheBackgroundWasLastPressed) {
    StartWithEditors(OneOfEach);
    // Sets the point where new widgets go, before any dialog opens.
    QTest::mousePress(window->Image1, Qt::RightButton, {}, QPoint(120, 80));

    auto answer = Answer<TFEditDispVal>(
        [](TFEditDispVal& d) {
            // The first entry stands for no register, so index 1 is Temp.
            EXPECT_EQ(d.Cb_RegName->itemText(0), "???");
            EXPECT_EQ(d.Cb_RegName->itemText(1), "Temp");
            d.Cb_RegName->setCurrentIndex(1);
            d.Cb_BackgroundColor->SetSelected(TColors::BtnFaceColour);
        },
        val.Btn_Ok);
    window->Action_AddDispVal->trigger();
    ASSERT_TRUE(answer->Answered());
    auto values = WidgetsOf<TDisplayVAL>(*window);
    ASSERT_EQ(values.size(), 2);
    TDisplayVAL* added = values.back();
    EXPECT_EQ(added->pos(), QPoint(120, 80));
    // Before any update, the new widget shows "0.0".
    EXPECT_EQ(added->text(), "0.0");
    EXPECT_EQ(added->RegisterName, "Temp");
    EXPECT_EQ(added->Color(), TColors::BtnFaceColour);
    EXPECT_EQ(added->width(), 50) << "5 x the dialog's size 10";
    EXPECT_TRUE(added->isVisible());
    window->UpdateWidgets();
    // The new widget follows its register from the next update on.
    EXPECT_EQ(added->text(), "21.5°C");

    // A text added from the popup menu of a widget still goes to the background's point.
    auto* existing = WidgetsOf<TDisplayGAUGE>(*window)[0];
    // A press on a widget leaves the point set on the background, so the new text also goes to
    // (120, 80).
    QTest::mousePress(existing, Qt::RightButton, {}, QPoint(4, 4));
    answer = Answer<TFEditDispTEXT>([](TFEditDispTEXT& d) { d.Edit_Text->setText("Pompa 1"); },
                                    text.Btn_Ok);
    window->Action_AddDispText->trigger();
    TDisplayTEXT* label = WidgetsOf<TDisplayTEXT>(*window).back();
    EXPECT_EQ(label->Caption(), "Pompa 1");
    EXPECT_EQ(label->pos(), QPoint(120, 80));
    EXPECT_TRUE(label->RegisterName.isEmpty());

    QTest::mousePress(window->Image1, Qt::LeftButton, {}, QPoint(300, 200));
    answer = Answer<TFEditDispBargraph>(
        [](TFEditDispBargraph& d) { d.Cb_RegName->setCurrentIndex(2); }, bar.BitBtn1);
    window->Action_AddDispBar->trigger();
    TDisplayBARGRAPH* b = WidgetsOf<TDisplayBARGRAPH>(*window).back();
    EXPECT_EQ(b->pos(), QPoint(300, 200));
    EXPECT_EQ(b->size(), QSize(20, 200));
    EXPECT_EQ(b->Orientation(), 1);
    EXPECT_EQ(b->Maximum(), 500);
    EXPECT_EQ(b->RegisterName, "Poziom");
    EXPECT_TRUE(window->ChangedSinceSave());
}

// Each kind's command in the popup menu adds a widget of that kind through
// its editor, where the background was last pressed.
TEST_F(VisualisationEditing, EveryKindIsAddedByItsCommand) {
    StartWithEditors();
    QTest::mousePress(window->Image1, Qt::LeftButton, {}, QPoint(60, 70));
    for (const DisplayKind& kind : DisplayKinds()) {
        // Each kind names its add command as a pointer to a window member. The name and the popup
        // entry are checked before the command is used.
        QAction* command = window.get()->*kind.AddAction;
        ASSERT_NE(command, nullptr) << kind.AddActionName;
        EXPECT_EQ(command->objectName(), kind.AddActionName);
        EXPECT_TRUE(window->PopupMenu1->actions().contains(command)) << kind.AddActionName;
        // Accepts each dialog with its default values.
        ModalAnswer answer([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
        command->trigger();
        ASSERT_TRUE(answer.Answered()) << kind.AddActionName;
        // A newly added widget is Image1's last child.
        auto* added = qobject_cast<TDisplayWidget*>(window->Image1->children().back());
        ASSERT_NE(added, nullptr) << kind.AddActionName;
        EXPECT_EQ(added->Widget()->metaObject(), kind.Widget);
        EXPECT_EQ(added->Widget()->pos(), QPoint(60, 70));
        EXPECT_EQ(added->ProjectSection().index(), kind.Section);
    }
    // Each command added exactly one widget.
    EXPECT_EQ(window->Image1->children().size(), qsizetype(DisplayKinds().size()));
}

TEST_F(VisualisationEditing, CancelledDialogAddsNothing) {
    StartWithEditors();
    // The dialog is cancelled without changes, so the project must not count as changed.
    auto answer = Answer<TFEditDispGauge>([](TFEditDispGauge&) {}, nullptr);
    window->Action_AddGauge->trigger();
    ASSERT_TRUE(answer->Answered());
    EXPECT_TRUE(WidgetsOf<TDisplayGAUGE>(*window).empty());
    EXPECT_FALSE(window->ChangedSinceSave());
}

TEST_F(VisualisationEditing, NewGaugeWithoutPercentagesShowsThePlainValue) {
    StartWithEditors();
    auto answer = Answer<TFEditDispGauge>(
        [](TFEditDispGauge& d) {
            // Index 2 is Poziom. Percentages are switched off, so the gauge shows 40 as is.
            d.Cb_RegName->setCurrentIndex(2);
            d.Cb_DisplayPercent->setChecked(false);
        },
        gauge.Btn_OK);
    window->Action_AddGauge->trigger();
    TDisplayGAUGE* g = WidgetsOf<TDisplayGAUGE>(*window).at(0);
    EXPECT_EQ(g->Kind(), 1);
    EXPECT_EQ(g->size(), QSize(100, 200));
    EXPECT_EQ(g->Suffix(), "");
    window->UpdateWidgets();
    EXPECT_EQ(g->Text(), "40");
}

TEST_F(VisualisationEditing, EditingShowsTheWidgetAndKeepsItsPosition) {
    // A horizontal bar and a value widget with font size 12, each at its own position.
    StartWithEditors("[Components]\nDispBAR_Count=1\nDispVAL_Count=1\n"
                     "[dispBAR0]\nposLeft=40\nposTop=50\norientation=0\nWidth=150\nHeight=20\n"
                     "Max=300\nregisterName=Poziom\n"
                     "[dispVAL0]\nposLeft=200\nposTop=60\nfontSize=12\nbackColor=255\n"
                     "registerName=Temp\n");
    auto* b = WidgetsOf<TDisplayBARGRAPH>(*window).at(0);
    window->OpenPopupMenu(b, b->mapToGlobal(QPoint(1, 1)));
    window->PopupMenu1->hide();
    auto answer = Answer<TFEditDispBargraph>(
        [](TFEditDispBargraph& d) {
            // Horizontal, the dialog's width is the bar's height (20) and its length the bar's
            // width (150).
            EXPECT_TRUE(d.Rb_Horizontal->isChecked());
            EXPECT_EQ(d.Edit_Width->text(), "20");
            EXPECT_EQ(d.Edit_Length->text(), "150");
            EXPECT_EQ(d.Edit_MaxVal->text(), "300");
            EXPECT_EQ(d.Cb_RegName->currentText(), "Poziom");
        },
        bar.BitBtn1);
    window->Action_EditDisp->trigger();
    ASSERT_TRUE(answer->Answered());
    EXPECT_EQ(b->size(), QSize(150, 20));
    EXPECT_EQ(b->Orientation(), 0);
    // Editing keeps the position from the project.
    EXPECT_EQ(b->pos(), QPoint(40, 50));

    // A double-click edits a value widget; its width follows the new size.
    auto* v = WidgetsOf<TDisplayVAL>(*window).at(0);
    answer = Answer<TFEditDispVal>(
        [](TFEditDispVal& d) {
            EXPECT_EQ(d.Cb_BackgroundColor->Selected(), 255);
            EXPECT_EQ(d.Cb_FontSize->currentText(), "12");
            // At font size 20 the width becomes 5 × 20 = 100.
            d.Cb_FontSize->setCurrentText("20");
        },
        val.Btn_Ok);
    Mouse(v, QEvent::MouseButtonDblClick, {3, 3}, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(answer->Answered());
    EXPECT_EQ(v->FontSize(), 20);
    EXPECT_EQ(v->width(), 100);
    EXPECT_EQ(v->pos(), QPoint(200, 60));
    EXPECT_EQ(v->RegisterName, "Temp");
}

// Text and needle gauges (a project may give them; the editor offers neither
// for a new gauge) keep their kind through the editor.
TEST_F(VisualisationEditing, GaugeOfAKindTheEditorDoesNotOfferKeepsItThroughEditing) {
    // Styles 4 and 0, which the editor does not offer for a new gauge.
    StartWithEditors("[Components]\nDispGAUGE_Count=2\n[dispGAUGE0]\nStyle=4\nregisterName=Temp\n"
                     "[dispGAUGE1]\nStyle=0\nposLeft=200\nregisterName=Poziom\n");
    for (TDisplayGAUGE* g : WidgetsOf<TDisplayGAUGE>(*window)) {
        const int kind = g->Kind();
        auto answer = Answer<TFEditDispGauge>(
            [kind](TFEditDispGauge& d) {
                // The dialog shows the gauge's own kind in its list and in its preview, and the
                // kind survives accepting the dialog.
                EXPECT_EQ(d.cb_GaugeStyle->currentData().toInt(), kind);
                EXPECT_EQ(d.PreviewGauge->Kind(), kind);
                d.Edit_Width->setText("140");
            },
            gauge.Btn_OK);
        Mouse(g, QEvent::MouseButtonDblClick, {3, 3}, Qt::LeftButton, Qt::LeftButton);
        ASSERT_TRUE(answer->Answered());
        EXPECT_EQ(g->Kind(), kind);
        EXPECT_EQ(g->width(), 140);
    }
}

TEST_F(VisualisationEditing, DoubleClickEditsOnlyUnlockedAndNeverABar) {
    StartWithEditors(OneOfEach);
    // Locked with a click; any dialog that opens fails the test.
    window->SpeedBtn_BlockEdit->click(); // locked
    auto* v = WidgetsOf<TDisplayVAL>(*window).at(0);
    ModalAnswer unexpected([](QWidget* modal) {
        ADD_FAILURE() << "a dialog opened: " << modal->metaObject()->className();
        modal->close();
    });
    Mouse(v, QEvent::MouseButtonDblClick, {3, 3}, Qt::LeftButton, Qt::LeftButton);
    Unlock();
    auto* b = WidgetsOf<TDisplayBARGRAPH>(*window).at(0);
    // A bar opens no editor on a double-click, even when unlocked.
    Mouse(b, QEvent::MouseButtonDblClick, {3, 3}, Qt::LeftButton, Qt::LeftButton);
    // Gives a dialog opened later time to appear before the check.
    QTest::qWait(30);
    EXPECT_FALSE(unexpected.Answered());
}

} // namespace
