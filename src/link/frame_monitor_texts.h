// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The control texts of the frame monitor (TFComPreview) per language.

#include "texts/control_texts.h"

#include <vector>

const std::vector<TranslatedText>& FrameMonitorTexts();
