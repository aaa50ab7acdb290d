// SPDX-License-Identifier: GPL-3.0-or-later
// The gauge editor dialog: first showing, the kinds of its style list, the
// preview window and its sides held within 1..2048, and OK with its integer
// checks and the refused reversed range.
#include "support/message_box_recorder.h"
#include "support/qt_printers.h"
#include "visualisation/ui/colour_box.h"
#include "visualisation/ui/display_gauge.h"
#include "visualisation/ui/edit_display_gauge.h"
#include "widgets/field_colours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace TColors;

class GaugeDialog : public ::testing::Test {
protected:
    TFEditDispGauge dialog;
    MessageBoxRecorder boxes;

    void SetUp() override { dialog.Cb_RegName->addItems({"???", "Temp", "Level"}); }
    // Hides the dialog whatever state a test left it in, including after an OK that was refused.
    void TearDown() override { dialog.hide(); }
    // Hiding first matters because show() on a widget that is already visible delivers no new show
    // event, so a second Show() in one test would not count as a new showing. The result becomes
    // -1, neither Accepted nor Rejected, so a later result() check passes only if a button set it
    // during this showing.
    void Show() {
        dialog.hide();
        dialog.setResult(-1);
        dialog.show();
    }
};

// Checks first the state the constructor leaves: preview range 0..200 with progress 100 and the
// preview window hidden. It then checks the values the first showing loads.
TEST_F(GaugeDialog, FirstShowing) {
    EXPECT_EQ(dialog.windowTitle(), "Didaj/edytuj wskaźnik słupkowy/ kołowy");
    EXPECT_EQ(dialog.GroupBox_ControlValue->title(), "Wartość sterująca");
    EXPECT_EQ(dialog.GroupBox_Look->title(), "Wygląd");
    EXPECT_EQ(dialog.cb_GaugeStyle->count(), 3);
    EXPECT_EQ(dialog.cb_GaugeStyle->itemText(0), "Liniowy pionowy");
    EXPECT_EQ(dialog.cb_GaugeStyle->itemText(2), "Kołowy");
    EXPECT_FALSE(dialog.PreviewForm->isVisible());
    EXPECT_EQ(dialog.PreviewForm->windowTitle(), "Podgląd");
    EXPECT_EQ(dialog.PreviewGauge->MinValue(), 0);
    EXPECT_EQ(dialog.PreviewGauge->MaxValue(), 200);
    EXPECT_EQ(dialog.PreviewGauge->Progress(), 100);

    Show();
    EXPECT_EQ(dialog.Cb_RegName->currentText(), "???");
    // The items do not follow kind numbers: index 0 is kind 2, index 1 kind 1 and index 2 kind 3,
    // as the kind cases and OkStoresEveryField show. The default kind 1 therefore selects index 1.
    EXPECT_EQ(dialog.cb_GaugeStyle->currentText(), "Liniowy poziomy");
    EXPECT_EQ(dialog.Edit_Width->text(), "100");
    EXPECT_EQ(dialog.Edit_Height->text(), "200");
    EXPECT_EQ(dialog.Edit_MinVal->text(), "0");
    EXPECT_EQ(dialog.Edit_MaxVal->text(), "200");
    EXPECT_FALSE(dialog.Cb_DisplayPercent->isChecked());
    EXPECT_EQ(dialog.Cb_DisplayPercent->text(), "Wyświetlaj wartość procentową");
    EXPECT_EQ(dialog.Cb_ForeColor->Selected(), System(HotLight));
    EXPECT_EQ(dialog.Cb_BackColor->Selected(), System(GradientActiveCaption));
    EXPECT_EQ(dialog.BitBtn1->text(), "Podgląd");
    EXPECT_FALSE(dialog.PreviewForm->isVisible());
    // The preview shows the settings even while its window is hidden.
    EXPECT_EQ(dialog.PreviewGauge->size(), QSize(100, 200));
    EXPECT_EQ(dialog.PreviewGauge->Kind(), 1);
    EXPECT_EQ(dialog.PreviewGauge->ForeColor(), System(HotLight));
    EXPECT_EQ(dialog.PreviewGauge->BackColor(), System(GradientActiveCaption));
    EXPECT_FALSE(dialog.PreviewGauge->CalcPercents());
    // The suffix is empty because the percent box starts unchecked; once it is checked the preview
    // takes "%", as the style-change test shows.
    EXPECT_EQ(dialog.PreviewGauge->Suffix(), "");
}

// ItemBefore is a list index selected before the showing, in every case a different item from the
// kind's own. This proves that the showing replaces any leftover selection.
struct KindCase {
    int GaugeKind;
    int ItemBefore;
    const char* Shown; // the item selected on showing
};
void PrintTo(const KindCase& k, std::ostream* os) {
    *os << "kind " << k.GaugeKind;
}

class GaugeKinds : public GaugeDialog, public ::testing::WithParamInterface<KindCase> {};

// Every kind shows as itself, whatever was selected before; OK gives it back.
TEST_P(GaugeKinds, ShowingSelectsTheKindsItemAndOkGivesItsKindBack) {
    const KindCase& k = GetParam();
    dialog.cb_GaugeStyle->setCurrentIndex(k.ItemBefore);
    dialog.GaugeKind = k.GaugeKind;
    Show();
    EXPECT_EQ(dialog.cb_GaugeStyle->currentText(), k.Shown);
    EXPECT_EQ(dialog.PreviewGauge->Kind(), k.GaugeKind);
    // OK must hand back the shown kind unchanged, including kinds 0 and 4, which have only an
    // extra item.
    dialog.Btn_OK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GaugeKind, k.GaugeKind);
}

// Kinds 0 and 4 are not among the three offered items; showing one adds a fourth item with its
// name, as the next test checks.
INSTANTIATE_TEST_SUITE_P(Kinds, GaugeKinds,
                         ::testing::Values(KindCase{2, 2, "Liniowy pionowy"},
                                           KindCase{1, 0, "Liniowy poziomy"},
                                           KindCase{3, 0, "Kołowy"},
                                           // Text and needle, which a project may give.
                                           KindCase{0, 2, "Tylko tekst"},
                                           KindCase{4, 0, "Wskazówkowy"}));

// A kind the list does not offer has an item only while a gauge of that
// kind is shown; the user may still pick one of the offered kinds for it.
TEST_F(GaugeDialog, AnItemOfAKindNotOfferedLastsWhileItsGaugeIsShown) {
    dialog.GaugeKind = 4;
    Show();
    ASSERT_EQ(dialog.cb_GaugeStyle->count(), 4);
    dialog.Btn_Cancel->click();
    dialog.GaugeKind = 0;
    Show();
    // After Cancel and a showing of kind 0 the count is still 4, not 5: the extra item for kind 4
    // has been replaced by one for kind 0 at index 3.
    ASSERT_EQ(dialog.cb_GaugeStyle->count(), 4) << "one item for the kind shown";
    EXPECT_EQ(dialog.cb_GaugeStyle->itemText(3), "Tylko tekst");
    // Choosing an offered item updates the preview at once: index 2 is kind 3.
    dialog.cb_GaugeStyle->setCurrentIndex(2);
    EXPECT_EQ(dialog.PreviewGauge->Kind(), 3);
    dialog.Btn_OK->click();
    EXPECT_EQ(dialog.GaugeKind, 3);
    // With the stored kind now 3, the next showing removes the extra item and selects that kind's
    // own item.
    Show();
    EXPECT_EQ(dialog.cb_GaugeStyle->count(), 3);
    EXPECT_EQ(dialog.cb_GaugeStyle->currentText(), "Kołowy");
}

// Typed is the text put in a side field, Shown is the text the field holds afterwards, and Side is
// the preview's side in pixels.
struct SideCase {
    const char* Typed;
    const char* Shown;
    int Side;
};

class PreviewSides : public GaugeDialog, public ::testing::WithParamInterface<SideCase> {};

TEST_P(PreviewSides, AreHeldWithinTheirLimitsAndTheFieldShowsTheSideTaken) {
    const SideCase& c = GetParam();
    Show();
    dialog.Edit_Width->setText(c.Typed);
    EXPECT_EQ(dialog.Edit_Width->text(), c.Shown);
    EXPECT_EQ(dialog.PreviewGauge->width(), c.Side);
    dialog.Edit_Width->setText("100");
    dialog.Edit_Height->setText(c.Typed);
    EXPECT_EQ(dialog.Edit_Height->text(), c.Shown);
    EXPECT_EQ(dialog.PreviewGauge->height(), c.Side);
}

// Sides are held within 1..2048, so 3000 becomes 2048 while 0 and -40 become 1. The field shows
// the number taken: "075" reads back as "75", and "$40" is read as hexadecimal 0x40 and shown as
// 64.
INSTANTIATE_TEST_SUITE_P(Sides, PreviewSides,
                         ::testing::Values(SideCase{"3000", "2048", 2048},
                                           SideCase{"2048", "2048", 2048}, SideCase{"0", "1", 1},
                                           SideCase{"-40", "1", 1}, SideCase{"1", "1", 1},
                                           SideCase{"075", "75", 75}, SideCase{"$40", "64", 64}));

// A text that is not an integer is left as typed, not corrected, and the focus goes to its field.
// The next update, here from the back colour, stops at the bad height. The preview keeps the last
// good size 120x80 and the default back colour, while the red fore colour set earlier stays.
TEST_F(GaugeDialog, ANonIntegerSideStopsThePreviewWithTheFocusInTheField) {
    Show();
    dialog.Edit_Width->setText("120");
    dialog.Edit_Height->setText("80");
    dialog.Cb_ForeColor->SetSelected(Rgb(255, 0, 0)); // reaches the preview
    dialog.Edit_Height->setText("8o");
    EXPECT_EQ(dialog.Edit_Height->text(), "8o");
    EXPECT_EQ(dialog.focusWidget(), dialog.Edit_Height);
    dialog.Cb_BackColor->SetSelected(Rgb(0, 0, 255)); // stops at the height
    EXPECT_EQ(dialog.PreviewGauge->size(), QSize(120, 80));
    EXPECT_EQ(dialog.PreviewGauge->ForeColor(), Rgb(255, 0, 0));
    EXPECT_EQ(dialog.PreviewGauge->BackColor(), System(GradientActiveCaption));
}

// The percent box's state reaches the preview only with an update caused by another control. Here
// the style change turns on CalcPercents with the suffix "%". A colour change is applied at once.
TEST_F(GaugeDialog, PreviewTakesStyleColoursAndPercentsAtTheNextChange) {
    Show();
    dialog.Cb_DisplayPercent->click();
    EXPECT_FALSE(dialog.PreviewGauge->CalcPercents()) << "the check box has no handler";
    dialog.cb_GaugeStyle->setCurrentIndex(2);
    EXPECT_EQ(dialog.PreviewGauge->Kind(), 3);
    EXPECT_TRUE(dialog.PreviewGauge->CalcPercents());
    EXPECT_EQ(dialog.PreviewGauge->Suffix(), "%");
    dialog.Cb_BackColor->SetSelected(Rgb(0, 128, 0));
    EXPECT_EQ(dialog.PreviewGauge->BackColor(), Rgb(0, 128, 0));
}

// The preview button opens the preview as a window of its own, at least as wide as the gauge, and
// a second press hides it. Both Cancel and OK hide an open preview.
TEST_F(GaugeDialog, PodgladTogglesThePreviewWindowAndClosingTheDialogHidesIt) {
    Show();
    dialog.BitBtn1->click();
    EXPECT_TRUE(dialog.PreviewForm->isVisible());
    EXPECT_TRUE(dialog.PreviewForm->isWindow());
    EXPECT_GE(dialog.PreviewForm->width(), dialog.PreviewGauge->width());
    dialog.BitBtn1->click();
    EXPECT_FALSE(dialog.PreviewForm->isVisible());
    dialog.BitBtn1->click();
    dialog.Btn_Cancel->click();
    EXPECT_FALSE(dialog.PreviewForm->isVisible());
    Show();
    dialog.BitBtn1->click();
    dialog.Btn_OK->click();
    EXPECT_FALSE(dialog.PreviewForm->isVisible());
}

// Register index 2 stores "Level" and style index 0 stores kind 2; the minimum may be negative.
TEST_F(GaugeDialog, OkStoresEveryField) {
    Show();
    dialog.Cb_RegName->setCurrentIndex(2);
    dialog.cb_GaugeStyle->setCurrentIndex(0);
    dialog.Edit_Width->setText("60");
    dialog.Edit_Height->setText("180");
    dialog.Edit_MinVal->setText("-50");
    dialog.Edit_MaxVal->setText("150");
    dialog.Btn_OK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.RegName, "Level");
    EXPECT_EQ(dialog.GaugeKind, 2);
    EXPECT_EQ(dialog.GaugeWidth, 60);
    EXPECT_EQ(dialog.GaugeHeight, 180);
    EXPECT_EQ(dialog.GaugeMin, -50);
    EXPECT_EQ(dialog.GaugeMax, 150);
}

struct BadField {
    const char* Field;
    // How far OK got: 0 nothing but the register, 1 the width, 2 the height,
    // 3 the minimum.
    int Stored;
};

class GaugeBadField : public GaugeDialog, public ::testing::WithParamInterface<BadField> {};

// OK goes through register, width, height, minimum and maximum in that order, storing each as it
// goes. The first field that is not an integer stops it: the dialog stays open, that field gets
// the focus and no message box appears. So the register is stored ("Temp") in every case and the
// maximum (200) in none. The kind stays 1 though index 2 was selected, so a failed OK does not
// store it.
TEST_P(GaugeBadField, OkStopsWithTheFocusInTheFieldAndKeepsWhatItStored) {
    const BadField& b = GetParam();
    Show();
    dialog.Cb_RegName->setCurrentIndex(1);
    dialog.Edit_Width->setText("70");
    dialog.Edit_Height->setText("90");
    dialog.Edit_MinVal->setText("10");
    dialog.Edit_MaxVal->setText("20");
    dialog.cb_GaugeStyle->setCurrentIndex(2);
    dialog.findChild<QLineEdit*>(b.Field)->setText("abc");
    // The focus is put elsewhere first, so the focus check shows that OK moved it to the bad
    // field.
    dialog.Btn_Cancel->setFocus();
    dialog.Btn_OK->click();

    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QLineEdit*>(b.Field));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(dialog.RegName, "Temp");
    EXPECT_EQ(dialog.GaugeWidth, b.Stored >= 1 ? 70 : 100);
    EXPECT_EQ(dialog.GaugeHeight, b.Stored >= 2 ? 90 : 200);
    EXPECT_EQ(dialog.GaugeMin, b.Stored >= 3 ? 10 : 0);
    EXPECT_EQ(dialog.GaugeMax, 200);
    EXPECT_EQ(dialog.GaugeKind, 1);
}

// Stored counts the integer fields that come before the bad one: 0 before the width, up to 3
// before the maximum. Each case is named after its field.
INSTANTIATE_TEST_SUITE_P(Fields, GaugeBadField,
                         ::testing::Values(BadField{"Edit_Width", 0}, BadField{"Edit_Height", 1},
                                           BadField{"Edit_MinVal", 2}, BadField{"Edit_MaxVal", 3}),
                         [](const auto& info) { return std::string(info.param.Field); });

// A minimum above the maximum gives one warning box, marks the minimum field with the refused
// colour, focuses it and stores neither end. Equal ends, 50 and 50, are accepted and the mark is
// cleared.
TEST_F(GaugeDialog, ARangeEndingBelowItsStartIsRefusedAndAnEmptyOneAccepted) {
    Show();
    dialog.Edit_MinVal->setText("100");
    dialog.Edit_MaxVal->setText("50");
    dialog.Btn_OK->click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Caption, "Uwaga");
    EXPECT_EQ(boxes.Boxes()[0].Text, "Wartość minimalna nie może być większa od maksymalnej");
    EXPECT_EQ(boxes.Boxes()[0].Icon, QMessageBox::Warning);
    EXPECT_EQ(FieldColour(dialog.Edit_MinVal), RefusedFieldColour());
    EXPECT_EQ(dialog.focusWidget(), dialog.Edit_MinVal);
    EXPECT_EQ(dialog.GaugeMin, 0);
    EXPECT_EQ(dialog.GaugeMax, 200);

    dialog.Edit_MinVal->setText("50");
    dialog.Btn_OK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GaugeMin, 50);
    EXPECT_EQ(dialog.GaugeMax, 50);
    EXPECT_EQ(FieldColour(dialog.Edit_MinVal), NormalFieldColour());
}

// 300 is above the default maximum 200, so OK refuses it and marks the field. After Cancel, the
// next showing clears the mark and reloads the stored minimum 0.
TEST_F(GaugeDialog, ARefusedMarkIsGoneAtTheNextShowing) {
    Show();
    dialog.Edit_MinVal->setText("300");
    dialog.Btn_OK->click();
    dialog.Btn_Cancel->click();
    Show();
    EXPECT_EQ(FieldColour(dialog.Edit_MinVal), NormalFieldColour());
    EXPECT_EQ(dialog.Edit_MinVal->text(), "0");
}

} // namespace
