// SPDX-License-Identifier: GPL-3.0-or-later
// The four display widgets: construction defaults, the settings the window
// uses, and the table of their kinds.
#include "support/qt_printers.h"
#include "visualisation/project_file.h"
#include "visualisation/ui/display_bargraph.h"
#include "visualisation/ui/display_gauge.h"
#include "visualisation/ui/display_kinds.h"
#include "visualisation/ui/display_text.h"
#include "visualisation/ui/display_val.h"
#include "visualisation/ui/tcolor_qt.h"
#include "visualisation/widget_rules.h"

#include <QFontMetricsF>
#include <QImage>
#include <gtest/gtest.h>

#include <memory>

#include <set>

namespace {

TEST(DisplayWidgets, ConstructionDefaults) {
    TDisplayVAL val;
    EXPECT_TRUE(val.isReadOnly());
    EXPECT_EQ(val.width(), 20);
    EXPECT_EQ(val.text(), "0");
    EXPECT_EQ(val.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(val.RegisterName.isEmpty());

    TDisplayTEXT text;
    EXPECT_EQ(text.Caption(), "Text");
    EXPECT_FALSE(text.Transparent());
    EXPECT_EQ(text.cursor().shape(), Qt::PointingHandCursor);

    TDisplayBARGRAPH bar;
    EXPECT_EQ(bar.Orientation(), 1);
    EXPECT_EQ(bar.size(), QSize(10, 100));
    EXPECT_EQ(bar.Maximum(), 255);
    EXPECT_EQ(bar.Minimum(), 0);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_FALSE(bar.HasValue());
    EXPECT_EQ(bar.cursor().shape(), Qt::PointingHandCursor);

    TDisplayGAUGE gauge;
    EXPECT_EQ(gauge.Kind(), 2);
    EXPECT_EQ(gauge.size(), QSize(60, 200));
    EXPECT_EQ(gauge.MinValue(), 0);
    EXPECT_EQ(gauge.MaxValue(), 200);
    EXPECT_EQ(gauge.Progress(), 100);
    EXPECT_TRUE(gauge.CalcPercents());
    EXPECT_FALSE(gauge.HasValue());
    EXPECT_EQ(gauge.Text(), "---") << "no value given yet";
    gauge.SetHasValue(true);
    EXPECT_EQ(gauge.Text(), "50%");
    EXPECT_EQ(gauge.cursor().shape(), Qt::PointingHandCursor);
}

TEST(DisplayWidgets, ValueWidthFollowsFontSize) {
    TDisplayVAL val;
    for (int points : {6, 10, 24}) {
        val.SetFontSize(points);
        EXPECT_EQ(val.FontSize(), points);
        EXPECT_EQ(val.width(), 5 * points);
    }
    // The height follows the font.
    val.SetFontSize(8);
    const int small = val.height();
    val.SetFontSize(30);
    EXPECT_GT(val.height(), small);
}

// A value too long for its box (5 x the font size) is drawn in a smaller
// size of the font, whole; the widget's size, width and stored size stay.
TEST(DisplayWidgets, ValueTooLongForItsBoxIsDrawnSmaller) {
    QWidget window;
    TDisplayVAL val(&window);
    window.show();
    struct Case {
        int points;
        const char* text;
        bool shrinks;
    };
    for (const Case& c :
         {Case{9, "4.29497E+09", true}, Case{9, "6553.5°C", true},
          Case{12, "-2147483648 kWh", true}, Case{9, "1.5", false}, Case{24, "12.5bar", false}}) {
        val.SetFontSize(c.points);
        val.ShowText(QString::fromUtf8(c.text));
        const QFont drawn = val.TextFont();
        const double advance = QFontMetricsF(drawn).horizontalAdvance(val.text());
        // Inside the box's border, with a pixel of air.
        EXPECT_LE(advance, val.width() - 4) << c.text << " at " << drawn.pointSizeF();
        if (c.shrinks)
            EXPECT_LT(drawn.pointSizeF(), c.points) << c.text;
        else
            EXPECT_EQ(drawn, val.font()) << c.text;
        EXPECT_EQ(val.FontSize(), c.points) << c.text;
        EXPECT_EQ(val.width(), 5 * c.points) << c.text;
        EXPECT_EQ(std::get<ProjectValue>(val.ProjectSection()).FontSize, c.points) << c.text;
    }
    // Short again: the whole size again.
    val.SetFontSize(9);
    val.ShowText("4.29497E+09");
    ASSERT_NE(val.TextFont(), val.font());
    val.ShowText("7");
    EXPECT_EQ(val.TextFont(), val.font());
}

TEST(DisplayWidgets, ColoursAreKeptAsStored) {
    const TColor face = TColors::BtnFaceColour;
    TDisplayVAL val;
    val.SetColor(face);
    val.SetFontColor(TColors::Rgb(255, 0, 0));
    EXPECT_EQ(val.Color(), face);
    EXPECT_EQ(val.palette().color(QPalette::Base), ToQColor(face));
    EXPECT_EQ(val.palette().color(QPalette::Text), QColor(255, 0, 0));

    TDisplayTEXT text;
    text.SetColor(TColors::Rgb(0, 0, 255));
    text.SetFontColor(face);
    EXPECT_EQ(text.FontColor(), face);
    EXPECT_EQ(text.palette().color(QPalette::Window), QColor(0, 0, 255));
    text.SetTransparent(true);
    EXPECT_FALSE(text.autoFillBackground());
}

TEST(DisplayWidgets, TextSizesItself) {
    TDisplayTEXT text;
    text.SetCaption("Zbiornik");
    const QSize small = text.size();
    text.SetCaption("Zbiornik wody pitnej");
    EXPECT_GT(text.width(), small.width());
    text.SetFontSize(20);
    EXPECT_GT(text.height(), small.height());
}

TEST(DisplayWidgets, GaugeRangeAcceptedWhateverItWasBefore) {
    TDisplayGAUGE gauge;
    gauge.SetHasValue(true);  // its text tells the progress
    gauge.SetRange(300, 500); // above the old maximum
    EXPECT_EQ(gauge.MinValue(), 300);
    EXPECT_EQ(gauge.MaxValue(), 500);
    EXPECT_EQ(gauge.Progress(), 300);
    gauge.SetRange(-50, -10); // below the old minimum
    EXPECT_EQ(gauge.MinValue(), -50);
    EXPECT_EQ(gauge.MaxValue(), -10);
    EXPECT_EQ(gauge.Progress(), -10);
    gauge.SetRange(7, 7);
    EXPECT_EQ(gauge.Text(), "0%");
    gauge.SetRange(500, 100); // reversed: repaired
    EXPECT_EQ(gauge.MinValue(), 100);
    EXPECT_EQ(gauge.MaxValue(), 500);
}

TEST(DisplayWidgets, GaugeProgressHeldWithinRange) {
    TDisplayGAUGE gauge;
    gauge.SetProgress(300);
    EXPECT_EQ(gauge.Progress(), 200);
    EXPECT_EQ(gauge.Text(), "100%");
    gauge.SetProgress(-1);
    EXPECT_EQ(gauge.Progress(), 0);
    gauge.SetProgress(50);
    gauge.SetCalcPercents(false);
    gauge.SetSuffix("");
    EXPECT_EQ(gauge.Text(), "50");
}

TEST(DisplayWidgets, BargraphKeepsAnyPositionAndNoNegativeMaximum) {
    TDisplayBARGRAPH bar;
    bar.SetPosition(-3);
    EXPECT_EQ(bar.Position(), -3);
    bar.SetMaximum(-10);
    EXPECT_EQ(bar.Maximum(), 0);
}

// The filled part is drawn in ForeColor, the rest in BackColor, for every
// kind; before any value, none is filled.
TEST(DisplayWidgets, GaugeDrawsFilledAndEmptyParts) {
    const QColor fore(200, 0, 0), back(0, 0, 200);
    struct Case {
        int kind;
        QSize size;
        QPoint filled, empty; // points inside each part at progress 150 of 0..200
    };
    const Case cases[] = {
        {1, {200, 40}, {10, 20}, {190, 20}},
        {2, {40, 200}, {20, 190}, {20, 10}},
        {3, {100, 100}, {85, 25}, {15, 25}}, // clockwise from twelve o'clock, around the hub
    };
    for (const Case& c : cases) {
        TDisplayGAUGE gauge;
        gauge.SetKind(c.kind);
        gauge.resize(c.size);
        gauge.SetForeColor(FromQColor(fore));
        gauge.SetBackColor(FromQColor(back));
        EXPECT_EQ(gauge.grab().toImage().pixelColor(c.filled), back)
            << "kind " << c.kind << ": without a value no part is reached";
        gauge.SetProgress(150);
        const QImage image = gauge.grab().toImage();
        EXPECT_EQ(image.pixelColor(c.filled), fore) << "kind " << c.kind;
        EXPECT_EQ(image.pixelColor(c.empty), back) << "kind " << c.kind;
    }
}

// The text's size is fitted once per shape of text and kept: a value drawn
// after others of other lengths looks as it does drawn first, for every kind
// that carries text.
TEST(DisplayWidgets, GaugeTextLooksTheSameWhateverCameBefore) {
    for (const int kind : {0, 1, 2, 3, 4}) {
        const auto make = [kind] {
            auto gauge = std::make_unique<TDisplayGAUGE>();
            gauge->SetKind(kind);
            gauge->resize(120, 60);
            gauge->SetRange(0, 2000);
            return gauge;
        };
        const auto drawnFirst = [&](int progress) {
            auto gauge = make();
            gauge->SetProgress(progress);
            return gauge->grab().toImage();
        };
        // 2 %, 50 %, 100 % (three shapes of text), then 2 % and 50 % again
        auto gauge = make();
        for (const int progress : {40, 1000, 2000, 40, 1000}) {
            gauge->SetProgress(progress);
            EXPECT_EQ(gauge->grab().toImage(), drawnFirst(progress))
                << "kind " << kind << ", progress " << progress;
        }
        EXPECT_NE(drawnFirst(40), drawnFirst(1000)) << "kind " << kind;
    }
}

// A section of every kind, none at its defaults, written to a project and
// read back, makes a widget of its kind that gives the same section back.
TEST(DisplayKinds, EverySectionComesBackThroughTheFileAndItsWidget) {
    ProjectValue value;
    value.Left = 33;
    value.Top = -4;
    value.BackColor = TColors::BtnFaceColour;
    value.FontColor = TColors::Rgb(255, 0, 0);
    value.FontSize = 14;
    value.RegisterName = "Temp";
    ProjectText text;
    text.Text = "Kocioł";
    text.BackColor = TColors::Rgb(0, 0, 255);
    text.FontColor = TColors::System(TColors::HotLight);
    text.FontSize = 12;
    text.Transparent = true;
    text.RegisterName = "kept";
    ProjectBar bar;
    bar.Orientation = BarHorizontal;
    bar.Width = 150;
    bar.Height = 24;
    bar.Max = 300;
    bar.RegisterName = "Poziom";
    ProjectGauge gauge;
    gauge.Style = gkNeedle;
    gauge.Width = 120;
    gauge.Height = 90;
    gauge.Min = -10;
    gauge.Max = 10;
    gauge.DisplayPercents = false;
    gauge.ForeColor = TColors::Rgb(0, 255, 0);
    gauge.BackColor = TColors::System(TColors::Window);
    gauge.RegisterName = "Pompa";
    VisualisationProject project;
    project.Widgets = {value, text, bar, gauge}; // in the order a project is read

    IniFile ini;
    WriteProject(ini, project);
    const VisualisationProject read = ReadProject(ini);
    ASSERT_EQ(read.Widgets.size(), project.Widgets.size());
    QWidget picture;
    std::set<const QMetaObject*> made;
    for (size_t i = 0; i < read.Widgets.size(); ++i) {
        const ProjectWidget& section = read.Widgets[i];
        EXPECT_TRUE(section == project.Widgets[i]) << "section " << i;
        const DisplayKind& kind = DisplayKindOf(section);
        TDisplayWidget* widget = kind.FromSection(section, &picture);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->Widget()->metaObject(), kind.Widget);
        EXPECT_EQ(widget->Widget()->parentWidget(), &picture);
        EXPECT_EQ(qobject_cast<TDisplayWidget*>(widget->Widget()), widget);
        EXPECT_TRUE(widget->ProjectSection() == section) << kind.Widget->className();
        made.insert(kind.Widget);
    }
    EXPECT_EQ(made.size(), DisplayKinds().size()) << "a section of every kind";
}

} // namespace
