#pragma once
// The main window's control texts per language: which property of which
// control (by objectName) reads what, and the font family per language. The
// widget side applies them; the tables are plain data.

#include "texts/message_table.h"

#include <string>
#include <vector>

enum class TextProperty {
    Caption, // button, label, check box, group, page tab or menu item text
    Hint,    // tooltip
    Items,   // combo box items, '\n'-separated
    Text,    // text of an edit field, or the item of a combo box to select
    Title,   // chart series title
};

struct TranslatedText {
    std::string Control;
    TextProperty Property;
    std::string Polish;
    std::string English; // empty: no English text, the property keeps what it shows
};

struct TranslatedFont {
    std::string Control; // "TFMain" is the window itself
    std::string Polish;
    std::string English;
};

const std::vector<TranslatedText>& MainWindowTexts();
const std::vector<TranslatedFont>& MainWindowFonts();

// The text of `entry` for `language`, or nullptr when the property is to stay.
const std::string* TextFor(const TranslatedText& entry, Language language);
const std::string& FontFor(const TranslatedFont& entry, Language language);

// "2.02" with the user's decimal separator (0) or the one given.
std::string ProgramVersionText(char decimalSeparator = 0);
