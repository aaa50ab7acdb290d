// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the whole text of a read-mostly line edit in view. A line edit scrolls
// a text wider than itself and shows only a part of it; for a number that part
// reads as another number ("1.00008E+" of "1.00008E+06"). Instead the font
// shrinks until the text fits, and the field's own size comes back as soon as
// the text fits in it again.

class QFont;
class QLineEdit;
class QString;

// From now on the font of `field` follows its text: its size as it stands now
// is the size used whenever the text fits; a wider text gets the largest
// smaller size that fits, down to `smallestPixelSize` (below that the text
// scrolls as before). Family and weight stay as set later (the language
// switch changes the family); the field's width is not touched.
void ShrinkFontToFit(QLineEdit* field, int smallestPixelSize = 6);

// The largest size of `designed`, down to `smallestPixelSize`, at which
// `text` and a one-pixel cursor fit in `width` pixels: `designed` itself when
// the text fits it, the smallest size when nothing does. Only the size
// changes, in the unit the font was given in.
QFont FontToFit(const QString& text, const QFont& designed, int width, int smallestPixelSize = 6);

// The width a line edit has for its text: inside its frame, the style's
// padding, its text margins and the room the line edit keeps for the cursor.
int TextAreaWidth(const QLineEdit* field);

// True when `field` shows its whole text at its current font.
bool TextFits(const QLineEdit* field);
