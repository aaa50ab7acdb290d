// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/ui/edit_display_text.h"

#include "visualisation/ui/colour_box.h"
#include "visualisation/ui/escape_cancels.h"
#include "visualisation/ui/preview_strip.h"
#include "visualisation/ui/widget_editor_fields.h"
#include "visualisation/visualisation_texts.h"
#include "widgets/control_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <tuple>

namespace {

constexpr int TextFieldWidth = 272;

} // namespace

// QDialog gets no parent, so the dialog is a top-level tool window of its own; mainWindow_ is kept
// only so that showEvent can centre the dialog on that window.
TFEditDispTEXT::TFEditDispTEXT(QWidget* mainWindow) : QDialog(nullptr), mainWindow_(mainWindow) {
    setObjectName("FEditDispTEXT");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    BuildControls();
    // The filter object is a QObject child of the dialog, so the dialog owns it and it lives
    // exactly as long as the dialog does.
    new EscapeCancels(this);
    // This call must come after BuildControls, because it sets the texts of the controls just made
    // and looks for the colour boxes among the dialog's children.
    ApplyLanguage(Language::Polish);
}

void TFEditDispTEXT::ApplyLanguage(Language language) {
    language_ = language;
    ApplyControlTexts(*this, EditDispTextTexts(), language);
    // findChildren searches the whole tree below the dialog, so both colour boxes get the new
    // language.
    for (TColourBox* box : findChildren<TColourBox*>())
        box->SetLanguage(language);
}

void TFEditDispTEXT::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    QFrame* strip = MakePreviewStrip(this);
    StaticText_Prewiev = new QLabel(QStringLiteral(" Text"), strip);
    StaticText_Prewiev->setObjectName("StaticText_Prewiev");
    // strip->layout() exists only because MakePreviewStrip is called with withLayout left true;
    // that layout centres the label in the strip.
    strip->layout()->addWidget(StaticText_Prewiev);
    layout->addWidget(strip);

    // The start text; the table follows it with the language.
    Edit_Text = new QLineEdit(QStringLiteral("Wprowadź tekst"), this);
    Edit_Text->setObjectName("Edit_Text");
    Edit_Text->setMinimumWidth(TextFieldWidth);
    layout->addWidget(Edit_Text);

    Cb_BackgroundColor = new TColourBox(true, this);
    Cb_BackgroundColor->setObjectName("Cb_BackgroundColor");
    Cb_BackgroundColor->SetSelected(TColors::White);
    Cb_FontColor = new TColourBox(true, this);
    Cb_FontColor->setObjectName("Cb_FontColor");
    Cb_FontColor->SetSelected(TColors::Black);
    Cb_FontSize = new QComboBox(this);
    Cb_FontSize->setObjectName("Cb_FontSize");
    Cb_FontSize->addItems(FontSizeItemTexts());
    // This matches the default FontSize of 10, so a dialog that has never been shown already
    // previews the size that FontSize holds.
    SelectFontSize(Cb_FontSize, 10);
    Cb_Transparent = new QCheckBox(this);
    Cb_Transparent->setObjectName("Cb_Transparent");

    auto* form = new QFormLayout;
    form->addRow(EditorLabel("Label_BackgroundColor", this), Cb_BackgroundColor);
    form->addRow(EditorLabel("Label_FontColor", this), Cb_FontColor);
    form->addRow(EditorLabel("Label_FontSize", this), Cb_FontSize);
    // The empty label puts the check box in the field column, under the combo boxes.
    form->addRow(QString(), Cb_Transparent);
    layout->addLayout(form);

    std::tie(Btn_Ok, Btn_Cancel) = AddOkCancelRow(this, layout, "Btn_Ok", "Btn_Cancel");

    connect(Cb_BackgroundColor, &TColourBox::ColourChanged, this, &TFEditDispTEXT::ParamChanged);
    connect(Cb_FontColor, &TColourBox::ColourChanged, this, &TFEditDispTEXT::ParamChanged);
    connect(Cb_FontSize, &QComboBox::currentIndexChanged, this, &TFEditDispTEXT::ParamChanged);
    // The check box uses clicked, which fires only on a user's click; a setChecked from the window
    // does not fire it, and FormShow's ParamChanged brings the preview up to date instead.
    connect(Cb_Transparent, &QCheckBox::clicked, this, &TFEditDispTEXT::ParamChanged);
    connect(Btn_Ok, &QPushButton::clicked, this, &TFEditDispTEXT::Btn_OkClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFEditDispTEXT::Btn_CancelClick);
    // This call makes the preview match the start values before the first show.
    ParamChanged();
}

void TFEditDispTEXT::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example when a minimised window is
    // restored; they must not reload FormSize or move the dialog. Only a show() from code does
    // that.
    if (event->spontaneous()) return;
    FormShow();
    CentreOn(this, mainWindow_);
}

// Edit_Text keeps what it holds: the window puts a widget's caption there.
void TFEditDispTEXT::FormShow() {
    // FormShow reloads only the font size from its exchange field. Edit_Text, the colour boxes and
    // Cb_Transparent keep whatever they held last.
    SelectFontSize(Cb_FontSize, FontSize);
    ParamChanged();
}

void TFEditDispTEXT::ParamChanged() {
    const bool transparent = Cb_Transparent->isChecked();
    // A transparent widget uses neither colour, so both boxes are disabled; the preview still
    // receives their colours, which come back when the box is unticked.
    Cb_BackgroundColor->setEnabled(!transparent);
    Cb_FontColor->setEnabled(!transparent);
    // Transparent: the strip shows through the label's background.
    StaticText_Prewiev->setAutoFillBackground(!transparent);
    SetPreviewColours(StaticText_Prewiev, Cb_BackgroundColor->Selected(), Cb_FontColor->Selected());
    SetPreviewFontSize(StaticText_Prewiev, SelectedFontSize(Cb_FontSize));
}

void TFEditDispTEXT::Btn_OkClick() {
    // FontSize is written only on OK. After Cancel, the next FormShow puts the old size back,
    // while the other controls keep the user's edits.
    FontSize = SelectedFontSize(Cb_FontSize);
    accept();
}

void TFEditDispTEXT::Btn_CancelClick() {
    reject();
}
