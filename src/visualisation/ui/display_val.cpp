// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/ui/display_val.h"

#include "visualisation/ui/tcolor_qt.h"
#include "widgets/shrink_to_fit.h"

#include <QEvent>
#include <QFontInfo>
#include <QPainter>

namespace {

// Where the text goes in the box: inside its one-pixel border, with a little air.
QRect TextRect(const QRect& box) {
    return box.adjusted(3, 1, -2, -1);
}

} // namespace

TDisplayVAL::TDisplayVAL(QWidget* owner) : QLineEdit(owner) {
    setReadOnly(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A display: no caret, no selection, no edit menu of its own.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // The width is 5 x the size in points, room for a value and its unit in
    // Tahoma; where Tahoma is missing, the font that stands in is narrowed to
    // about its width.
    QFont f = font();
    f.setFamily(QStringLiteral("Tahoma"));
    if (QFontInfo(f).family() != QLatin1String("Tahoma")) f.setStretch(QFont::Condensed);
    setFont(f);
    setText(QStringLiteral("0"));
    resize(20, sizeHint().height());
    ApplyColours();
}

void TDisplayVAL::SetColor(TColor colour) {
    color_ = colour;
    ApplyColours();
}

void TDisplayVAL::SetFontColor(TColor colour) {
    fontColor_ = colour;
    ApplyColours();
}

void TDisplayVAL::SetFontSize(int points) {
    QFont f = font();
    f.setPointSize(points > 0 ? points : 1);
    setFont(f);
    resize(5 * points, sizeHint().height());
    setCursorPosition(0);
}

void TDisplayVAL::ShowText(const QString& text) {
    if (!isVisible()) {
        if (text == this->text())
            pending_.reset();
        else if (pending_ != text)
            pending_ = text;
        return;
    }
    pending_.reset();
    if (text == this->text()) return;
    setText(text);
    // A text wider than the field shows its start.
    setCursorPosition(0);
}

void TDisplayVAL::showEvent(QShowEvent* event) {
    if (pending_) {
        setText(*pending_);
        setCursorPosition(0);
        pending_.reset();
    }
    QLineEdit::showEvent(event);
}

void TDisplayVAL::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, palette().color(QPalette::Base));
    p.setPen(QColor(0x7A, 0x7A, 0x7A));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::Text));
    p.setFont(TextFont());
    // Clipped at the right edge: a text wider than the box even at the
    // smallest size shows its start.
    p.drawText(TextRect(r), Qt::AlignVCenter | Qt::AlignLeft, text());
}

QFont TDisplayVAL::TextFont() const {
    // Worked out again only when the text, the width or the font changed:
    // values change many times a second, mostly to texts of the same length.
    const QString shown = DisplayText();
    const int width = TextRect(rect()).width();
    if (fitted_.Width != width || fitted_.Text != shown || fitted_.Designed != font()) {
        fitted_ = {shown, width, font(), FontToFit(shown, font(), width)};
    }
    return fitted_.Font;
}

void TDisplayVAL::ApplyColours() {
    QPalette p = palette();
    const QColor base = ToQColor(color_);
    const QColor fore = ToQColor(fontColor_);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::Text, fore);
    }
    setPalette(p);
}

void TDisplayVAL::changeEvent(QEvent* event) {
    // System colours follow a change of the desktop's palette.
    if (event->type() == QEvent::ApplicationPaletteChange) ApplyColours();
    QLineEdit::changeEvent(event);
}
