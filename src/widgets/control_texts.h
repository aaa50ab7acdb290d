// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Applies a window's table of control texts and fonts (texts/control_texts.h)
// to the widget tree under `root`. Controls that do not exist (yet) are
// passed over.

#include "texts/control_texts.h"

#include <span>

class QWidget;

void ApplyControlTexts(QWidget& root, std::span<const TranslatedText> texts, Language language);
void ApplyControlFonts(QWidget& root, std::span<const TranslatedFont> fonts, Language language);
