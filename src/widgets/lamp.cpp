// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/lamp.h"

#include <QPainter>
#include <QRadialGradient>

TLamp::TLamp(QWidget* parent, QColor colour) : QWidget(parent), colour_(colour) {
    setFixedSize(sizeHint());
}

void TLamp::SetStatus(bool on) {
    if (on == on_) return;
    on_ = on;
    update();
}

void TLamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    // A lit lamp glows from a bright spot; a dark one is the same colour dimmed.
    const QColor base = on_ ? colour_ : colour_.darker(330);
    QRadialGradient g(r.center() - QPointF(r.width() / 5, r.height() / 5), r.width() * 0.7);
    g.setColorAt(0.0, on_ ? base.lighter(170) : base.lighter(140));
    g.setColorAt(1.0, base);
    p.setBrush(g);
    p.setPen(QPen(QColor(60, 60, 60), 1.0));
    p.drawEllipse(r);
}
