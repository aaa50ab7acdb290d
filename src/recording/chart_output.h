// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the chart goes when it is saved or printed.

#include <QRect>
#include <QString>

// The name a chart picture is saved under: the chosen one, with ".bmp"
// appended unless it already ends in exactly ".bmp" (case counts, so
// "chart.BMP" becomes "chart.BMP.bmp").
QString ChartBitmapName(const QString& chosen);

// The part of a printed page the chart fills: 15 % of the page's width off the
// left and right, 25 % of its height off the top and bottom.
QRect ChartPrintArea(const QRect& page);
