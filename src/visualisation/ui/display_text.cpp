// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/ui/display_text.h"

#include "visualisation/ui/tcolor_qt.h"

#include <QEvent>

// The background is filled by default so the Window colour set by ApplyColours shows. The colours
// are applied before the caption, so the first adjustSize already measures the label with its
// final palette.
TDisplayTEXT::TDisplayTEXT(QWidget* owner) : QLabel(owner) {
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    setMargin(0);
    setIndent(0);
    setAutoFillBackground(true);
    ApplyColours();
    SetCaption(QStringLiteral("Text"));
}

void TDisplayTEXT::SetCaption(const QString& caption) {
    setText(caption);
    adjustSize();
}

void TDisplayTEXT::SetColor(TColor colour) {
    color_ = colour;
    ApplyColours();
}

void TDisplayTEXT::SetFontColor(TColor colour) {
    fontColor_ = colour;
    ApplyColours();
}

void TDisplayTEXT::SetFontSize(int points) {
    QFont f = font();
    // QFont takes no point size below 1, so a size of 0 or less from a project section or an
    // editor becomes 1 point.
    f.setPointSize(points > 0 ? points : 1);
    setFont(f);
    // The label is resized to its text in the new font, so it grows or shrinks with the size.
    adjustSize();
}

void TDisplayTEXT::SetTransparent(bool on) {
    transparent_ = on;
    setAutoFillBackground(!on);
    update();
}

void TDisplayTEXT::ApplyColours() {
    QPalette p = palette();
    const QColor back = ToQColor(color_);
    const QColor fore = ToQColor(fontColor_);
    // All three colour groups get the same colours, so the label looks the same in an inactive
    // window or while disabled.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, back);
        p.setColor(g, QPalette::WindowText, fore);
    }
    setPalette(p);
}

void TDisplayTEXT::changeEvent(QEvent* event) {
    // System colours are worked out again when the desktop's palette changes.
    if (event->type() == QEvent::ApplicationPaletteChange) ApplyColours();
    QLabel::changeEvent(event);
}
