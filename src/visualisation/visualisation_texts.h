// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The control texts of the visualisation window and of its widget editors per
// language. The window's caption, the cursor's place and the messages are
// keyed texts (VisualisationMessages).

#include "texts/control_texts.h"

#include <vector>

const std::vector<TranslatedText>& VisualisationWindowTexts();
const std::vector<TranslatedText>& EditDispValTexts();
const std::vector<TranslatedText>& EditDispTextTexts();
const std::vector<TranslatedText>& EditDispBargraphTexts();
const std::vector<TranslatedText>& EditDispGaugeTexts();
