// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/ui/edit_display_val.h"

#include "visualisation/ui/colour_box.h"
#include "visualisation/ui/escape_cancels.h"
#include "visualisation/ui/preview_strip.h"
#include "visualisation/ui/tcolor_qt.h"
#include "visualisation/ui/widget_editor_fields.h"
#include "visualisation/visualisation_texts.h"
#include "widgets/control_texts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <tuple>

namespace {

// The preview is narrower than the widget (5 x the size), as it always was.
constexpr int PreviewWidthPerPoint = 3;

} // namespace

// Like the text dialog, this dialog has no Qt parent; mainWindow_ is used only to centre it on
// each show from code.
TFEditDispVal::TFEditDispVal(QWidget* mainWindow) : QDialog(nullptr), mainWindow_(mainWindow) {
    setObjectName("FEditDispVal");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    BuildControls();
    new EscapeCancels(this);
    // This call comes after BuildControls so that the texts reach the controls and both colour
    // boxes.
    ApplyLanguage(Language::Polish);
}

void TFEditDispVal::ApplyLanguage(Language language) {
    language_ = language;
    ApplyControlTexts(*this, EditDispValTexts(), language);
    for (TColourBox* box : findChildren<TColourBox*>())
        box->SetLanguage(language);
}

void TFEditDispVal::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    QWidget* strip = MakePreviewStrip(this);
    Edit_Preview = new QLineEdit(QStringLiteral("12.3"), strip);
    Edit_Preview->setObjectName("Edit_Preview");
    // The preview is only for looking at. It is read-only and takes no focus, so Tab skips it and
    // typing never changes the "12.3" sample.
    Edit_Preview->setReadOnly(true);
    Edit_Preview->setFocusPolicy(Qt::NoFocus);
    strip->layout()->addWidget(Edit_Preview);
    layout->addWidget(strip);

    Cb_RegName = new QComboBox(this);
    Cb_RegName->setObjectName("Cb_RegName");
    Cb_BackgroundColor = new TColourBox(false, this);
    Cb_BackgroundColor->setObjectName("Cb_BackgroundColor");
    Cb_BackgroundColor->SetSelected(TColors::White);
    Cb_FontSize = new QComboBox(this);
    Cb_FontSize->setObjectName("Cb_FontSize");
    Cb_FontSize->addItems(FontSizeItemTexts());
    // The starting selection matches the default FontSize of 10.
    SelectFontSize(Cb_FontSize, 10);
    Cb_FontColor = new TColourBox(true, this);
    Cb_FontColor->setObjectName("Cb_FontColor");
    Cb_FontColor->SetSelected(TColors::Black);

    auto* form = new QFormLayout;
    form->addRow(EditorLabel("Label_RegName", this), Cb_RegName);
    form->addRow(EditorLabel("Label_BackgroundColor", this), Cb_BackgroundColor);
    form->addRow(EditorLabel("Label_FontSize", this), Cb_FontSize);
    form->addRow(EditorLabel("Label_FontColor", this), Cb_FontColor);
    layout->addLayout(form);

    // The cancel button's object name is "Bit_Cancel", matching the member name.
    std::tie(Btn_Ok, Bit_Cancel) = AddOkCancelRow(this, layout, "Btn_Ok", "Bit_Cancel");

    connect(Cb_BackgroundColor, &TColourBox::ColourChanged, this, &TFEditDispVal::ParamChanged);
    connect(Cb_FontColor, &TColourBox::ColourChanged, this, &TFEditDispVal::ParamChanged);
    // Any change of background, font colour or size redraws the preview at once.
    connect(Cb_FontSize, &QComboBox::currentIndexChanged, this, &TFEditDispVal::ParamChanged);
    connect(Btn_Ok, &QPushButton::clicked, this, &TFEditDispVal::Btn_OkClick);
    connect(Bit_Cancel, &QPushButton::clicked, this, &TFEditDispVal::Bit_CancelClick);
    ParamChanged();
}

void TFEditDispVal::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, such as a restore from minimised, leave the fields and the position as
    // they are; only a show() from code reloads and recentres.
    if (event->spontaneous()) return;
    FormShow();
    CentreOn(this, mainWindow_);
}

void TFEditDispVal::FormShow() {
    // RegName is chosen again in Cb_RegName, which the window has filled, and this happens before
    // the preview is redrawn; language_ is the language ApplyLanguage last set.
    ChooseRegister(Cb_RegName, RegName, this, language_);
    SelectFontSize(Cb_FontSize, FontSize);
    ParamChanged();
}

void TFEditDispVal::ParamChanged() {
    const int size = SelectedFontSize(Cb_FontSize);
    SetPreviewColours(Edit_Preview, Cb_BackgroundColor->Selected(), Cb_FontColor->Selected());
    SetPreviewFontSize(Edit_Preview, size);
    // The width grows with the point size: 10 pt gives a 30-pixel box and 24 pt gives 72 pixels,
    // so a larger font shows fewer digits and the cursor reset below keeps the first digits
    // visible.
    Edit_Preview->setFixedWidth(PreviewWidthPerPoint * size);
    Edit_Preview->setCursorPosition(0); // a number wider than the box shows its start
}

void TFEditDispVal::Btn_OkClick() {
    // Both exchange fields are written only on OK. After Cancel, FormShow restores the register
    // and the size, while the colour boxes keep what the user picked.
    FontSize = SelectedFontSize(Cb_FontSize);
    RegName = Cb_RegName->currentText();
    accept();
}

void TFEditDispVal::Bit_CancelClick() {
    reject();
}
