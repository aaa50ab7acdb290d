#pragma once
// A style for line edits whose text changes many times a second: it draws a
// field's panel (background and frame) from a picture kept per size, state
// and palette, instead of stroking the frame again at every change of the
// text. The picture is the base style's own drawing, so the field looks the
// same; only painting at a scale or rotation draws afresh.

class QStyle;

// One instance for all such fields; it lives as long as the program. Set it
// on a field with QWidget::setStyle before its palette and font.
QStyle* CachedPanelStyle();
