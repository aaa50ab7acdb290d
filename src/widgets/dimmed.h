// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dimmed look of a display whose value is stale: the whole widget drawn
// faint over what lies behind it, its texts and colours unchanged, so it
// reads as old beside the fresh ones without taking any of their meaning.

class QWidget;

// The opacity a dimmed widget is drawn with.
inline constexpr double DimmedOpacity = 0.4;

// Dims `widget` or gives it its full look back; nothing when it already is so.
void SetDimmed(QWidget* widget, bool dimmed);
bool IsDimmed(const QWidget* widget);
