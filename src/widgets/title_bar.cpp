// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/title_bar.h"

QLabel* MakeTitleBar(const QString& objectName, const QString& text, QWidget* parent) {
    auto* bar = new QLabel(text, parent);
    bar->setObjectName(objectName);
    // The size is set in pixels, so the band's text does not follow the point-size scaling of the
    // rest of the window.
    QFont f("Arial");
    f.setPixelSize(14);
    f.setBold(true);
    bar->setFont(f);
    bar->setFixedHeight(24);
    bar->setContentsMargins(8, 0, 8, 0);
    // A fixed top-to-bottom gradient from lighter to darker blue, independent of the palette.
    bar->setStyleSheet("QLabel { color: white; background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                       " stop:0 #4a78b0, stop:1 #124b85); }");
    return bar;
}
