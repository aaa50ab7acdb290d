// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A style for widgets that are painted again and again although they do not
// change: the panel (background and frame) of a line edit whose text changes
// many times a second, and the frame of a group box around such fields, which
// is painted again under every change of them. (A tab widget's frame, kept
// once per selected tab, would cost more memory than its painting costs time.)
// It draws these from pictures kept per size, state and palette instead of
// stroking them afresh each time. A picture is the base style's own drawing,
// so the widgets look the same; painting at a scale or rotation (a print)
// draws afresh.

class QStyle;

// One instance for all such widgets; it lives as long as the program. Set it
// on a widget with QWidget::setStyle before its palette and font.
QStyle* CachedPanelStyle();
