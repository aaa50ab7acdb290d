// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TDisplayGAUGE: a gauge drawn in one of five kinds (text, horizontal bar,
// vertical bar, pie, needle dial) with its number over it: the percentage of
// the range reached or the progress itself, followed by Suffix.

#include "visualisation/tcolor.h"
#include "visualisation/ui/display_widget.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <utility>

class TFEditDispGauge;

class TDisplayGAUGE : public QWidget, public TDisplayWidget {
    Q_OBJECT
    Q_INTERFACES(TDisplayWidget)
public:
    using Section = ProjectGauge;
    using Editor = TFEditDispGauge;

    // Vertical bar, 60 x 200, range 0..200, progress 100, percentages on, a
    // hand cursor; black filled part on white.
    explicit TDisplayGAUGE(QWidget* owner = nullptr);

    int Kind() const { return kind_; }
    void SetKind(int kind); // 0..4 (GaugeKind); another number is taken as the nearer end
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    // Any range with minValue <= maxValue, whatever the range was before; a
    // reversed range is taken with its ends swapped. Progress is held within it.
    void SetRange(int minValue, int maxValue);
    int Progress() const { return progress_; }
    void SetProgress(int value); // the nearer bound when outside the range; gives it a value
    // Without a value (as built, or bound to a register that has given none
    // yet) it shows "---" and no part of its range reached: no bar, no
    // needle, no filled ring.
    bool HasValue() const { return hasValue_; }
    void SetHasValue(bool hasValue);
    TColor ForeColor() const { return fore_; }
    void SetForeColor(TColor colour);
    TColor BackColor() const { return back_; }
    void SetBackColor(TColor colour);
    bool CalcPercents() const { return calcPercents_; }
    void SetCalcPercents(bool on);
    QString Suffix() const { return suffix_; }
    void SetSuffix(const QString& suffix);
    // The text drawn over the gauge: WidgetNoValueText without a value.
    QString Text() const;

    // As one of the window's widgets (display_gauge_kind.cpp): every slot of
    // its name in turn, so of two registers of one name the later wins.
    QWidget* Widget() override { return this; }
    void ShowSnapshot(const VisualisationSnapshot& snapshot) override;
    ProjectWidget ProjectSection() const override;
    void ReadSection(const ProjectGauge& section);
    bool Edit(const DisplayEditors& editors) override;
    void ToEditor(TFEditDispGauge& editor) const;
    void FromEditor(const TFEditDispGauge& editor);

    // The text's fonts for the last few shapes of text (digits as 0), for a
    // box and the widget's font: a value moving across a power of ten
    // changes the shape back and forth. The fonts are kept, not made anew at
    // each paint: a font made anew is looked up again in the system's fonts
    // whenever Qt's font cache has let go of it, which costs more than the
    // whole paint.
    struct TextFit {
        static constexpr int Shapes = 4;
        QSizeF Box;
        QFont Base;
        QList<std::pair<QString, QFont>> Fonts; // the latest first
    };

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int kind_ = 2;
    int min_ = 0;
    int max_ = 200;
    int progress_ = 100;
    TColor fore_ = TColors::Black;
    TColor back_ = TColors::White;
    bool calcPercents_ = true;
    bool hasValue_ = false;
    QString suffix_ = QStringLiteral("%");
    TextFit fit_;
    QPixmap face_; // the needle dial's unmoving parts
    QRgb faceBack_ = 0;
};
