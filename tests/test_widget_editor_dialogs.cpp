// SPDX-License-Identifier: GPL-3.0-or-later
// The widget editor dialogs: first showing, choosing the register, the live
// previews, OK with its integer checks and refusals, and Cancel by button,
// Escape and closing.
#include "support/message_box_recorder.h"
#include "support/modal_answer.h"
#include "support/qt_printers.h"
#include "visualisation/ui/colour_box.h"
#include "visualisation/ui/edit_display_bargraph.h"
#include "visualisation/ui/edit_display_gauge.h"
#include "visualisation/ui/edit_display_text.h"
#include "visualisation/ui/edit_display_val.h"
#include "visualisation/ui/tcolor_qt.h"
#include "widgets/field_colours.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace TColors;

// As the window fills a dialog's register list.
void FillRegisterNames(QComboBox* box, const QStringList& names) {
    box->clear();
    box->addItem("???");
    box->addItems(names);
}

const QStringList Registers{"Temp", "Pump", "Flow"};

// Reads the Active-group Base colour, which is the background a line edit paints behind its text,
// so the tests can check the preview's fill.
QColor BaseOf(const QWidget* w) {
    return w->palette().color(QPalette::Active, QPalette::Base);
}
// Reads the Active-group Text colour, which is the preview's font colour in the palette.
QColor TextOf(const QWidget* w) {
    return w->palette().color(QPalette::Active, QPalette::Text);
}

// The dialogs, shown as the window shows them but not modally, so a test can
// drive them; exec() is used where the modal result itself is tested.
class EditorDialogs : public ::testing::Test {
public:
    // Groups the four dialogs so BindingOf and DialogOf can pick one from the fixture by an enum
    // value.
    struct Dialogs {
        TFEditDispVal value;
        TFEditDispTEXT text;
        TFEditDispBargraph bar;
        TFEditDispGauge gauge;
    };

protected:
    Dialogs all;
    // These references are declared after all, so they are initialised after it and always point
    // into the live dialogs.
    TFEditDispVal& value = all.value;
    TFEditDispTEXT& text = all.text;
    TFEditDispBargraph& bar = all.bar;
    TFEditDispGauge& gauge = all.gauge;
    // Tests read the message boxes raised while the dialogs run through Boxes(), by caption, text,
    // icon and button count.
    MessageBoxRecorder boxes;

    // Only these three dialogs have a register list; the text dialog binds no register.
    void SetUp() override {
        FillRegisterNames(value.Cb_RegName, Registers);
        FillRegisterNames(bar.Cb_RegName, Registers);
        FillRegisterNames(gauge.Cb_RegName, Registers);
    }
    // Hides every dialog so none stays visible after a test, whatever the test left shown.
    void TearDown() override {
        for (QDialog* d : std::initializer_list<QDialog*>{&value, &text, &bar, &gauge})
            d->hide();
    }
    // Hiding first makes show() run the dialog's show handling again even if it was still visible.
    // The result -1 is neither Accepted (1) nor Rejected (0), so a later check can tell that OK
    // was refused rather than taken.
    static void Show(QDialog& dialog) {
        dialog.hide();
        dialog.setResult(-1);
        dialog.show();
    }
};

// ---- Value dialog -----------------------------------------------------------

TEST_F(EditorDialogs, ValueDialogFirstShowing) {
    EXPECT_EQ(value.windowTitle(), "Dodaj/edytuj Wyświetlacz");
    EXPECT_EQ(value.FontSize, 10);
    EXPECT_EQ(value.RegName, "Nowy");
    Show(value);
    EXPECT_EQ(value.Cb_RegName->currentText(), "???");
    EXPECT_EQ(value.Cb_BackgroundColor->Selected(), White);
    EXPECT_EQ(value.Cb_FontColor->Selected(), Black);
    EXPECT_EQ(value.Cb_FontSize->currentText(), "10");
    // 24 sizes are listed at first; adding a size missing from the list makes 25.
    EXPECT_EQ(value.Cb_FontSize->count(), 24);
    EXPECT_EQ(value.Edit_Preview->text(), "12.3");
    EXPECT_TRUE(value.Edit_Preview->isReadOnly());
    // The preview is three pixels wide per point: size 10 gives 30, 24 gives 72, 36 gives 108, 17
    // gives 51.
    EXPECT_EQ(value.Edit_Preview->width(), 30);
    EXPECT_EQ(value.Edit_Preview->font().pointSize(), 10);
    EXPECT_EQ(BaseOf(value.Edit_Preview), QColor(Qt::white));
    EXPECT_EQ(TextOf(value.Edit_Preview), QColor(Qt::black));
    EXPECT_EQ(value.Btn_Ok->text(), "OK");
    EXPECT_EQ(value.Bit_Cancel->text(), "Anuluj");
    EXPECT_TRUE(boxes.Boxes().empty());
    // The background box offers no system colours, the font box does.
    EXPECT_EQ(value.Cb_BackgroundColor->count(), 17);
    EXPECT_EQ(value.Cb_FontColor->count(), 47);
}

TEST_F(EditorDialogs, ValuePreviewFollowsColoursAndSize) {
    Show(value);
    // findText gives the index of the listed size, so this selects 24 points and the preview
    // should grow to 3 × 24 = 72 pixels.
    value.Cb_FontSize->setCurrentIndex(value.Cb_FontSize->findText("24"));
    value.Cb_BackgroundColor->SetSelected(Rgb(0, 0, 128));
    value.Cb_FontColor->SetSelected(System(HotLight));
    EXPECT_EQ(value.Edit_Preview->width(), 72);
    EXPECT_EQ(value.Edit_Preview->font().pointSize(), 24);
    EXPECT_EQ(BaseOf(value.Edit_Preview), QColor(0, 0, 128));
    EXPECT_EQ(TextOf(value.Edit_Preview), ToQColor(System(HotLight)));
}

TEST_F(EditorDialogs, ValueOkStoresSizeAndRegisterAndTheNextShowingStartsFromThem) {
    Show(value);
    value.Cb_RegName->setCurrentIndex(2);
    value.Cb_FontSize->setCurrentIndex(value.Cb_FontSize->findText("36"));
    value.Btn_Ok->click();
    EXPECT_FALSE(value.isVisible());
    EXPECT_EQ(value.result(), QDialog::Accepted);
    EXPECT_EQ(value.FontSize, 36);
    EXPECT_EQ(value.RegName, "Pump");

    // Moving the list away before showing again proves that showing rebuilds the selection from
    // FontSize (36) rather than keeping the combo's own state.
    value.Cb_FontSize->setCurrentIndex(0);
    Show(value);
    EXPECT_EQ(value.Cb_RegName->currentText(), "Pump");
    EXPECT_EQ(value.Cb_FontSize->currentText(), "36");
    EXPECT_EQ(value.Edit_Preview->width(), 108);
}

// A size outside the list (a hand-edited project) is added in its place.
TEST_F(EditorDialogs, ValueAndTextDialogsKeepAFontSizeTheListLacks) {
    // Lets one loop run the same steps on the value and text dialogs, which share the FontSize
    // field and the size list.
    struct Sized {
        QDialog* Dialog;
        int* FontSize;
        QComboBox* Sizes;
        QPushButton* Ok;
    };
    for (const Sized& d : {Sized{&value, &value.FontSize, value.Cb_FontSize, value.Btn_Ok},
                           Sized{&text, &text.FontSize, text.Cb_FontSize, text.Btn_Ok}}) {
        // Names the dialog in any failure message, since both passes run the same checks.
        SCOPED_TRACE(d.Dialog->objectName().toStdString());
        *d.FontSize = 17;
        Show(*d.Dialog);
        EXPECT_EQ(d.Sizes->currentText(), "17");
        EXPECT_EQ(d.Sizes->itemText(d.Sizes->currentIndex() - 1), "16");
        EXPECT_EQ(d.Sizes->itemText(d.Sizes->currentIndex() + 1), "18");
        *d.FontSize = 0;
        d.Ok->click();
        EXPECT_EQ(*d.FontSize, 17);
        Show(*d.Dialog);
        EXPECT_EQ(d.Sizes->findText("17"), d.Sizes->currentIndex()) << "added once only";
        // 24 listed sizes plus the one inserted 17 give 25, so the second showing did not insert
        // it again.
        EXPECT_EQ(d.Sizes->count(), 25);
    }
    // After the loop the value preview is sized for 17 points: 3 × 17 = 51.
    EXPECT_EQ(value.Edit_Preview->width(), 51);
}

// ---- Text dialog ------------------------------------------------------------

TEST_F(EditorDialogs, TextDialogFirstShowing) {
    EXPECT_EQ(text.windowTitle(), "Dodaj/edytuj tekst");
    Show(text);
    EXPECT_EQ(text.Edit_Text->text(), "Wprowadź tekst");
    EXPECT_GE(text.Edit_Text->width(), 272);
    // The label shows the fixed word " Text", not what the user typed.
    EXPECT_EQ(text.StaticText_Prewiev->text(), " Text");
    EXPECT_EQ(text.Cb_BackgroundColor->Selected(), White);
    EXPECT_EQ(text.Cb_FontColor->Selected(), Black);
    EXPECT_EQ(text.Cb_FontSize->currentText(), "10");
    EXPECT_FALSE(text.Cb_Transparent->isChecked());
    EXPECT_EQ(text.Cb_Transparent->text(), "Przezroczysty");
    // The label fills its own background because the transparent box starts unchecked.
    EXPECT_TRUE(text.StaticText_Prewiev->autoFillBackground());
    EXPECT_EQ(text.StaticText_Prewiev->font().pointSize(), 10);
    EXPECT_EQ(text.Btn_Cancel->text(), "Anuluj");
    // Both colour boxes list the system colours.
    EXPECT_EQ(text.Cb_BackgroundColor->count(), 47);
    EXPECT_EQ(text.Cb_FontColor->count(), 47);
}

TEST_F(EditorDialogs, TextPreviewFollowsTheSettingsButNotTheTypedText) {
    Show(text);
    // The typed text must not reach the preview, whose text stays " Text".
    text.Edit_Text->setText("Pompa 1");
    text.Cb_BackgroundColor->SetSelected(Rgb(255, 255, 0));
    text.Cb_FontColor->SetSelected(Rgb(128, 0, 0));
    text.Cb_FontSize->setCurrentIndex(text.Cb_FontSize->findText("20"));
    const QLabel* preview = text.StaticText_Prewiev;
    EXPECT_EQ(preview->text(), " Text");
    EXPECT_EQ(preview->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_EQ(preview->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_EQ(preview->font().pointSize(), 20);

    // Each click toggles the box, which starts unchecked: the first pass turns transparency on,
    // disabling both colour boxes and the label's fill; the second turns it off again.
    for (bool transparent : {true, false}) {
        text.Cb_Transparent->click();
        EXPECT_EQ(text.Cb_BackgroundColor->isEnabled(), !transparent);
        EXPECT_EQ(text.Cb_FontColor->isEnabled(), !transparent);
        EXPECT_EQ(preview->autoFillBackground(), !transparent);
    }
}

TEST_F(EditorDialogs, TextDialogKeepsTheTextItIsGivenAndOkStoresTheSize) {
    // Text set before Show survives showing; only the size and colours are filled from fields.
    text.Edit_Text->setText("Zbiornik");
    text.FontSize = 14;
    Show(text);
    EXPECT_EQ(text.Edit_Text->text(), "Zbiornik");
    EXPECT_EQ(text.Cb_FontSize->currentText(), "14");
    text.Cb_FontSize->setCurrentIndex(text.Cb_FontSize->findText("8"));
    text.Btn_Ok->click();
    EXPECT_EQ(text.result(), QDialog::Accepted);
    EXPECT_EQ(text.FontSize, 8);
}

// ---- Bargraph dialog --------------------------------------------------------

TEST_F(EditorDialogs, BargraphDialogFirstShowing) {
    EXPECT_EQ(bar.windowTitle(), "Dodaj/edytuj  bargraph");
    Show(bar);
    EXPECT_EQ(bar.Cb_RegName->currentText(), "???");
    // The default is vertical with width 20 and length 200, but the preview always lies
    // horizontally, 200 by 20.
    EXPECT_TRUE(bar.Rb_Veritical->isChecked());
    EXPECT_FALSE(bar.Rb_Horizontal->isChecked());
    EXPECT_EQ(bar.Rb_Veritical->text(), "Pionowo");
    EXPECT_EQ(bar.Rb_Horizontal->text(), "Poziomo");
    EXPECT_EQ(bar.Edit_Width->text(), "20");
    EXPECT_EQ(bar.Edit_Length->text(), "200");
    EXPECT_EQ(bar.Edit_MaxVal->text(), "500");
    EXPECT_EQ(bar.Edit_MinVal->text(), "0");
    EXPECT_EQ(bar.Pb_BargraphPreview->orientation(), Qt::Horizontal);
    EXPECT_EQ(bar.Pb_BargraphPreview->value(), 50);
    EXPECT_EQ(bar.Pb_BargraphPreview->size(), QSize(200, 20));
    EXPECT_EQ(bar.BitBtn1->text(), "OK");
    EXPECT_EQ(bar.BitBtn2->text(), "Anuluj");
}

// Orientation 1 is vertical and 0 horizontal. Width and Height are the stored extents; Across and
// Along are the texts the two fields should show.
struct BarCase {
    int Orientation;
    int Width;
    int Height;
    const char* Across; // "Szerokość:"
    const char* Along;  // "Długość:"
};

class BargraphRoundTrip : public EditorDialogs, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BargraphRoundTrip, ShowsExtentsAcrossAndAlongAndOkUnchangedGivesThemBack) {
    const BarCase& c = GetParam();
    // The fields are set before Show because showing fills the edits and radio buttons from them.
    bar.BarOrientation = c.Orientation;
    bar.BarWidth = c.Width;
    bar.BarHeight = c.Height;
    bar.BarMax = 1000;
    Show(bar);
    EXPECT_EQ(bar.Rb_Veritical->isChecked(), c.Orientation == 1);
    EXPECT_EQ(bar.Rb_Horizontal->isChecked(), c.Orientation == 0);
    EXPECT_EQ(bar.Edit_Width->text(), c.Across);
    EXPECT_EQ(bar.Edit_Length->text(), c.Along);
    EXPECT_EQ(bar.Edit_MaxVal->text(), "1000");
    // The preview lies horizontally: "Długość:" wide, "Szerokość:" high.
    EXPECT_EQ(bar.Pb_BargraphPreview->size(),
              QSize(QString(c.Along).toInt(), QString(c.Across).toInt()));

    // All three are spoiled before OK, so the checks below pass only if OK recomputes them from
    // the edits and radio buttons.
    bar.BarWidth = bar.BarHeight = bar.BarOrientation = -1;
    bar.BitBtn1->click();
    EXPECT_EQ(bar.result(), QDialog::Accepted);
    EXPECT_EQ(bar.BarOrientation, c.Orientation);
    EXPECT_EQ(bar.BarWidth, c.Width);
    EXPECT_EQ(bar.BarHeight, c.Height);
    EXPECT_EQ(bar.BarMax, 1000);
}

// Across is the smaller extent either way: horizontal 150 x 20 shows across "20" and along "150";
// vertical 20 x 200 shows across "20" and along "200".
INSTANTIATE_TEST_SUITE_P(Bars, BargraphRoundTrip,
                         ::testing::Values(BarCase{0, 150, 20, "20", "150"},
                                           BarCase{1, 20, 200, "20", "200"},
                                           BarCase{1, 35, 90, "35", "90"}));

TEST_F(EditorDialogs, BargraphOrientationSwitchSwapsWidthAndHeight) {
    // Switching to horizontal keeps the across value 20 and the along value 200, so OK stores
    // width 200 and height 20.
    Show(bar); // vertical 20 x 200
    bar.Rb_Horizontal->setChecked(true);
    bar.BitBtn1->click();
    EXPECT_EQ(bar.BarOrientation, 0);
    EXPECT_EQ(bar.BarWidth, 200);
    EXPECT_EQ(bar.BarHeight, 20);
}

TEST_F(EditorDialogs, BargraphPreviewFollowsTheFieldsAndStopsAtANonInteger) {
    Show(bar);
    bar.Edit_Width->setText("33");
    bar.Edit_Length->setText("120");
    EXPECT_EQ(bar.Pb_BargraphPreview->size(), QSize(120, 33));
    // "3x" is not an integer, so the preview stops updating: the later length 90 is ignored, it
    // stays 120 by 33, and the focus moves to the bad field.
    bar.Edit_Width->setText("3x");
    bar.Edit_Length->setText("90");
    EXPECT_EQ(bar.Pb_BargraphPreview->size(), QSize(120, 33));
    EXPECT_EQ(bar.focusWidget(), bar.Edit_Width);
}

// ---- OK with integer fields -------------------------------------------------

struct BadField {
    // The object name of the edit that is given a non-integer.
    const char* Field;
    // What OK had stored before it stopped at the field.
    bool SizeStored;
    bool MaxStored;
};

// OK reads width, length, maximum and minimum in that order and stores each before checking the
// next, so a bad field keeps everything stored before it.
class BargraphBadField : public EditorDialogs, public ::testing::WithParamInterface<BadField> {};

TEST_P(BargraphBadField, OkStopsWithTheFocusInTheFieldAndKeepsWhatItStored) {
    const BadField& b = GetParam();
    Show(bar);
    // Index 3 is "Flow"; the register name is stored before any integer field is checked.
    bar.Cb_RegName->setCurrentIndex(3);
    bar.Edit_Width->setText("25");
    bar.Edit_Length->setText("250");
    bar.Edit_MaxVal->setText("750");
    bar.Edit_MinVal->setText("5");
    auto* field = bar.findChild<QLineEdit*>(b.Field);
    ASSERT_NE(field, nullptr);
    // "1,5" has a comma and does not parse as an integer.
    field->setText("1,5");
    // The focus starts on OK, so a focus found on the field afterwards was put there by the
    // refused OK.
    bar.BitBtn1->setFocus();
    bar.BitBtn1->click();

    EXPECT_TRUE(bar.isVisible());
    // Still -1 from Show: the refused OK neither accepted nor rejected.
    EXPECT_EQ(bar.result(), -1);
    EXPECT_EQ(bar.focusWidget(), field);
    EXPECT_TRUE(boxes.Boxes().empty()) << "no message for a non-integer";
    EXPECT_EQ(bar.RegName, "Flow");
    // The dialog is vertical, so the length is stored as BarHeight: 250 once width and length
    // parsed, otherwise the default 200.
    EXPECT_EQ(bar.BarHeight, b.SizeStored ? 250 : 200);
    EXPECT_EQ(bar.BarMax, b.MaxStored ? 750 : 500);
    // The minimum 5 is never stored: every case stops at or before the minimum field.
    EXPECT_EQ(bar.BarMin, 0);

    bar.BitBtn2->click();
    EXPECT_EQ(bar.result(), QDialog::Rejected);
    EXPECT_EQ(bar.RegName, "Flow") << "Cancel leaves what the refused OK stored";
}

INSTANTIATE_TEST_SUITE_P(Fields, BargraphBadField,
                         ::testing::Values(BadField{"Edit_Width", false, false},
                                           BadField{"Edit_Length", false, false},
                                           BadField{"Edit_MaxVal", true, false},
                                           BadField{"Edit_MinVal", true, true}),
                         [](const auto& info) { return std::string(info.param.Field); });

// A negative maximum parses as an integer but is refused with a warning, a marked field and the
// focus on it, while BarMax keeps 500.
TEST_F(EditorDialogs, BargraphRefusesANegativeMaximumWithAMessageAndAMarkedField) {
    Show(bar);
    bar.Edit_MaxVal->setText("-10");
    bar.BitBtn1->click();
    EXPECT_TRUE(bar.isVisible());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Caption, "Uwaga");
    EXPECT_EQ(boxes.Boxes()[0].Text, "Wartość maksymalna nie może być ujemna");
    EXPECT_EQ(boxes.Boxes()[0].Icon, QMessageBox::Warning);
    EXPECT_EQ(FieldColour(bar.Edit_MaxVal), RefusedFieldColour());
    EXPECT_EQ(bar.focusWidget(), bar.Edit_MaxVal);
    EXPECT_EQ(bar.BarMax, 500);

    // Zero is allowed, and the accepted OK puts the field back to its normal colour.
    bar.Edit_MaxVal->setText("0");
    bar.BitBtn1->click();
    EXPECT_EQ(bar.result(), QDialog::Accepted);
    EXPECT_EQ(bar.BarMax, 0);
    EXPECT_EQ(FieldColour(bar.Edit_MaxVal), NormalFieldColour());
}

// ---- Choosing the register on showing (every dialog that binds one) ---------

enum class Bound { Value, Bargraph, Gauge };

// Ties a dialog to its register list and the RegName field that showing reads.
struct Binding {
    QDialog* Dialog;
    QComboBox* Names;
    QString* RegName;
};

// Picks the parts of the chosen dialog; the final return is reached only with a value outside the
// enum and gives null pointers.
Binding BindingOf(EditorDialogs::Dialogs& d, Bound kind) {
    switch (kind) {
    case Bound::Value:
        return {&d.value, d.value.Cb_RegName, &d.value.RegName};
    case Bound::Bargraph:
        return {&d.bar, d.bar.Cb_RegName, &d.bar.RegName};
    case Bound::Gauge:
        return {&d.gauge, d.gauge.Cb_RegName, &d.gauge.RegName};
    }
    return {};
}

// The stored RegName, the item that should be selected after showing, and whether a warning box
// should appear.
struct Choice {
    const char* RegName;
    const char* Selected;
    bool Warns;
};

class RegisterChoice : public EditorDialogs,
                       public ::testing::WithParamInterface<std::tuple<Bound, Choice>> {};

TEST_P(RegisterChoice, SelectsTheNamedRegisterOrWarnsAndFallsBack) {
    const auto [kind, c] = GetParam();
    const Binding b = BindingOf(all, kind);
    FillRegisterNames(b.Names, {"Temp", "Pump", "pump", "Flow"});
    // Selecting "Flow" first shows that showing replaces the selection and does not keep it.
    b.Names->setCurrentIndex(4);
    *b.RegName = QString::fromUtf8(c.RegName);
    Show(*b.Dialog);
    EXPECT_EQ(b.Names->currentText(), QString::fromUtf8(c.Selected));
    if (c.Warns) {
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].Text, "Brak nazwy rejestru lub rejestr został usunięty");
        EXPECT_EQ(boxes.Boxes()[0].Caption, "Nazwa rejestru");
        EXPECT_EQ(boxes.Boxes()[0].Icon, QMessageBox::Warning);
        EXPECT_EQ(boxes.Boxes()[0].ButtonCount, 1);
    } else {
        EXPECT_TRUE(boxes.Boxes().empty());
    }
    EXPECT_EQ(*b.RegName, QString::fromUtf8(c.RegName)) << "showing changes no field";
}

INSTANTIATE_TEST_SUITE_P(
    Names, RegisterChoice,
    ::testing::Combine(::testing::Values(Bound::Value, Bound::Bargraph, Bound::Gauge),
                       ::testing::Values(Choice{"Nowy", "???", false},
                                         Choice{"Pump", "Pump", false},
                                         Choice{"temp", "Temp", false},
                                         Choice{"PUMP", "Pump", false}, // the first equal item
                                         Choice{"Gone", "???", true}, Choice{"nowy", "???", true},
                                         Choice{"???", "???", false}, Choice{"Pum", "???", true})));

// ---- OK, Cancel, Escape and closing (every dialog) --------------------------

enum class Dialog { Value, Text, Bargraph, Gauge };

// Returns null only for a value outside the enum.
QDialog* DialogOf(EditorDialogs::Dialogs& d, Dialog kind) {
    switch (kind) {
    case Dialog::Value:
        return &d.value;
    case Dialog::Text:
        return &d.text;
    case Dialog::Bargraph:
        return &d.bar;
    case Dialog::Gauge:
        return &d.gauge;
    }
    return nullptr;
}

struct Control {
    Dialog Kind;
    const char* Name;
};

class EscapeKey : public EditorDialogs, public ::testing::WithParamInterface<Control> {};

TEST_P(EscapeKey, FromAnyControlOfTheDialog) {
    QDialog* dialog = DialogOf(all, GetParam().Kind);
    Show(*dialog);
    // Looks the control up by object name so each case can start Escape from a different kind of
    // widget.
    auto* control = dialog->findChild<QWidget*>(GetParam().Name);
    ASSERT_NE(control, nullptr);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, EscapeKey,
    ::testing::Values(Control{Dialog::Value, "Cb_RegName"}, Control{Dialog::Value, "Cb_FontSize"},
                      Control{Dialog::Value, "Cb_FontColor"}, Control{Dialog::Value, "Btn_Ok"},
                      Control{Dialog::Text, "Edit_Text"}, Control{Dialog::Text, "Cb_Transparent"},
                      Control{Dialog::Text, "Cb_BackgroundColor"},
                      Control{Dialog::Bargraph, "Edit_MaxVal"},
                      Control{Dialog::Bargraph, "Rb_Horizontal"},
                      Control{Dialog::Bargraph, "Cb_RegName"}, Control{Dialog::Gauge, "Edit_Width"},
                      Control{Dialog::Gauge, "cb_GaugeStyle"},
                      Control{Dialog::Gauge, "Cb_DisplayPercent"},
                      Control{Dialog::Gauge, "BitBtn1"}, Control{Dialog::Gauge, "Cb_BackColor"}),
    [](const auto& info) {
        // Adds the index because the same control name appears in two dialogs, and test names must
        // differ.
        return std::string(info.param.Name) + "_" + std::to_string(info.index);
    });

// Escape in a combo's open list both closes the list and rejects the whole dialog.
TEST_F(EditorDialogs, EscapeInTheOpenListOfAComboBoxCancelsTheDialog) {
    Show(value);
    value.Cb_FontSize->showPopup();
    QWidget* list = value.Cb_FontSize->view();
    ASSERT_TRUE(list->isVisible());
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(value.isVisible());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(value.result(), QDialog::Rejected);
}

// After OK has accepted the dialog, an Escape in another window must leave that result as it is.
TEST_F(EditorDialogs, EscapeOutsideAShownDialogDoesNothingToIt) {
    Show(value);
    value.Btn_Ok->click();
    QWidget other;
    other.show();
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_EQ(value.result(), QDialog::Accepted);
}

// The dialog, the way it is closed, and the result exec() should return.
struct Closing {
    Dialog Kind;
    const char* How; // a button's name, "close" or "escape"
    int Result;
};

class ModalResult : public EditorDialogs, public ::testing::WithParamInterface<Closing> {};

// Shown with exec(), as the window shows them: only OK gives Accepted, and
// nothing but OK stores the fields.
TEST_P(ModalResult, OnlyTheOkButtonAccepts) {
    const Closing& c = GetParam();
    QDialog* dialog = DialogOf(all, c.Kind);
    // These values are set before exec() so the show handler must overwrite them; the answer then
    // changes what it filled in, so a stored 7 or 88 can come only from OK.
    all.value.Cb_FontSize->setCurrentIndex(0);
    all.text.Cb_FontSize->setCurrentIndex(0);
    all.bar.Edit_MaxVal->setText("77");
    all.gauge.Edit_MaxVal->setText("77");
    // The callback gets the modal widget while exec() runs; a failed ASSERT there leaves only the
    // callback, and Answered() below confirms it ran.
    ModalAnswer answer([&](QWidget* modal) {
        ASSERT_EQ(modal, dialog);
        // What the show handler filled in, changed as a user would.
        if (c.Kind == Dialog::Value) all.value.Cb_FontSize->setCurrentIndex(1);
        if (c.Kind == Dialog::Text) all.text.Cb_FontSize->setCurrentIndex(1);
        if (c.Kind == Dialog::Bargraph) all.bar.Edit_MaxVal->setText("88");
        if (c.Kind == Dialog::Gauge) all.gauge.Edit_MaxVal->setText("88");
        const QString how = c.How;
        // Closing the window rejects, as does Cancel.
        if (how == "close")
            modal->close();
        else if (how == "escape") {
            // The dialog's focus child: the application's focus widget is
            // still null while a loaded machine has not activated the window.
            QWidget* focused = modal->focusWidget();
            QTest::keyClick(focused ? focused : modal, Qt::Key_Escape);
        }
        else
            modal->findChild<QPushButton*>(c.How)->click();
    });
    // exec() returns the dialog's result once the callback has closed it.
    EXPECT_EQ(dialog->exec(), c.Result);
    EXPECT_TRUE(answer.Answered());
    // When the dialog is rejected, every stored field keeps its default: size 10, bargraph maximum
    // 500, gauge maximum 200.
    const bool ok = c.Result == QDialog::Accepted;
    switch (c.Kind) {
    case Dialog::Value:
        EXPECT_EQ(all.value.FontSize, ok ? 7 : 10);
        break;
    case Dialog::Text:
        EXPECT_EQ(all.text.FontSize, ok ? 7 : 10);
        break;
    case Dialog::Bargraph:
        EXPECT_EQ(all.bar.BarMax, ok ? 88 : 500);
        break;
    case Dialog::Gauge:
        EXPECT_EQ(all.gauge.GaugeMax, ok ? 88 : 200);
        break;
    }
}

// The buttons differ in name between dialogs: the bargraph uses BitBtn1 and BitBtn2, the gauge
// Btn_OK and Btn_Cancel.
INSTANTIATE_TEST_SUITE_P(Ways, ModalResult,
                         ::testing::Values(Closing{Dialog::Value, "Btn_Ok", QDialog::Accepted},
                                           Closing{Dialog::Value, "Bit_Cancel", QDialog::Rejected},
                                           Closing{Dialog::Value, "close", QDialog::Rejected},
                                           Closing{Dialog::Text, "Btn_Ok", QDialog::Accepted},
                                           Closing{Dialog::Text, "Btn_Cancel", QDialog::Rejected},
                                           Closing{Dialog::Text, "close", QDialog::Rejected},
                                           Closing{Dialog::Bargraph, "BitBtn1", QDialog::Accepted},
                                           Closing{Dialog::Bargraph, "BitBtn2", QDialog::Rejected},
                                           Closing{Dialog::Bargraph, "close", QDialog::Rejected},
                                           Closing{Dialog::Bargraph, "escape", QDialog::Rejected},
                                           Closing{Dialog::Gauge, "Btn_OK", QDialog::Accepted},
                                           Closing{Dialog::Gauge, "Btn_Cancel", QDialog::Rejected},
                                           Closing{Dialog::Gauge, "close", QDialog::Rejected},
                                           Closing{Dialog::Gauge, "escape", QDialog::Rejected},
                                           Closing{Dialog::Value, "escape", QDialog::Rejected}));

TEST_F(EditorDialogs, ShowingCentresTheDialogOnTheMainWindow) {
    QWidget mainWindow;
    mainWindow.setGeometry(200, 150, 800, 500);
    mainWindow.show();
    // The dialog is built as a child of the main window and shown with a plain show(), so its own
    // show handling does the centring.
    TFEditDispVal centred(&mainWindow);
    FillRegisterNames(centred.Cb_RegName, Registers);
    centred.show();
    // Allows two pixels of rounding between the two centres, measured as the Manhattan length of
    // their difference.
    EXPECT_LE(
        (centred.frameGeometry().center() - mainWindow.frameGeometry().center()).manhattanLength(),
        2);
    centred.hide();
}

} // namespace
