// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of a window's controls per language: which property of which
// control (by objectName) reads what, and the font family per language. Each
// window has its table; the widget side applies it (widgets/control_texts.h)
// when the window is made and at every language switch. The tables are plain
// data.

#include "texts/message_table.h"

#include <string>

enum class TextProperty {
    Caption, // button, label, check box, group, page tab, menu or menu item text
    Hint,    // tooltip
    Items,   // combo box items, '\n'-separated
    Text,    // text of an edit field, or the item of a combo box to select
    Title,   // the "title" property (a chart series' legend text)
    Label,   // the "label" property (a chart axis' caption)
    Window,  // the window title of a window or dialog
    // The text of an edit field or label while it holds the text of either
    // language; a text of the user's or the program's stays.
    Default,
};

struct TranslatedText {
    std::string Control;
    TextProperty Property;
    std::string Polish;
    std::string English; // empty: no English text, the property keeps what it shows
};

struct TranslatedFont {
    std::string Control; // the window's own name is the window itself
    std::string Polish;
    std::string English;
};

// The text of `entry` for `language`, or nullptr when the property is to stay.
const std::string* TextFor(const TranslatedText& entry, Language language);
const std::string& FontFor(const TranslatedFont& entry, Language language);
