// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/ui/visualisation_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <vector>

namespace VisualisationPictures {

QPixmap Padlock(bool open) {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    // The shackle: a U over the body; open, it is lifted and swung to the right.
    QPainterPath shackle;
    const double lift = open ? 4.0 : 0.0;
    const double left = open ? 12.0 : 7.0;
    shackle.moveTo(left, 12.0 - (open ? lift + 1.0 : 0.0));
    shackle.lineTo(left, 7.5 - lift);
    shackle.arcTo(QRectF(left, 2.5 - lift, 10.0, 10.0), 180.0, -180.0);
    shackle.lineTo(left + 10.0, 12.0);
    p.setPen(QPen(QColor(0x55, 0x5B, 0x63), 2.6, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shackle);

    // The body, brass when locked, green when open.
    const QRectF body(4.0, 11.0, 16.0, 11.5);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    if (open) {
        fill.setColorAt(0.0, QColor(0x8E, 0xD0, 0x7A));
        fill.setColorAt(1.0, QColor(0x3C, 0x8D, 0x2F));
    } else {
        fill.setColorAt(0.0, QColor(0xF2, 0xC9, 0x4C));
        fill.setColorAt(1.0, QColor(0xB5, 0x83, 0x10));
    }
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.0));
    p.setBrush(fill);
    p.drawRoundedRect(body, 2.0, 2.0);
    // The keyhole.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawEllipse(QPointF(12.0, 15.5), 1.6, 1.6);
    p.drawRect(QRectF(11.4, 16.0, 1.2, 3.5));
    return pm;
}

QImage BrushedMetal() {
    constexpr int width = 799, height = 479;
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed seed: the same surface at every start.
    QRandomGenerator random(0x7e1a);
    // Grain: noise smeared along the rows, over a soft vertical sheen.
    std::vector<double> row(width);
    for (int y = 0; y < height; ++y) {
        for (double& v : row)
            v = random.bounded(1.0) - 0.5;
        // A running average along x draws the brush strokes.
        double smooth = 0.0;
        for (double& v : row) {
            smooth = smooth * 0.93 + v * 0.07;
            v = smooth;
        }
        const double sheen = 10.0 * std::sin(3.14159 * y / height);
        const double stroke = (random.bounded(1.0) - 0.5) * 6.0;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int g = std::clamp(
                static_cast<int>(182.0 + sheen + stroke + row[size_t(x)] * 90.0), 0, 255);
            line[x] = qRgb(g, g, std::min(255, g + 3));
        }
    }
    return image;
}

} // namespace VisualisationPictures
