// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/ui/preview_strip.h"

#include "visualisation/ui/tcolor_qt.h"

#include <QFrame>
#include <QHBoxLayout>

QFrame* MakePreviewStrip(QWidget* parent, bool withLayout) {
    auto* strip = new QFrame(parent);
    strip->setObjectName("Panel_Preview");
    strip->setFrameShape(QFrame::StyledPanel);
    strip->setFrameShadow(QFrame::Sunken);
    // The minimum height keeps the strip visible even when the preview inside it is small.
    strip->setMinimumHeight(44);
    // Grey as the window's own background, so white and transparent previews
    // show as they will look there.
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, QColor(176, 176, 176));
    strip->setPalette(pal);
    strip->setAutoFillBackground(true);
    if (withLayout) {
        auto* layout = new QHBoxLayout(strip);
        // With centred alignment, a preview that is narrower than the strip sits in the middle
        // rather than stretching.
        layout->setAlignment(Qt::AlignCenter);
    }
    return strip;
}

void SetPreviewColours(QWidget* preview, TColor background, TColor text) {
    QPalette pal = preview->palette();
    const QColor back = ToQColor(background);
    const QColor fore = ToQColor(text);
    // All three colour groups are set, so the preview looks the same when the dialog is inactive
    // or the preview is disabled. Base and Text cover edit boxes, while Window and WindowText
    // cover labels.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, back);
        pal.setColor(group, QPalette::Window, back);
        pal.setColor(group, QPalette::Text, fore);
        pal.setColor(group, QPalette::WindowText, fore);
    }
    preview->setPalette(pal);
}

void SetPreviewFontSize(QWidget* preview, int points) {
    QFont font = preview->font();
    // QFont needs a positive point size, so a size of 0 or -3 is shown as 1 point.
    font.setPointSize(points < 1 ? 1 : points);
    preview->setFont(font);
}
