// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/pictures.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

#include <functional>

namespace {

// Paints into a w by h pixmap and wraps it in an icon. The transparent fill matters because a new
// QPixmap's contents are undefined. The painter is ended before QIcon takes the pixmap, so all
// drawing is finished first.
QIcon Draw(int w, int h, const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    p.end();
    return QIcon(pixmap);
}

// Colours shared by several icons.
const QColor Navy(18, 75, 133);
const QColor Orange(255, 165, 0);

// The installed icon's bitmaps, one per size, built in (src/CMakeLists.txt).
QIcon BuiltInApplication() {
    // Each subdirectory of the resource folder is named for a size and holds one telmaro.png,
    // which is added at that size. If the folder has no subdirectories, the icon stays null.
    QIcon icon;
    const QDir bitmaps(QStringLiteral(":/telmaro"));
    for (const QString& size : bitmaps.entryList(QDir::Dirs))
        icon.addFile(bitmaps.filePath(size + QStringLiteral("/telmaro.png")));
    return icon;
}

} // namespace

namespace Pictures {

QIcon LiveValuesPage() {
    // A dark panel with an orange reading.
    return Draw(32, 32, [](QPainter& p) {
        // The panel and the text use the same rectangle, so the reading is centred in the panel.
        p.setPen(QPen(Navy, 2));
        p.setBrush(QColor(30, 38, 48));
        p.drawRoundedRect(QRectF(2, 5, 28, 22), 3, 3);
        QFont f("DejaVu Sans Mono");
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Orange);
        p.drawText(QRectF(2, 5, 28, 22), Qt::AlignCenter, "12.5");
    });
}

QIcon RecordingPage() {
    // A sheet with lines and a red record dot.
    return Draw(32, 32, [](QPainter& p) {
        // The sheet spans x 5 to 24. The ruled lines fall at y 8, 12, 16 and 20.
        p.setPen(QPen(QColor(90, 90, 90), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 2, 19, 26));
        p.setPen(QPen(QColor(120, 150, 190), 1.5));
        for (int y = 8; y <= 22; y += 4)
            p.drawLine(QPointF(8, y), QPointF(21, y));
        // The white outline separates the dot from the sheet corner it overlaps. The dot is
        // centred at (23,23) with radius 7, reaching x and y 30.
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(QColor(220, 30, 30));
        p.drawEllipse(QPointF(23, 23), 7, 7);
    });
}

QIcon ChartPage() {
    // Axes with two curves.
    return Draw(32, 32, [](QPainter& p) {
        // Draws the y axis from 3 to 28, then the x axis along y 28.
        p.setPen(QPen(QColor(60, 60, 60), 2));
        p.drawLine(QPointF(4, 3), QPointF(4, 28));
        p.drawLine(QPointF(4, 28), QPointF(30, 28));
        QPainterPath a, b;
        a.moveTo(6, 22);
        b.moveTo(6, 14);
        // Each curve is sampled once per pixel from x 6 to 29. Example for a at x = 13: (13-6)/3.5
        // = 2, sin 2 ≈ 0.91, so y ≈ 20 - 7.3 = 12.7.
        for (int x = 6; x <= 29; ++x) {
            a.lineTo(x, 20 - 8 * qSin((x - 6) / 3.5));
            b.lineTo(x, 17 + 5 * qCos((x - 6) / 2.5));
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 255), 2));
        p.drawPath(a);
        p.setPen(QPen(QColor(255, 0, 0), 2));
        p.drawPath(b);
    });
}

QIcon RegistersPage() {
    // A tree list: roots with their child lines.
    return Draw(32, 32, [](QPainter& p) {
        // Draws the connector lines first, so the bars are painted over their ends.
        p.setPen(QPen(QColor(110, 110, 110), 1));
        p.drawLine(QPointF(7, 9), QPointF(7, 26));
        p.drawLine(QPointF(7, 15), QPointF(12, 15));
        p.drawLine(QPointF(7, 21), QPointF(12, 21));
        p.drawLine(QPointF(7, 26), QPointF(12, 26));
        p.setPen(Qt::NoPen);
        p.setBrush(Navy);
        p.drawRect(QRectF(3, 3, 26, 5));
        // The three child bars sit at y 13, 19 and 24, just above the connector lines at 15, 21
        // and 26.
        p.setBrush(QColor(70, 130, 190));
        for (int y : {13, 19, 24})
            p.drawRect(QRectF(13, y, 16, 4));
    });
}

QIcon SettingsPage() {
    // A gear.
    return Draw(32, 32, [](QPainter& p) {
        // Moves the origin to the centre, so the teeth and circles are drawn around (0,0).
        p.translate(16, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(95, 105, 120));
        // Eight turns of 45 degrees make a full 360, so the painter ends unrotated. Each tooth
        // runs 14 to 7 px from the centre; the body of radius 10 covers its inner part and leaves
        // 4 px showing.
        for (int i = 0; i < 8; ++i) {
            p.drawRect(QRectF(-3, -14, 6, 7));
            p.rotate(45);
        }
        p.drawEllipse(QPointF(0, 0), 10, 10);
        p.setBrush(QColor(235, 235, 235));
        p.drawEllipse(QPointF(0, 0), 4, 4);
    });
}

QIcon Help() {
    return Draw(24, 24, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 110, 200));
        p.drawEllipse(QRectF(1, 1, 22, 22));
        QFont f("DejaVu Sans");
        f.setPixelSize(16);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(1, 1, 22, 22), Qt::AlignCenter, "?");
    });
}

// The pie's rectangle is centred on (16,20). Qt counts angles in sixteenths of a degree, so 0 to
// 180*16 is the upper half.
QIcon Visualisation() {
    // A dial with its needle.
    return Draw(32, 32, [](QPainter& p) {
        p.setPen(QPen(Navy, 2));
        p.setBrush(Qt::white);
        p.drawPie(QRectF(2, 6, 28, 28), 0, 180 * 16);
        p.setPen(QPen(QColor(90, 90, 90), 1));
        // Ticks at 20, 55, 90, 125 and 160 degrees, running from radius 11 to 13.5. The sine is
        // subtracted because screen y grows downward.
        for (int a = 20; a <= 160; a += 35) {
            const double r = qDegreesToRadians(double(a));
            p.drawLine(QPointF(16 + 11 * qCos(r), 20 - 11 * qSin(r)),
                       QPointF(16 + 13.5 * qCos(r), 20 - 13.5 * qSin(r)));
        }
        p.setPen(QPen(QColor(220, 30, 30), 2));
        p.drawLine(QPointF(16, 20), QPointF(24, 11));
        p.setBrush(Navy);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(16, 20), 2.5, 2.5);
    });
}

QIcon Application() {
    // Falls back to the built-in bitmaps when the icon theme has no "telmaro".
    return QIcon::fromTheme(QStringLiteral("telmaro"), BuiltInApplication());
}

QIcon PolishFlag() {
    return Draw(16, 11, [](QPainter& p) {
        // The upper 5 rows are white and the lower 6 red, filling all 11 rows.
        p.fillRect(QRect(0, 0, 16, 5), Qt::white);
        p.fillRect(QRect(0, 5, 16, 6), QColor(220, 20, 60));
        p.setPen(QColor(150, 150, 150));
        // A rectangle of 15 by 10 with a 1 px pen covers the outer pixels of the 16 by 11 pixmap.
        p.drawRect(QRect(0, 0, 15, 10));
    });
}

QIcon EnglishFlag() {
    // Blue field with the white and red crosses, simplified.
    return Draw(16, 11, [](QPainter& p) {
        // Paint order sets the layering: wide white diagonals, narrow red ones over them, then the
        // white cross, and the red cross on top.
        p.fillRect(QRect(0, 0, 16, 11), QColor(1, 33, 105));
        p.setPen(QPen(Qt::white, 2.5));
        p.drawLine(QPointF(0, 0), QPointF(16, 11));
        p.drawLine(QPointF(16, 0), QPointF(0, 11));
        p.setPen(QPen(QColor(200, 16, 46), 1));
        p.drawLine(QPointF(0, 0), QPointF(16, 11));
        p.drawLine(QPointF(16, 0), QPointF(0, 11));
        p.fillRect(QRectF(6, 0, 4, 11), Qt::white);
        p.fillRect(QRectF(0, 3.5, 16, 4), Qt::white);
        p.fillRect(QRectF(7, 0, 2, 11), QColor(200, 16, 46));
        p.fillRect(QRectF(0, 4.5, 16, 2), QColor(200, 16, 46));
    });
}

} // namespace Pictures
