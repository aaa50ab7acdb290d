// SPDX-License-Identifier: GPL-3.0-or-later
// What an abnormal value looks like on the real widgets: the live value
// fields, the status column, the alarm strip with its acknowledgements, and
// the visualisation's value widgets, bargraphs and gauges. The normal look
// stays as it was.
#include "app/ui/alarm_strip.h"
#include "app/ui/main_window.h"
#include "app/ui/registers_page.h"
#include "registers/alarm_table.h"
#include "visualisation/ui/display_bargraph.h"
#include "visualisation/ui/display_gauge.h"
#include "visualisation/ui/display_text.h"
#include "visualisation/ui/display_val.h"
#include "visualisation/ui/visualisation_window.h"
#include "widgets/alarm_looks.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <mutex>

namespace {

// The background where the alarm look puts its fill colour.
QColor Base(const QLineEdit* field) {
    return field->palette().color(QPalette::Active, QPalette::Base);
}

// A session whose configuration lives in a temporary folder, with a main window built on it.
// alarms.csv is written into the same folder.
class MainWindowAlarms : public ::testing::Test {
protected:
    QTemporaryDir dir;
    CoreSession session{dir.filePath("config.ini")};
    std::unique_ptr<TFMain> window;

    void SetUp() override {
        session.Start();
        window = std::make_unique<TFMain>(session);
        window->ShowLinkConnected();
        QCoreApplication::processEvents();
        // The table is shared with the poll thread, so the registers are set under its lock.
        std::lock_guard guard(session.Table().Lock);
        RegisterTable& t = session.Table();
        // Three registers, each with LowLow 0, Low 10, High 90 and HighHigh 100. Field n
        // (Edit_Disp1 to Edit_Disp3) shows slot n−1.
        t.Count = 3;
        const char* names[] = {"Pressure", "Level", "Flow"};
        for (int i = 0; i < 3; ++i) {
            RegisterDefinition& r = t.Registers[size_t(i)];
            r.Name = names[i];
            r.Unit = "bar";
            r.Limits = {0.0, 10.0, 90.0, 100.0, {}};
        }
    }
    // A value read for `slot`, its text as shown and judged as the poll thread does.
    void Read(int slot, float value) {
        std::lock_guard guard(session.Table().Lock);
        RegisterDefinition& r = session.Table().Registers[size_t(slot)];
        r.Value = value;
        // The fields show ValueText with the unit added, so the text is set along with the raw
        // value.
        r.ValueText = QString::number(value).toStdString();
        JudgeAlarm(session.Table(), slot);
    }
    QLineEdit* Field(int n) const {
        return window->findChild<QLineEdit*>(QString("Edit_Disp%1").arg(n));
    }
    TAlarmStrip* Strip() const { return window->findChild<TAlarmStrip*>("AlarmStrip"); }
    // Calls the display timer's handler directly, so each test decides when the widgets are
    // refreshed.
    void Tick() {
        window->DisplayTimerTimer();
        QCoreApplication::processEvents(); // the strip's rebuild after a line's button
    }
    // Clicks the strip's button, then ticks so the looks are redrawn with the acknowledgements.
    void AcknowledgeAll() {
        QTest::mouseClick(Strip()->Btn_AlarmAckAll, Qt::LeftButton);
        Tick();
    }
};

TEST_F(MainWindowAlarms, FieldsShowWarningAndAlarmAndGoBackToTheirNormalLook) {
    // All three at 50, well inside 10–90, so the palette captured below is the normal look.
    Read(0, 50);
    Read(1, 50);
    Read(2, 50);
    Tick();
    const QPalette normal = Field(1)->palette();
    EXPECT_EQ(Field(1)->text(), "50 bar");
    EXPECT_EQ(AlarmFrameOf(Field(1)), nullptr);

    // 95 reaches High 90 but not HighHigh 100. 120 reaches 100.
    Read(0, 95);  // high: a warning
    Read(1, 120); // high-high: an alarm
    Tick();
    AcknowledgeAll(); // no blinking from here on
    // A warning fills the field with the warning colour and sets its text colour from
    // AlarmTextColour.
    EXPECT_EQ(Base(Field(1)), WarningColour());
    EXPECT_EQ(Field(1)->palette().color(QPalette::Text), AlarmTextColour(AlarmState::High));
    EXPECT_EQ(Base(Field(2)), AlarmColour());
    // Readable without colour: a symbol before the value, a frame of its own line.
    EXPECT_EQ(Field(1)->text(), "\u25B2 95 bar");
    EXPECT_EQ(Field(2)->text(), "\u25B2\u25B2 120 bar");
    // The frame is a child widget that covers the field's whole rectangle.
    ASSERT_NE(AlarmFrameOf(Field(2)), nullptr);
    EXPECT_TRUE(AlarmFrameOf(Field(2))->isVisibleTo(Field(2)));
    EXPECT_EQ(AlarmFrameOf(Field(2))->Look().State, AlarmState::HighHigh);
    EXPECT_EQ(AlarmFrameOf(Field(2))->geometry(), Field(2)->rect());
    // The third stays exactly as it was.
    EXPECT_EQ(Field(3)->palette(), normal);
    EXPECT_EQ(AlarmFrameOf(Field(3)), nullptr);

    // The status column: the same symbol, the line in the state's colour.
    auto* status = window->findChild<QPlainTextEdit*>("RichEdit_RegStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(window->findChild<TRegistersPage*>()->StatusLine(1), "\u25B2\u25B2 120");
    const auto marks = status->extraSelections();
    // One mark per abnormal line: block 0 is Pressure's warning, the other is Level's alarm.
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks[0].cursor.blockNumber(), 0);
    EXPECT_EQ(marks[0].format.background().color(), WarningColour());
    EXPECT_EQ(marks[1].format.background().color(), AlarmColour());

    // 50 is far below 90 − hysteresis, so both states end.
    Read(0, 50);
    Read(1, 50);
    Tick();
    EXPECT_EQ(Field(1)->palette(), normal);
    EXPECT_EQ(Field(2)->palette(), normal);
    // The frame is hidden, not removed: AlarmFrameOf still finds it.
    EXPECT_FALSE(AlarmFrameOf(Field(2))->isVisibleTo(Field(2)));
    EXPECT_EQ(Field(2)->text(), "50 bar");
    EXPECT_TRUE(status->extraSelections().isEmpty());
}

TEST_F(MainWindowAlarms, UnacknowledgedAlarmBlinksUntilAcknowledged) {
    Read(0, 50);
    Tick();
    const QPalette normal = Field(1)->palette();
    Read(0, 120);
    Tick();
    const auto views = ComputeLivePage(session.Table(), true);
    // Off phase: the colour goes, the frame stays and turns dark.
    const auto off = LiveAlarmLooks(views, session.Alarms().List(), false);
    EXPECT_TRUE(off[0].BlinkOff);
    // Applies one phase straight to the field, without waiting for the timer.
    ShowAlarmField(Field(1), off[0]);
    EXPECT_EQ(Base(Field(1)), normal.color(QPalette::Active, QPalette::Base));
    EXPECT_TRUE(AlarmFrameOf(Field(1))->isVisibleTo(Field(1)));
    const auto on = LiveAlarmLooks(views, session.Alarms().List(), true);
    ShowAlarmField(Field(1), on[0]);
    EXPECT_EQ(Base(Field(1)), AlarmColour());

    AcknowledgeAll();
    // Once acknowledged, the off phase no longer blanks it, and the tick in AcknowledgeAll has
    // left the alarm colour in place.
    EXPECT_FALSE(LiveAlarmLooks(views, session.Alarms().List(), false)[0].BlinkOff);
    EXPECT_EQ(Base(Field(1)), AlarmColour());
}

TEST_F(MainWindowAlarms, StripListsAlarmsAndTheirAcknowledgements) {
    Tick();
    ASSERT_NE(Strip(), nullptr);
    // With no alarms the strip is hidden.
    EXPECT_FALSE(Strip()->isVisibleTo(window.get()));
    const int normalHeight = window->height();

    // 95 is a High warning on Pressure. −5 is below LowLow 0 on Level. Separate ticks make Level
    // the newer entry.
    Read(0, 95);
    Tick();
    Read(1, -5);
    Tick();
    EXPECT_TRUE(Strip()->isVisibleTo(window.get()));
    // The window grows by the strip and one layout spacing instead of the pages shrinking.
    EXPECT_EQ(window->height(), normalHeight + TAlarmStrip::StripHeight +
                                    window->layout()->spacing()); // the pages keep their size
    QTableWidget* list = Strip()->AlarmLines;
    ASSERT_EQ(list->rowCount(), 2);
    // Columns: 1 name, 2 state, 3 value, 4 limit, 5 that line's button.
    EXPECT_EQ(list->item(0, 1)->text(), "Level"); // newest first
    EXPECT_EQ(list->item(0, 2)->text(), "Alarm \u25BC\u25BC LL");
    EXPECT_EQ(list->item(0, 3)->text(), "-5 bar");
    EXPECT_EQ(list->item(0, 4)->text(), "0 bar");
    // Texts appear in the session's language until it is changed further down.
    EXPECT_EQ(list->item(1, 2)->text(), QString::fromUtf8("Ostrzeżenie \u25B2 H"));

    // One line acknowledged: its button is spent, the other's is not.
    auto* button = qobject_cast<QPushButton*>(list->cellWidget(0, 5));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString::fromUtf8("Potwierdź"));
    // Acknowledges row 0, which is Level's LL.
    QTest::mouseClick(button, Qt::LeftButton);
    Tick();
    EXPECT_FALSE(qobject_cast<QPushButton*>(list->cellWidget(0, 5))->isEnabled());
    EXPECT_TRUE(qobject_cast<QPushButton*>(list->cellWidget(1, 5))->isEnabled());

    // Gone unacknowledged: listed as gone. Gone acknowledged: off the list.
    Read(0, 50);
    Read(1, 50);
    Tick();
    // Level was acknowledged and has gone, so it left the list. Pressure has gone unacknowledged,
    // so it stays, marked as gone.
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->item(0, 1)->text(), "Pressure");
    EXPECT_EQ(list->item(0, 2)->text(), QString::fromUtf8("Ostrzeżenie \u25B2 H (ustąpił)"));
    // Acknowledging the last gone entry empties the list, so the strip hides and the window gets
    // its old height back.
    AcknowledgeAll();
    EXPECT_FALSE(Strip()->isVisibleTo(window.get()));
    EXPECT_EQ(window->height(), normalHeight);

    // In English, as every text of the window.
    session.SetLanguage(Language::English);
    // 200 reaches HighHigh 100 and gives a new line in the new language.
    Read(0, 200);
    Tick();
    EXPECT_EQ(list->item(0, 2)->text(), "Alarm \u25B2\u25B2 HH");
    EXPECT_EQ(qobject_cast<QPushButton*>(list->cellWidget(0, 5))->text(), "Acknowledge");
    EXPECT_EQ(Strip()->Btn_AlarmAckAll->text(), "Acknowledge all");
    EXPECT_EQ(list->horizontalHeaderItem(3)->text(), "Value");

    // Every change and acknowledgement is in alarms.csv beside the configuration.
    QFile log(dir.filePath("alarms.csv"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    QStringList states;
    for (const QByteArray& line : lines.mid(1)) states << QString(line.split(';').value(2));
    // Trace: H (Pressure 95), LL (Level −5), ACK LL (row button), NORMAL twice (Pressure, then
    // Level, back at 50), ACK H (acknowledge all), HH (Pressure 200).
    EXPECT_EQ(states, (QStringList{"H", "LL", "ACK LL", "NORMAL", "NORMAL", "ACK H", "HH"}));
}

// ---- The visualisation -----------------------------------------------------------

template <class W> W* First(const TFVisualisation& w) {
    return w.Image1->findChild<W*>(QString(), Qt::FindDirectChildrenOnly);
}

TEST(VisualisationAlarms, ValueBarAndGaugeAreFramedTheirTextsUnchanged) {
    QTemporaryDir dir;
    QFile project(dir.filePath("default.tvp"));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    // One widget of each kind. The value, bar and gauge show Temp; the text widget only holds the
    // word.
    project.write("[Components]\nDispVAL_Count=1\nDispTEXT_Count=1\nDispBAR_Count=1\n"
                  "DispGAUGE_Count=1\n"
                  "[dispVAL0]\nposLeft=20\nposTop=30\nregisterName=Temp\n"
                  "[dispTEXT0]\nposLeft=100\nposTop=30\ntext=Temp\n"
                  "[dispBAR0]\nposLeft=200\nposTop=30\nMax=100\nregisterName=Temp\n"
                  "[dispGAUGE0]\nposLeft=300\nposTop=30\nregisterName=Temp\n");
    project.close();
    RegisterTable table;
    table.Count = 1;
    RegisterDefinition& r = table.Registers[0];
    r.Name = "Temp";
    r.Unit = "C";
    // High 60, HighHigh 80. Value 50 is normal, so no widget gets a frame at first.
    r.Limits = {{}, {}, 60.0, 80.0, {}};
    r.Value = 50;
    r.ValueText = "50";
    TFVisualisation window(table, dir.filePath("default.tvp"));
    AlarmList alarms;
    // An empty list of alarms for the window.
    window.Alarms = &alarms;
    window.UpdateWidgets();
    auto* val = First<TDisplayVAL>(window);
    auto* text = First<TDisplayTEXT>(window);
    auto* bar = First<TDisplayBARGRAPH>(window);
    auto* gauge = First<TDisplayGAUGE>(window);
    ASSERT_TRUE(val && text && bar && gauge);
    const QString normalText = val->DisplayText();
    for (QWidget* w : std::initializer_list<QWidget*>{val, text, bar, gauge})
        EXPECT_EQ(AlarmFrameOf(w), nullptr);

    r.Value = 90;
    r.ValueText = "90";
    // 90 reaches HighHigh 80.
    JudgeAlarm(table, 0);
    window.UpdateWidgets();
    for (QWidget* w : std::initializer_list<QWidget*>{val, bar, gauge}) {
        ASSERT_NE(AlarmFrameOf(w), nullptr) << w->metaObject()->className();
        EXPECT_EQ(AlarmFrameOf(w)->Look().State, AlarmState::HighHigh);
        EXPECT_TRUE(AlarmFrameOf(w)->isVisibleTo(w));
    }
    // The text widget shows no register, so it gets no frame.
    EXPECT_EQ(AlarmFrameOf(text), nullptr);
    EXPECT_EQ(val->DisplayText(), QString(normalText).replace("50", "90")); // no symbol
    // The frame is drawn: an alarm-coloured pixel at the widget's edge.
    const QImage picture = val->grab().toImage();
    // Pixel x = 1 at mid-height lies on the frame drawn along the left edge.
    EXPECT_EQ(picture.pixelColor(1, picture.height() / 2), AlarmColour());

    // A value that is no longer current shows no state.
    r.TimeoutCount = MissesBeforeValueLost;
    // At MissesBeforeValueLost missed reads the value counts as lost, so the frame hides.
    window.UpdateWidgets();
    EXPECT_FALSE(AlarmFrameOf(val)->isVisibleTo(val));
}

} // namespace
