// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/chart_output.h"

// Only the text from the last dot on is compared, so "a.b.bmp" is kept and "chart.bmp.txt" gets
// ".bmp" appended.
QString ChartBitmapName(const QString& chosen) {
    const qsizetype dot = chosen.lastIndexOf('.');
    if (dot >= 0 && QStringView(chosen).mid(dot) == u".bmp") return chosen;
    return chosen + ".bmp";
}

// Integer division truncates: a page 1000 wide loses 150 on each side.
QRect ChartPrintArea(const QRect& page) {
    const int left = page.width() * 15 / 100, right = page.width() * 15 / 100;
    const int top = page.height() * 25 / 100, bottom = page.height() * 25 / 100;
    return page.adjusted(left, top, -right, -bottom);
}
