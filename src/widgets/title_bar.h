// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title bar at the top of a page's group: bold white text on a blue band.

#include <QLabel>

QLabel* MakeTitleBar(const QString& objectName, const QString& text, QWidget* parent);
