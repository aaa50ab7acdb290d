// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing a stored colour: RGB colours as they are, system colours as the
// desktop palette's colour of the matching role.

#include "visualisation/tcolor.h"

#include <QColor>
#include <QPalette>

// `palette` defaults to the application's.
QColor ToQColor(TColor colour);
QColor ToQColor(TColor colour, const QPalette& palette);
// An RGB TColor of `colour` (alpha dropped).
TColor FromQColor(const QColor& colour);
