// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/ui/display_gauge.h"

#include "visualisation/ui/tcolor_qt.h"
#include "visualisation/widget_rules.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// Black or white, whichever reads better on `background`.
QColor TextOn(const QColor& background) {
    const double luminance =
        0.299 * background.redF() + 0.587 * background.greenF() + 0.114 * background.blueF();
    return luminance > 0.55 ? QColor(0x1A, 0x1A, 0x1A) : QColor(Qt::white);
}

// A bold font whose text fits `box`. The search runs once per shape of the
// text (its digits all alike) and size of the box, as values change every tick.
const QFont& FittingFont(const QFont& base, const QString& text, const QRectF& box,
                         TDisplayGAUGE::TextFit& fit) {
    QString shape = text;
    for (QChar& c : shape)
        if (c.isDigit()) c = QLatin1Char('0');
    if (fit.Box != box.size() || fit.Base != base) fit = {box.size(), base, {}};
    for (qsizetype i = 0; i < fit.Fonts.size(); ++i)
        if (fit.Fonts[i].first == shape) {
            fit.Fonts.move(i, 0);
            return fit.Fonts.front().second;
        }
    QFont font = base;
    font.setBold(true);
    int px = std::clamp(static_cast<int>(std::min(box.height() * 0.7, 40.0)), 7, 40);
    for (; px > 7; --px) {
        font.setPixelSize(px);
        const QFontMetricsF m(font);
        if (m.horizontalAdvance(shape) <= box.width() - 4 && m.height() <= box.height()) break;
    }
    font.setPixelSize(px);
    if (fit.Fonts.size() == TDisplayGAUGE::TextFit::Shapes) fit.Fonts.removeLast();
    fit.Fonts.prepend({shape, font});
    return fit.Fonts.front().second;
}

void DrawText(QPainter& p, const QRectF& box, const QString& text, const QColor& colour,
              TDisplayGAUGE::TextFit& fit) {
    // The painter keeps the widget's font, the base of every fit.
    const QFont base = p.font();
    p.setFont(FittingFont(base, text, box, fit));
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
    p.setFont(base);
}

// A mid-grey outline: it stays visible on a light and on a dark picture.
void DrawFrame(QPainter& p, const QPainterPath& outline) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(128, 128, 128), 1.0));
    p.drawPath(outline);
    p.restore();
}

// The half dial of a needle gauge over a strip for the text.
struct NeedleDial {
    double radius;
    QPointF centre;
    double band; // width of the scale along the rim
    QRectF rim;  // where the scale's middle runs
};

NeedleDial NeedleDialIn(const QRectF& box) {
    NeedleDial d;
    const double textHeight = std::max(12.0, box.height() * 0.24);
    d.radius = std::max(2.0, std::min(box.width() / 2 - 6, box.height() - textHeight - 10));
    d.centre = QPointF(box.center().x(), box.top() + 5 + d.radius);
    const QRectF circle(d.centre.x() - d.radius, d.centre.y() - d.radius, 2 * d.radius,
                        2 * d.radius);
    d.band = std::max(3.0, d.radius * 0.16);
    d.rim = circle.adjusted(d.band / 2, d.band / 2, -d.band / 2, -d.band / 2);
    return d;
}

// What does not move: the plate, the scale's track and the ticks every tenth.
void DrawNeedleFace(QPainter& p, const QRectF& box, const NeedleDial& d, const QColor& back) {
    QPainterPath plate;
    plate.addRoundedRect(box, 4, 4);
    p.fillPath(plate, back);
    DrawFrame(p, plate);
    const QColor ink = TextOn(back);
    QColor track = ink;
    track.setAlpha(40);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(track, d.band, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(d.rim, 180 * 16, -180 * 16);
    p.setPen(QPen(ink, 1.0));
    for (int i = 0; i <= 10; ++i) {
        const double a = std::numbers::pi * (1.0 - i / 10.0);
        const QPointF dir(std::cos(a), -std::sin(a));
        const double inner = d.radius - d.band - (i % 5 == 0 ? d.radius * 0.14 : d.radius * 0.07);
        p.drawLine(d.centre + dir * inner, d.centre + dir * (d.radius - d.band));
    }
}

bool IsBar(int kind) {
    return kind == gkHorizontalBar || kind == gkVerticalBar;
}

} // namespace

TDisplayGAUGE::TDisplayGAUGE(QWidget* owner) : QWidget(owner) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent, IsBar(kind_));
    resize(60, 200);
}

void TDisplayGAUGE::SetKind(int kind) {
    kind = std::clamp(kind, 0, GaugeKindCount - 1);
    if (kind == kind_) return;
    kind_ = kind;
    // Bars cover every pixel: nothing behind them needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent, IsBar(kind_));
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
    SetHasValue(true);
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

void TDisplayGAUGE::SetHasValue(bool hasValue) {
    if (hasValue == hasValue_) return;
    hasValue_ = hasValue;
    update();
}

QString TDisplayGAUGE::Text() const {
    if (!hasValue_) return QString::fromLatin1(WidgetNoValueText);
    return GaugeText(progress_, min_, max_, calcPercents_, suffix_);
}

void TDisplayGAUGE::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ApplicationPaletteChange) update();
    if (event->type() == QEvent::FontChange) fit_ = {};
    QWidget::changeEvent(event);
}

void TDisplayGAUGE::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fore = ToQColor(fore_, palette());
    const QColor back = ToQColor(back_, palette());
    const double f = hasValue_ ? GaugeFraction(progress_, min_, max_) : 0.0;
    const QString text = Text();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (box.width() < 2 || box.height() < 2) return;

    switch (kind_) {
    case gkText: {
        QPainterPath plate;
        plate.addRoundedRect(box, 3, 3);
        p.fillPath(plate, back);
        DrawFrame(p, plate);
        DrawText(p, box, text, TextOn(back), fit_);
        break;
    }
    case gkHorizontalBar:
    case gkVerticalBar: {
        // The empty and the filled part each with the text in its own
        // readable colour, clipped to the part.
        const QRect r = rect();
        QRect filled = r, empty = r;
        if (kind_ == gkVerticalBar) {
            const int h = static_cast<int>(std::lround(f * r.height()));
            filled.setTop(r.bottom() + 1 - h);
            empty.setBottom(filled.top() - 1);
        } else {
            const int w = static_cast<int>(std::lround(f * r.width()));
            filled.setWidth(w);
            empty.setLeft(r.left() + w);
        }
        p.setRenderHint(QPainter::Antialiasing, false);
        for (const auto& [part, colour] : {std::pair{empty, back}, std::pair{filled, fore}}) {
            if (part.isEmpty()) continue;
            p.setClipRect(part);
            p.fillRect(part, colour);
            DrawText(p, QRectF(r), text, TextOn(colour), fit_);
        }
        p.setClipping(false);
        p.setPen(QColor(128, 128, 128));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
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
        DrawText(p, textBox, text, TextOn(back), fit_);
        break;
    }
    case gkNeedle: {
        const NeedleDial dial = NeedleDialIn(box);
        // The plate, the scale's track and its ticks only change with the size
        // and the colour: drawn once, then copied.
        const qreal dpr = devicePixelRatioF();
        if (face_.size() != size() * dpr || faceBack_ != back.rgba()) {
            face_ = QPixmap(size() * dpr);
            face_.setDevicePixelRatio(dpr);
            face_.fill(Qt::transparent);
            QPainter fp(&face_);
            fp.setRenderHint(QPainter::Antialiasing);
            DrawNeedleFace(fp, box, dial, back);
            faceBack_ = back.rgba();
        }
        p.drawPixmap(0, 0, face_);

        // The reached part of the scale as a band along the rim, from the left.
        if (f > 0) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(fore, dial.band, Qt::SolidLine, Qt::FlatCap));
            p.drawArc(dial.rim, 180 * 16, -static_cast<int>(std::lround(180 * 16 * f)));
        }
        const QRectF textBox(box.left() + 2, dial.centre.y() + 3, box.width() - 4,
                             std::max(8.0, box.bottom() - dial.centre.y() - 5));
        if (!hasValue_) {
            DrawText(p, textBox, text, TextOn(back), fit_);
            break; // no needle while there is nothing to point at
        }
        // The needle and its hub.
        const double a = std::numbers::pi * (1.0 - f);
        const QPointF tip =
            dial.centre + QPointF(std::cos(a), -std::sin(a)) * (dial.radius - dial.band * 0.5);
        p.setPen(
            QPen(TextOn(back), std::max(1.5, dial.radius * 0.04), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(dial.centre, tip);
        p.setPen(Qt::NoPen);
        p.setBrush(fore);
        const double hub = std::max(2.5, dial.radius * 0.08);
        p.drawEllipse(dial.centre, hub, hub);

        DrawText(p, textBox, text, TextOn(back), fit_);
        break;
    }
    }
}
