// SPDX-License-Identifier: GPL-3.0-or-later
// Keyed texts and translated control texts.
#include "app/main_window_texts.h"
#include "texts/message_table.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageTable, LookupFollowsTheActiveLanguage) {
    // A table starts in Polish, as the next line asserts.
    MessageTable t(MainMessages::Entries());
    EXPECT_EQ(t.ActiveLanguage(), Language::Polish);
    EXPECT_EQ(t.Text(MainMessages::IDS_21), QString("Rozłączony"));
    t.SetLanguage(Language::English);
    EXPECT_EQ(t.Text(MainMessages::IDS_21), QString("Disconnected"));
    // An explicit language overrides the active one for this call only.
    EXPECT_EQ(t.Text(MainMessages::IDS_21, Language::Polish), QString("Rozłączony"));
}

TEST(MessageTable, BlanksAtTheEndsBelongToTheText) {
    MessageTable t(MainMessages::Entries());
    // Blanks at both ends are kept verbatim; the English IDS_147 has no trailing blank where the
    // Polish one has one, so nothing pads.
    EXPECT_EQ(t.Text(MainMessages::IDS_0), QString("  wersja:  "));
    EXPECT_EQ(t.Text(MainMessages::IDS_147), QString("Zapis za: "));
    t.SetLanguage(Language::English);
    EXPECT_EQ(t.Text(MainMessages::IDS_0), QString("  version:  "));
    EXPECT_EQ(t.Text(MainMessages::IDS_147), QString("Record for:"));
}

TEST(MessageTable, EachWindowHasItsOwnKeys) {
    MessageTable main(MainMessages::Entries());
    MessageTable dialog(RegisterDialogMessages::Entries());
    // Keys are per table: the same number gives different texts in two tables.
    EXPECT_NE(main.Text(0), dialog.Text(0));
    EXPECT_EQ(dialog.Text(RegisterDialogMessages::IDS_2), QString("Uwaga"));
    // A key missing from a table gives an empty string.
    EXPECT_TRUE(dialog.Text(MainMessages::IDS_67).isEmpty()); // not a key of the dialog
}

TEST(MessageTable, KeysAreUnique) {
    // Every pair is compared once, so a duplicate key fails even when the two texts differ.
    for (auto entries : {MainMessages::Entries(), RegisterDialogMessages::Entries()})
        for (size_t i = 0; i < entries.size(); ++i)
            for (size_t j = i + 1; j < entries.size(); ++j)
                EXPECT_NE(entries[i].Key, entries[j].Key);
}

TEST(ControlTexts, MissingEnglishKeepsWhatIsShown) {
    for (const TranslatedText& e : MainWindowTexts()) {
        // Every control needs a Polish text.
        ASSERT_NE(TextFor(e, Language::Polish), nullptr) << e.Control;
        // An empty English text gives nullptr, so the caller keeps the text already shown.
        if (e.English.empty()) {
            EXPECT_EQ(TextFor(e, Language::English), nullptr) << e.Control;
        }
    }
}

TEST(ProgramVersion, WrittenWithTheGivenSeparator) {
    // Only the separator changes between the two results.
    EXPECT_EQ(ProgramVersionText('.'), "2.02");
    EXPECT_EQ(ProgramVersionText(','), "2,02");
}

// The visualisation window's file messages follow the main window's language:
// each in both, with unique keys.
TEST(MessageTable, VisualisationTextsInBothLanguages) {
    const auto entries = VisualisationMessages::Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_STRNE(entries[i].Polish, "") << entries[i].Key;
        EXPECT_STRNE(entries[i].English, "") << entries[i].Key;
        // The Polish and English texts must differ, catching an entry left untranslated.
        EXPECT_STRNE(entries[i].Polish, entries[i].English) << entries[i].Key;
        for (size_t j = i + 1; j < entries.size(); ++j)
            EXPECT_NE(entries[i].Key, entries[j].Key);
    }
    const MessageTable t(entries);
    // The English text must keep its %7 placeholder, or the seventh argument would have nowhere to
    // go.
    EXPECT_TRUE(t.Text(VisualisationMessages::ProjectTooManyWidgets, Language::English)
                    .contains("%7"));
}

} // namespace
