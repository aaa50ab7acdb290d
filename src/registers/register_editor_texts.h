// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The control texts of the two register editors per language: the editor
// panel beside the register tree and the register dialog. Their shared
// controls (RegisterEditorControls) and the labels of those carry the same
// names in both.

#include "texts/control_texts.h"

#include <vector>

const std::vector<TranslatedText>& RegisterPanelTexts();
const std::vector<TranslatedText>& RegisterDialogTexts();
