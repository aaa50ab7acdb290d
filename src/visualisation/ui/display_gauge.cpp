#include "visualisation/ui/display_gauge.h"

#include "visualisation/ui/tcolor_qt.h"
#include "visualisation/widget_rules.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Black or white, whichever reads better on `background`.
QColor TextOn(const QColor& background) {
    const double luminance =
        0.299 * background.redF() + 0.587 * background.greenF() + 0.114 * background.blueF();
    return luminance > 0.55 ? QColor(0x1A, 0x1A, 0x1A) : QColor(Qt::white);
}

// A bold font whose text fits `box`.
QFont FittingFont(QFont font, const QString& text, const QRectF& box) {
    font.setBold(true);
    int px = std::clamp(static_cast<int>(std::min(box.height() * 0.7, 40.0)), 7, 40);
    for (; px > 7; --px) {
        font.setPixelSize(px);
        const QFontMetricsF m(font);
        if (m.horizontalAdvance(text) <= box.width() - 4 && m.height() <= box.height()) break;
    }
    font.setPixelSize(px);
    return font;
}

// The text in `box`, in a colour that reads on the filled part where it lies
// over `filled` and on the empty part elsewhere.
void DrawSplitText(QPainter& p, const QRectF& box, const QString& text, const QPainterPath& filled,
                   const QColor& fore, const QColor& back) {
    p.setFont(FittingFont(p.font(), text, box));
    QPainterPath all;
    all.addRect(box.adjusted(-2, -2, 2, 2));
    p.save();
    p.setClipPath(all.subtracted(filled));
    p.setPen(TextOn(back));
    p.drawText(box, Qt::AlignCenter, text);
    p.setClipPath(filled);
    p.setPen(TextOn(fore));
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

// A mid-grey outline: it stays visible on a light and on a dark picture.
void DrawFrame(QPainter& p, const QPainterPath& outline) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(128, 128, 128), 1.0));
    p.drawPath(outline);
    p.restore();
}

} // namespace

TDisplayGAUGE::TDisplayGAUGE(QWidget* owner) : QWidget(owner) {
    setCursor(Qt::PointingHandCursor);
    resize(60, 200);
}

void TDisplayGAUGE::SetKind(int kind) {
    kind = std::clamp(kind, 0, GaugeKindCount - 1);
    if (kind == kind_) return;
    kind_ = kind;
    update();
}

void TDisplayGAUGE::SetRange(int minValue, int maxValue) {
    if (minValue > maxValue) std::swap(minValue, maxValue);
    const int progress = ClampProgress(progress_, minValue, maxValue);
    if (minValue == min_ && maxValue == max_ && progress == progress_) return;
    min_ = minValue;
    max_ = maxValue;
    progress_ = progress;
    update();
}

void TDisplayGAUGE::SetProgress(int value) {
    value = ClampProgress(value, min_, max_);
    if (value == progress_) return;
    progress_ = value;
    update();
}

void TDisplayGAUGE::SetForeColor(TColor colour) {
    if (colour == fore_) return;
    fore_ = colour;
    update();
}

void TDisplayGAUGE::SetBackColor(TColor colour) {
    if (colour == back_) return;
    back_ = colour;
    update();
}

void TDisplayGAUGE::SetCalcPercents(bool on) {
    if (on == calcPercents_) return;
    calcPercents_ = on;
    update();
}

void TDisplayGAUGE::SetSuffix(const QString& suffix) {
    if (suffix == suffix_) return;
    suffix_ = suffix;
    update();
}

QString TDisplayGAUGE::Text() const {
    return GaugeText(progress_, min_, max_, calcPercents_, suffix_);
}

void TDisplayGAUGE::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ApplicationPaletteChange) update();
    QWidget::changeEvent(event);
}

void TDisplayGAUGE::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fore = ToQColor(fore_, palette());
    const QColor back = ToQColor(back_, palette());
    const double f = GaugeFraction(progress_, min_, max_);
    const QString text = Text();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (box.width() < 2 || box.height() < 2) return;

    switch (kind_) {
    case gkText: {
        QPainterPath plate;
        plate.addRoundedRect(box, 3, 3);
        p.fillPath(plate, back);
        DrawFrame(p, plate);
        DrawSplitText(p, box, text, QPainterPath(), fore, back);
        break;
    }
    case gkHorizontalBar:
    case gkVerticalBar: {
        QPainterPath outline;
        outline.addRect(box);
        p.fillPath(outline, back);
        QRectF filledRect = box;
        if (kind_ == gkVerticalBar)
            filledRect.setTop(box.bottom() - f * box.height());
        else
            filledRect.setWidth(f * box.width());
        QPainterPath filled;
        filled.addRect(filledRect);
        p.fillPath(filled, fore);
        DrawFrame(p, outline);
        DrawSplitText(p, box, text, filled, fore, back);
        break;
    }
    case gkPie: {
        // A ring filled clockwise from twelve o'clock around a disc that carries the text.
        const double side = std::min(box.width(), box.height());
        QRectF disc(0, 0, side, side);
        disc.moveCenter(box.center());
        QPainterPath face;
        face.addEllipse(disc);
        p.fillPath(face, back);
        if (f > 0) {
            QPainterPath filled;
            filled.moveTo(disc.center());
            filled.arcTo(disc, 90.0, -360.0 * f);
            filled.closeSubpath();
            p.fillPath(filled, fore);
        }
        const double inner = side * 0.36;
        QPainterPath hub;
        hub.addEllipse(disc.center(), inner, inner);
        p.fillPath(hub, back);
        QColor ring = TextOn(back);
        ring.setAlpha(60);
        p.save();
        p.setPen(QPen(ring, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(hub);
        p.restore();
        DrawFrame(p, face);
        QRectF textBox(0, 0, inner * 1.7, inner * 1.1);
        textBox.moveCenter(disc.center());
        DrawSplitText(p, textBox, text, QPainterPath(), fore, back);
        break;
    }
    case gkNeedle: {
        QPainterPath plate;
        plate.addRoundedRect(box, 4, 4);
        p.fillPath(plate, back);
        DrawFrame(p, plate);
        // A half dial over a strip for the text.
        const double textHeight = std::max(12.0, box.height() * 0.24);
        const double radius =
            std::max(2.0, std::min(box.width() / 2 - 6, box.height() - textHeight - 10));
        const QPointF centre(box.center().x(), box.top() + 5 + radius);
        const QRectF dial(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        const QColor ink = TextOn(back);

        // The reached part of the scale as a band along the rim, from the left.
        const double band = std::max(3.0, radius * 0.16);
        const QRectF rim = dial.adjusted(band / 2, band / 2, -band / 2, -band / 2);
        p.save();
        p.setBrush(Qt::NoBrush);
        QColor track = ink;
        track.setAlpha(40);
        p.setPen(QPen(track, band, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(rim, 180 * 16, -180 * 16);
        if (f > 0) {
            p.setPen(QPen(fore, band, Qt::SolidLine, Qt::FlatCap));
            p.drawArc(rim, 180 * 16, -static_cast<int>(std::lround(180 * 16 * f)));
        }
        // Ticks every tenth.
        p.setPen(QPen(ink, 1.0));
        for (int i = 0; i <= 10; ++i) {
            const double a = std::numbers::pi * (1.0 - i / 10.0);
            const QPointF dir(std::cos(a), -std::sin(a));
            const double inner = radius - band - (i % 5 == 0 ? radius * 0.14 : radius * 0.07);
            p.drawLine(centre + dir * inner, centre + dir * (radius - band));
        }
        // The needle and its hub.
        const double a = std::numbers::pi * (1.0 - f);
        const QPointF tip = centre + QPointF(std::cos(a), -std::sin(a)) * (radius - band * 0.5);
        p.setPen(QPen(ink, std::max(1.5, radius * 0.04), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre, tip);
        p.setPen(Qt::NoPen);
        p.setBrush(fore);
        p.drawEllipse(centre, std::max(2.5, radius * 0.08), std::max(2.5, radius * 0.08));
        p.restore();

        const QRectF textBox(box.left() + 2, centre.y() + 3, box.width() - 4,
                             std::max(8.0, box.bottom() - centre.y() - 5));
        DrawSplitText(p, textBox, text, QPainterPath(), fore, back);
        break;
    }
    }
}
