// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The strip at the top of a widget editor dialog that shows the widget as it
// will look, and the settings the previews share with the widgets.

#include "visualisation/tcolor.h"

class QFrame;
class QWidget;

// A sunken strip; `withLayout` centres what is added to its layout, otherwise
// the caller places the preview itself.
QFrame* MakePreviewStrip(QWidget* parent, bool withLayout = true);

// Background and text colours of an edit box or label.
void SetPreviewColours(QWidget* preview, TColor background, TColor text);
// The font size in points (a size below 1 shows as 1).
void SetPreviewFontSize(QWidget* preview, int points);
