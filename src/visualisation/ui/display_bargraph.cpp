// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/ui/display_bargraph.h"

#include "visualisation/widget_rules.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// Every setter below returns early when nothing changes, so a tick that brings the same value
// costs no repaint.
TDisplayBARGRAPH::TDisplayBARGRAPH(QWidget* owner) : QWidget(owner) {
    setCursor(Qt::PointingHandCursor);
    // Every pixel is painted: nothing behind needs drawing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // 10 x 100 suits the vertical orientation the bar starts in; a project section or the editor
    // resizes it afterwards.
    resize(10, 100);
}

void TDisplayBARGRAPH::SetOrientation(int orientation) {
    // Any number other than BarHorizontal is taken as vertical, so an unknown orientation from a
    // project still draws a bar.
    orientation = orientation == BarHorizontal ? BarHorizontal : BarVertical;
    if (orientation == orientation_) return;
    orientation_ = orientation;
    update();
}

void TDisplayBARGRAPH::SetMaximum(int maximum) {
    maximum = std::max(maximum, 0);
    if (maximum == maximum_) return;
    maximum_ = maximum;
    update();
}

void TDisplayBARGRAPH::SetPosition(int position) {
    // Before the equality check: giving a bar without a value the position it already holds still
    // makes it show a bar.
    SetHasValue(true);
    if (position == position_) return;
    position_ = position;
    update();
}

void TDisplayBARGRAPH::SetHasValue(bool hasValue) {
    if (hasValue == hasValue_) return;
    hasValue_ = hasValue;
    update();
}

void TDisplayBARGRAPH::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect outer = rect();
    // A sunken trough with a green fill, as progress bars look on the plant's PCs.
    p.fillRect(outer, QColor(0xBC, 0xBC, 0xBC));
    // Inside the one-pixel grey border; a widget 2 pixels or less across in either direction has
    // no trough and shows only the border.
    const QRect trough = outer.adjusted(1, 1, -1, -1);
    if (trough.isEmpty()) return;
    p.fillRect(trough, QColor(0xE6, 0xE6, 0xE6));
    if (!hasValue_) {
        // No value yet: a hatched trough, unlike an empty bar (a value of 0).
        p.fillRect(trough, QBrush(QColor(0xA0, 0xA0, 0xA0), Qt::BDiagPattern));
        return;
    }

    const double f = BarFillFraction(position_, maximum_, orientation_);
    QRect fill = trough;
    if (orientation_ == BarVertical) {
        // A vertical bar grows up from the bottom: a trough 98 high at f = 0.5 gives h = 49, and
        // the fill covers its lowest 49 rows.
        const int h = static_cast<int>(std::lround(f * trough.height()));
        fill.setTop(trough.bottom() + 1 - h);
    } else {
        // A horizontal bar grows from the left edge.
        fill.setWidth(static_cast<int>(std::lround(f * trough.width())));
    }
    // A fill that rounds to no pixels leaves the plain trough.
    if (fill.isEmpty()) return;
    // The gradient runs across the bar's thickness, so every row or column of the fill is shaded
    // alike whatever its length.
    QLinearGradient shade(fill.topLeft(),
                          orientation_ == BarVertical ? fill.topRight() : fill.bottomLeft());
    shade.setColorAt(0.0, QColor(0x3C, 0xC8, 0x4A));
    shade.setColorAt(0.5, QColor(0x06, 0xB0, 0x25));
    shade.setColorAt(1.0, QColor(0x04, 0x96, 0x1E));
    p.fillRect(fill, shade);
}
