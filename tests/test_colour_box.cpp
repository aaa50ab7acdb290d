// SPDX-License-Identifier: GPL-3.0-or-later
// The colour box: what it lists, selecting listed and unlisted colours, the
// change signal, and asking the user for a colour through its seam.
#include "support/qt_printers.h"
#include "visualisation/ui/colour_box.h"
#include "visualisation/ui/tcolor_qt.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace TColors;

// Reads the colour an item carries in its Qt::UserRole data as an int, so the stored value is
// checked apart from the shown text.
TColor ItemColour(const TColourBox& box, int index) {
    return box.itemData(index, Qt::UserRole).toInt();
}

// Renders the item's icon at the box's own icon size and samples its middle pixel; for a 16x16
// pixmap that is the pixel at (8, 8).
QColor SwatchCentre(const TColourBox& box, int index) {
    const QImage image = box.itemIcon(index).pixmap(box.iconSize()).toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// One expected entry: its position in the list, the colour it must carry, and its shown name,
// which is also printed when a check fails.
struct Listed {
    int Index;
    TColor Colour;
    const char* Name;
};

TEST(ColourBox, ListsTheStandardColoursThenTheSystemColoursThenThePicker) {
    // A sample spread over the 16 standard entries at indexes 0 to 15, including the first and the
    // last.
    const std::vector<Listed> standard{
        {0, Rgb(0, 0, 0), "Czarny"},       {1, Rgb(128, 0, 0), "Kasztanowy"},
        {6, Rgb(0, 128, 128), "Morski"},   {8, Rgb(192, 192, 192), "Srebrny"},
        {10, Rgb(0, 255, 0), "Limonkowy"}, {13, Rgb(255, 0, 255), "Fuksja"},
        {15, Rgb(255, 255, 255), "Biały"}};
    // Both kinds of box are checked. Without system colours there are 16 + 1 = 17 items, and with
    // them 16 + 30 + 1 = 47. In both, the standard entries come first and the picker comes last.
    for (bool system : {false, true}) {
        SCOPED_TRACE(system);
        TColourBox box(system);
        ASSERT_EQ(box.count(), 16 + (system ? 30 : 0) + 1);
        for (const Listed& c : standard) {
            EXPECT_EQ(ItemColour(box, c.Index), c.Colour) << c.Name;
            EXPECT_EQ(box.itemText(c.Index), QString::fromUtf8(c.Name));
            EXPECT_EQ(SwatchCentre(box, c.Index).rgb(), ToQColor(c.Colour).rgb()) << c.Name;
        }
        EXPECT_EQ(box.itemText(box.count() - 1), "Inny kolor...");
        // A new box starts on black, the first item, whether or not it lists system colours.
        EXPECT_EQ(box.Selected(), Black);
        EXPECT_EQ(box.currentIndex(), 0);
    }
    // System colours follow the standard ones, so with 30 of them indexes 16 and 45 are the first
    // and last of that run.
    const std::vector<Listed> systemColours{
        {16, System(ScrollBar), "Pasek przewijania"},
        {31, System(BtnFace), "Powierzchnia przycisku"},
        {41, System(HotLight), "Aktywne łącze"},
        {42, System(GradientActiveCaption), "Gradient tytułu aktywnego"},
        {45, System(MenuBar), "Pasek menu"}};
    TColourBox box(true);
    for (const Listed& c : systemColours) {
        EXPECT_EQ(ItemColour(box, c.Index), c.Colour) << c.Name;
        EXPECT_EQ(box.itemText(c.Index), QString::fromUtf8(c.Name));
        EXPECT_EQ(SwatchCentre(box, c.Index).rgb(), ToQColor(c.Colour).rgb()) << c.Name;
    }
}

// One selection case. AddsEntry says whether SetSelected must add an entry, because the colour is
// not in that box's list.
struct Selection {
    const char* What;
    bool ListsSystem;
    TColor Colour;
    const char* ShownName;
    bool AddsEntry;
};

class ColourBoxSelection : public ::testing::TestWithParam<Selection> {};

// After SetSelected, the value, the current item's data, its text and its swatch must all agree.
// Any entry added must not push the picker from the last place.
TEST_P(ColourBoxSelection, SelectsTheColourAndKeepsItsValue) {
    const Selection& s = GetParam();
    TColourBox box(s.ListsSystem);
    const int countBefore = box.count();
    box.SetSelected(s.Colour);
    EXPECT_EQ(box.Selected(), s.Colour);
    EXPECT_EQ(ItemColour(box, box.currentIndex()), s.Colour);
    EXPECT_EQ(box.currentText(), QString::fromUtf8(s.ShownName));
    EXPECT_EQ(SwatchCentre(box, box.currentIndex()).rgb(), ToQColor(s.Colour).rgb());
    EXPECT_EQ(box.count(), countBefore + (s.AddsEntry ? 1 : 0));
    EXPECT_EQ(box.itemText(box.count() - 1), "Inny kolor...") << "the picker stays last";
}

// A system colour in a box without system colours gets an entry under its own name. An RGB colour
// one step from a standard one is not rounded to it: Rgb(0, 0, 129) shows as "Własny (#000081)".
// The hex is R, G, B in upper case, so Rgb(255, 128, 1) gives FF, 80, 01.
INSTANTIATE_TEST_SUITE_P(
    Colours, ColourBoxSelection,
    ::testing::Values(
        Selection{"listed standard", false, Rgb(255, 255, 0), "Żółty", false},
        Selection{"listed system", true, System(InfoBk), "Tło podpowiedzi", false},
        Selection{"system colour in a box without them", false, System(Window), "Tło okna", true},
        Selection{"unlisted rgb", true, Rgb(255, 128, 1), "Własny (#FF8001)", true},
        Selection{"near a standard one", false, Rgb(0, 0, 129), "Własny (#000081)", true}),
    [](const auto& info) {
        // Spaces become underscores because googletest parameter names may hold only letters,
        // digits and underscores.
        std::string name = info.param.What;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

// There is one custom entry at a time. A second unlisted colour takes its place, so the count
// stays the same. Selecting a listed colour and then that custom colour again reuses the entry.
TEST(ColourBox, OneCustomEntryThatANewUnlistedColourReplaces) {
    TColourBox box(false);
    box.SetSelected(Rgb(1, 2, 3));
    const int count = box.count();
    box.SetSelected(Rgb(4, 5, 6));
    EXPECT_EQ(box.count(), count);
    EXPECT_EQ(box.Selected(), Rgb(4, 5, 6));
    box.SetSelected(Rgb(255, 0, 0));
    EXPECT_EQ(box.currentText(), "Czerwony");
    box.SetSelected(Rgb(4, 5, 6));
    EXPECT_EQ(box.count(), count) << "the custom colour is found again, not added twice";
}

// Four changes are made but only three signals are expected, with red first. Choosing index 9 and
// then selecting red again add only one signal between them, so a colour that is already selected
// must not signal again.
TEST(ColourBox, SignalsEachChangeOfTheSelectedColourOnce) {
    TColourBox box(true);
    QSignalSpy spy(&box, &TColourBox::ColourChanged);
    box.setCurrentIndex(9); // as the user's choice does
    box.SetSelected(Rgb(255, 0, 0));
    box.SetSelected(Rgb(10, 20, 30));
    box.SetSelected(System(HotLight));
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(0).at(0).toInt(), Rgb(255, 0, 0));
    EXPECT_EQ(spy.at(1).at(0).toInt(), Rgb(10, 20, 30));
    EXPECT_EQ(spy.at(2).at(0).toInt(), System(HotLight));
}

// One picker case. Answer is what the seam returns, where std::nullopt stands for a cancelled
// dialog; the other fields are the outcome expected.
struct Pick {
    const char* What;
    std::optional<QColor> Answer;
    TColor Expected;
    const char* ShownName;
};

class ColourBoxPicker : public ::testing::TestWithParam<Pick> {};

// Green is selected first, so the seam must be handed green as its starting colour. Choosing the
// last item, the picker, must call PickColour exactly once.
TEST_P(ColourBoxPicker, ChoosingThePickerAsksWithTheCurrentColour) {
    const Pick& p = GetParam();
    TColourBox box(false);
    box.SetSelected(Rgb(0, 128, 0));
    std::vector<QColor> asked;
    // The seam is replaced by a lambda, so no dialog opens. It records each starting colour and
    // returns the case's answer, and it captures locals that outlive the box's use in this test.
    box.PickColour = [&](const QColor& initial, QWidget*) {
        asked.push_back(initial);
        return p.Answer;
    };
    QSignalSpy spy(&box, &TColourBox::ColourChanged);
    box.setCurrentIndex(box.count() - 1);

    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QColor(0, 128, 0));
    EXPECT_EQ(box.Selected(), p.Expected);
    EXPECT_EQ(box.currentText(), QString::fromUtf8(p.ShownName));
    // A signal comes only when the answer differs from green. On cancel, green stays selected and
    // the box shows "Zielony" again instead of staying on the picker item.
    EXPECT_EQ(spy.count(), p.Expected == Rgb(0, 128, 0) ? 0 : 1);
}

// A listed answer selects the existing entry ("Niebieski") rather than adding a custom one.
INSTANTIATE_TEST_SUITE_P(
    Answers, ColourBoxPicker,
    ::testing::Values(Pick{"cancelled", std::nullopt, Rgb(0, 128, 0), "Zielony"},
                      Pick{"unlisted", QColor(12, 34, 56), Rgb(12, 34, 56), "Własny (#0C2238)"},
                      Pick{"listed", QColor(0, 0, 255), Rgb(0, 0, 255), "Niebieski"}),
    [](const auto& info) { return std::string(info.param.What); });

} // namespace
