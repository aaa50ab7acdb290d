#pragma once
// Applies the main window's translated control texts and fonts to the widget
// tree under `root`. Controls that do not exist (yet) are passed over.

#include "texts/message_table.h"

class QWidget;

void ApplyControlTexts(QWidget& root, Language language);
void ApplyControlFonts(QWidget& root, Language language);
