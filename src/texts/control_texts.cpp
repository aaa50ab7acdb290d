// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/control_texts.h"

// An English entry with an empty text yields nullptr so the property keeps its text; Polish always
// yields its string.
const std::string* TextFor(const TranslatedText& entry, Language language) {
    if (language == Language::English) return entry.English.empty() ? nullptr : &entry.English;
    return &entry.Polish;
}

const std::string& FontFor(const TranslatedFont& entry, Language language) {
    return language == Language::English ? entry.English : entry.Polish;
}
