// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/frame_monitor_texts.h"

const std::vector<TranslatedText>& FrameMonitorTexts() {
    using P = TextProperty;
    // Built once on the first call, with thread-safe static initialization, and returned by
    // reference for the program's life; each entry gives control name, property, Polish text,
    // English text.
    static const std::vector<TranslatedText> texts = {
        {"TFComPreview", P::Window, "Podgląd transmisji", "Frame monitor"},
        {"CheckBox_FramePreview", P::Caption, "Aktywny", "Active"},
        {"Label1", P::Caption, "Oczytanych rejestrów:", "Registers read:"},
        {"Btn_Clear", P::Caption, "Wyczyść", "Clear"},
    };
    return texts;
}
