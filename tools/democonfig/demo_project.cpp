// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_project.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

namespace {

// The plant picture's size in pixels; DemoProject uses the same width for its window and adds room
// for the menu bar and status panel to the height.
constexpr int PictureWidth = 1000;
constexpr int PictureHeight = 600;

// Colours shared by the drawing helpers below, so that pipes, tanks, the pump and the exchanger
// keep one palette.
const QColor Steel(0x8A, 0x96, 0xA3);
const QColor SteelDark(0x4A, 0x55, 0x61);
const QColor Pipe(0x5B, 0x7C, 0x99);
const QColor Ink(0x22, 0x2B, 0x33);

// A pipe is drawn in three passes over the same polyline: a 16 px dark outline, a 12 px pipe
// colour over it that leaves a 2 px dark rim on each side, and a translucent 3 px highlight
// shifted 3 px up. Flat caps end each pass exactly at the first and last points.
void DrawPipe(QPainter& p, const QPolygonF& path) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(SteelDark, 16, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPolyline(path);
    p.setPen(QPen(Pipe, 12, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPolyline(path);
    p.setPen(QPen(QColor(255, 255, 255, 70), 3, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPolyline(path.translated(0, -3));
}

// A flow arrow on a pipe, pointing along (dx, dy).
void DrawArrow(QPainter& p, QPointF at, QPointF dir) {
    // `n` is `dir` turned by a right angle, so the head is measured along and across the pipe.
    // With `at` (300, 420) and `dir` (1, 0), the tip is (309, 420) and the base corners are (294,
    // 427) and (294, 413). `dir` is taken as a unit vector; a longer one scales the head.
    const QPointF n(-dir.y(), dir.x());
    QPolygonF head{at + dir * 9, at - dir * 6 + n * 7, at - dir * 6 - n * 7};
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF0, 0xF4, 0xF8));
    p.drawPolygon(head);
}

// An upright cylinder with a domed top, and a sight glass unless `glass` is empty.
void DrawTank(QPainter& p, const QRectF& body, const QRectF& glass = {}) {
    // The shade runs across the width, lightest at 35 %, so the cylinder looks lit from its left.
    QLinearGradient shade(body.topLeft(), body.topRight());
    shade.setColorAt(0.0, SteelDark);
    shade.setColorAt(0.35, QColor(0xC9, 0xD2, 0xDB));
    shade.setColorAt(1.0, SteelDark);
    QPainterPath tank;
    // The dome's height is 22 % of the width; for T1 (160 px wide) that is 35.2 px. Both quadratic
    // curves meet at the top centre.
    const double dome = body.width() * 0.22;
    tank.moveTo(body.left(), body.top() + dome);
    tank.quadTo(body.left(), body.top(), body.center().x(), body.top());
    tank.quadTo(body.right(), body.top(), body.right(), body.top() + dome);
    tank.lineTo(body.right(), body.bottom());
    tank.lineTo(body.left(), body.bottom());
    tank.closeSubpath();
    p.setPen(QPen(Ink, 2));
    p.setBrush(shade);
    p.drawPath(tank);
    // Legs.
    p.setPen(QPen(SteelDark, 8));
    // The legs stand 18 px in from each side and reach 40 px below the body.
    p.drawLine(QPointF(body.left() + 18, body.bottom()),
               QPointF(body.left() + 18, body.bottom() + 40));
    p.drawLine(QPointF(body.right() - 18, body.bottom()),
               QPointF(body.right() - 18, body.bottom() + 40));
    // The default `glass` is an empty rectangle, so T2 gets none. The frame is drawn 5 px larger
    // on every side of `glass`, leaving `glass` itself for the bar widget that DemoProject lays
    // exactly over it.
    if (glass.isEmpty()) return;
    // Sight glass frame.
    p.setPen(QPen(Ink, 2));
    p.setBrush(QColor(0x2E, 0x3A, 0x46));
    p.drawRoundedRect(glass.adjusted(-5, -5, 5, 5), 4, 4);
}

void DrawPump(QPainter& p, QPointF centre, double r) {
    // The gradient's centre sits r/3 up and to the left of the pump's centre, with a radius of 1.4
    // r, which gives the casing a highlight.
    QRadialGradient shade(centre - QPointF(r / 3, r / 3), r * 1.4);
    shade.setColorAt(0.0, QColor(0x7F, 0xC4, 0x8A));
    shade.setColorAt(1.0, QColor(0x2F, 0x6E, 0x3A));
    p.setPen(QPen(Ink, 2));
    p.setBrush(shade);
    p.drawEllipse(centre, r, r);
    // The blade is a triangle pointing right, the way the flow runs through the pump.
    QPolygonF blade{centre + QPointF(-r * 0.45, -r * 0.55), centre + QPointF(-r * 0.45, r * 0.55),
                    centre + QPointF(r * 0.6, 0)};
    p.setBrush(QColor(0xEE, 0xF5, 0xEF));
    p.drawPolygon(blade);
    p.setBrush(SteelDark);
    // The base is 2 r wide and starts 4 px above the bottom of the circle, so the pump sits on it.
    p.drawRect(QRectF(centre.x() - r, centre.y() + r - 4, 2 * r, 14));
}

void DrawExchanger(QPainter& p, const QRectF& box) {
    QLinearGradient shade(box.topLeft(), box.bottomLeft());
    shade.setColorAt(0.0, QColor(0xD8, 0xDE, 0xE4));
    shade.setColorAt(1.0, Steel);
    p.setPen(QPen(Ink, 2));
    p.setBrush(shade);
    p.drawRoundedRect(box, 12, 12);
    // The coil inside.
    QPainterPath coil;
    // Each 24 px step of the zigzag goes down to `y1` at its middle and back up to `y0`. A step is
    // drawn only while it ends at least 16 px inside the right edge. For the exchanger (540 to
    // 760), steps start at 560, 584, … 704: seven teeth, ending at 728.
    const double y0 = box.top() + 18, y1 = box.bottom() - 18;
    coil.moveTo(box.left() + 20, y0);
    for (double x = box.left() + 20; x + 24 <= box.right() - 16; x += 24) {
        coil.lineTo(x + 12, y1);
        coil.lineTo(x + 24, y0);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xC0, 0x39, 0x2B), 3));
    p.drawPath(coil);
}

// A framed field for a caption (drawn) and a value (a widget laid over it).
void DrawPlate(QPainter& p, const QRectF& r, const QString& caption) {
    // The nearly opaque fill (alpha 235) hides the floor lines behind the caption. The caption is
    // inset 10 px from the left, and the value widget is laid over the plate's right part.
    p.setPen(QPen(QColor(0x9A, 0xA6, 0xB2), 1));
    p.setBrush(QColor(0xF7, 0xF9, 0xFB, 235));
    p.drawRoundedRect(r, 6, 6);
    p.setPen(Ink);
    QFont f("DejaVu Sans");
    f.setPixelSize(13);
    p.setFont(f);
    p.drawText(r.adjusted(10, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
}

// Value widgets look like a display: green digits on a dark ground.
ProjectValue Value(int left, int top, const char* reg, int fontSize = 12) {
    ProjectValue v;
    v.Left = left;
    v.Top = top;
    v.FontSize = fontSize;
    v.BackColor = TColors::Rgb(0x10, 0x18, 0x20);
    v.FontColor = TColors::Rgb(0x5C, 0xF0, 0x7A);
    v.RegisterName = QString::fromUtf8(reg);
    return v;
}

// The pale yellow background shows unless `transparent` is set. The register name is left empty,
// so the label shows only its fixed text.
ProjectText Label(int left, int top, const char* text, int fontSize = 10,
                  bool transparent = false) {
    ProjectText t;
    t.Left = left;
    t.Top = top;
    t.Text = QString::fromUtf8(text);
    t.FontSize = fontSize;
    t.Transparent = transparent;
    t.BackColor = TColors::Rgb(0xFF, 0xF4, 0xC2);
    t.FontColor = TColors::Rgb(0x22, 0x2B, 0x33);
    t.RegisterName = QString();
    return t;
}

ProjectGauge Gauge(int left, int top, int kind, QSize size, int min, int max, bool percents,
                   const char* reg, TColor fore, TColor back) {
    ProjectGauge g;
    g.Left = left;
    g.Top = top;
    g.Style = kind;
    g.Width = size.width();
    g.Height = size.height();
    g.Min = min;
    g.Max = max;
    g.DisplayPercents = percents;
    g.ForeColor = fore;
    g.BackColor = back;
    g.RegisterName = QString::fromUtf8(reg);
    return g;
}

ProjectBar Bar(int left, int top, int orientation, QSize size, int max, const char* reg) {
    ProjectBar b;
    b.Left = left;
    b.Top = top;
    b.Orientation = orientation;
    b.Width = size.width();
    b.Height = size.height();
    b.Max = max;
    b.RegisterName = QString::fromUtf8(reg);
    return b;
}

} // namespace

// The wall and floor fills cover every pixel of the RGB32 image before anything else is drawn,
// since a new QImage's contents are undefined.
QImage DemoPlantPicture() {
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Hall wall and floor.
    QLinearGradient wall(0, 0, 0, 470);
    wall.setColorAt(0.0, QColor(0xDD, 0xE4, 0xEA));
    wall.setColorAt(1.0, QColor(0xC4, 0xCE, 0xD7));
    p.fillRect(0, 0, PictureWidth, 470, wall);
    p.fillRect(0, 470, PictureWidth, PictureHeight - 470, QColor(0x9C, 0xA5, 0xAD));
    p.setPen(QPen(QColor(0x86, 0x8F, 0x98), 1));
    // The floor lines run from the bottom edge up to the wall's foot 120 px further right.
    // Starting at -200 lets the slanted lines also fill the lower left corner.
    for (int x = -200; x < PictureWidth; x += 40)
        p.drawLine(QPointF(x, PictureHeight), QPointF(x + 120, 470));
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    for (int x = 0; x < PictureWidth; x += 50)
        p.drawLine(x, 0, x, 470);

    // Title strip.
    p.fillRect(0, 0, PictureWidth, 44, QColor(0x2B, 0x3A, 0x4A));
    QFont title("DejaVu Sans");
    title.setPixelSize(20);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0xF2, 0xF5, 0xF8));
    p.drawText(QRectF(16, 0, 700, 44), Qt::AlignVCenter,
               QString::fromUtf8("Linia technologiczna 1 \u2013 stacja pomp"));

    // Pipes first, under the equipment: T1 -> pump -> exchanger -> T2.
    DrawPipe(p, {QPointF(230, 420), QPointF(360, 420)});
    DrawPipe(p, {QPointF(440, 420), QPointF(540, 420)});
    DrawPipe(p, {QPointF(760, 420), QPointF(830, 420), QPointF(830, 100), QPointF(880, 100),
                 QPointF(880, 130)});
    // Each arrow sits on a pipe run and points along the flow; the third one points up the riser.
    DrawArrow(p, {300, 420}, {1, 0});
    DrawArrow(p, {495, 420}, {1, 0});
    DrawArrow(p, {830, 260}, {0, -1});

    // T1's glass (135, 165, 30, 250) is the rectangle the level bar in DemoProject takes.
    DrawTank(p, QRectF(70, 110, 160, 340), QRectF(135, 165, 30, 250));
    DrawPump(p, QPointF(400, 420), 38);
    DrawExchanger(p, QRectF(540, 360, 220, 120));
    DrawTank(p, QRectF(850, 130, 120, 260));

    // Fields for the values.
    DrawPlate(p, QRectF(60, 500, 190, 34), QString::fromUtf8("Poziom T1"));
    DrawPlate(p, QRectF(330, 500, 190, 34), QString::fromUtf8("Ciśnienie"));
    DrawPlate(p, QRectF(560, 500, 190, 34), QString::fromUtf8("Temperatura"));
    DrawPlate(p, QRectF(560, 545, 190, 34), QString::fromUtf8("Moc"));
    DrawPlate(p, QRectF(790, 500, 190, 34), QString::fromUtf8("Czas pracy"));
    DrawPlate(p, QRectF(790, 545, 190, 34), QString::fromUtf8("Licznik"));
    return image;
}

VisualisationProject DemoProject() {
    const TColor green = TColors::Rgb(0x2E, 0xB8, 0x4B);
    const TColor blue = TColors::Rgb(0x1F, 0x78, 0xC8);
    const TColor red = TColors::Rgb(0xD2, 0x3C, 0x2C);
    const TColor face = TColors::Rgb(0xF4, 0xF6, 0xF8);
    const TColor dark = TColors::Rgb(0x1E, 0x26, 0x2E);

    VisualisationProject p;
    p.Width = PictureWidth;
    p.Height = PictureHeight + 56; // the menu bar and the status panel
    // Widget positions are picture pixels, so each widget lands on the part of the plant it
    // describes. Several widgets are bound to the same register name, which shows one value in
    // several forms.
    p.Widgets = {
        // Tank T1: its level in the sight glass and below.
        Bar(135, 165, 1, {30, 250}, 100, "Poziom"),
        Value(170, 505, "Poziom"),
        Label(92, 76, "Zbiornik T1", 11),
        // Pump and the pressure after it.
        Label(360, 360, "Pompa P1", 10),
        Gauge(350, 230, 4, {110, 100}, -10, 10, true, "Ciśnienie", blue, face),
        Value(440, 505, "Ciśnienie"),
        // Heat exchanger: temperature and power.
        Label(600, 330, "Wymiennik W1", 10),
        Gauge(740, 150, 2, {34, 170}, 0, 100, false, "Temperatura", red, face),
        Gauge(560, 290, 1, {160, 26}, -100, 100, false, "Moc", green, dark),
        Value(665, 505, "Temperatura"),
        Value(665, 550, "Moc"),
        // Tank T2: how full, as a pie.
        Label(860, 60, "Zbiornik T2", 11),
        Gauge(870, 200, 3, {80, 80}, 0, 100, true, "Poziom", green, face),
        // The plant's counters.
        Value(885, 505, "Czas pracy"),
        Gauge(885, 549, 0, {80, 26}, 0, 65535, false, "Licznik", blue, face),
        // The same level along the line, a horizontal bar under a transparent caption.
        Label(250, 436, "Napełnienie T1", 9, true),
        Bar(250, 454, 0, {100, 12}, 100, "Poziom"),
    };
    return p;
}

bool WriteDemoProject(const QString& projectPath, QString& message) {
    if (QFileInfo::exists(projectPath)) {
        message = QStringLiteral("%1 exists already").arg(projectPath);
        return false;
    }
    // The picture is named after the project beside it; for example, …/Visualisation/default.tvp
    // gets …/Visualisation/default.png.
    const QString folder = QFileInfo(projectPath).absolutePath();
    const QString picture =
        QDir(folder).filePath(QFileInfo(projectPath).completeBaseName() + QStringLiteral(".png"));
    // The folder is made first, because QImage::save does not create folders. Either failure gives
    // the same message naming the picture.
    if (!QDir().mkpath(folder) || !DemoPlantPicture().save(picture)) {
        message = QStringLiteral("cannot write %1").arg(picture);
        return false;
    }
    // The picture already lies where the project keeps it: nothing is copied.
    const FileResult written = SaveProjectFile(projectPath, DemoProject(), picture);
    // The save result's message is passed back whether or not the save succeeded.
    message = written.Message();
    return written.Ok;
}
