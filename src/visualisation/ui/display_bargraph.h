// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TDisplayBARGRAPH: a progress bar from 0 to its maximum, horizontal or vertical.

#include "visualisation/ui/display_widget.h"

#include <QString>
#include <QWidget>

class TFEditDispBargraph;

class TDisplayBARGRAPH : public QWidget, public TDisplayWidget {
    Q_OBJECT
    Q_INTERFACES(TDisplayWidget)
public:
    using Section = ProjectBar;
    using Editor = TFEditDispBargraph;

    // Vertical, 10 x 100, maximum 255, position 0, a hand cursor.
    explicit TDisplayBARGRAPH(QWidget* owner = nullptr);

    // 0 horizontal, 1 vertical (BarHorizontal, BarVertical).
    int Orientation() const { return orientation_; }
    void SetOrientation(int orientation);
    int Minimum() const { return 0; } // always
    int Maximum() const { return maximum_; }
    // A negative maximum is taken as 0.
    void SetMaximum(int maximum);
    // Any number is kept; one outside 0..Maximum() shows as a full or an empty bar.
    int Position() const { return position_; }
    // Also gives the bar a value to show.
    void SetPosition(int position);
    // Without a value (as built, or bound to a register that has given none
    // yet) the trough is hatched and holds no bar.
    bool HasValue() const { return hasValue_; }
    void SetHasValue(bool hasValue);
    int Step() const { return 1; }

    // As one of the window's widgets (display_bargraph_kind.cpp): the
    // position from the first slot of its name; edited through the popup
    // menu only.
    QWidget* Widget() override { return this; }
    void ShowSnapshot(const VisualisationSnapshot& snapshot) override;
    ProjectWidget ProjectSection() const override;
    void ReadSection(const ProjectBar& section);
    bool Edit(const DisplayEditors& editors) override;
    bool EditedOnDoubleClick() const override { return false; }
    void ToEditor(TFEditDispBargraph& editor) const;
    void FromEditor(const TFEditDispBargraph& editor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int orientation_ = 1;
    int maximum_ = 255;
    int position_ = 0;
    bool hasValue_ = false;
};
