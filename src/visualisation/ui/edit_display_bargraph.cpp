// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/ui/edit_display_bargraph.h"

#include "visualisation/ui/escape_cancels.h"
#include "visualisation/ui/preview_strip.h"
#include "visualisation/ui/widget_editor_fields.h"
#include "visualisation/visualisation_texts.h"
#include "widgets/control_texts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {

// The preview bar's offset from the strip's left edge, and its top when the bar is too thick to
// centre.
constexpr int PreviewMargin = 8;
constexpr int StripHeight = 64; // a thicker preview bar is cut off at the strip's edge

} // namespace

TFEditDispBargraph::TFEditDispBargraph(QWidget* mainWindow)
    : QDialog(nullptr), mainWindow_(mainWindow) {
    setObjectName("FEditDispBargraph");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    BuildControls();
    new EscapeCancels(this);
    // The texts stay Polish until the owner calls ApplyLanguage with the main window's language.
    ApplyLanguage(Language::Polish);
}

void TFEditDispBargraph::ApplyLanguage(Language language) {
    language_ = language;
    ApplyControlTexts(*this, EditDispBargraphTexts(), language);
}

void TFEditDispBargraph::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    QFrame* strip = MakePreviewStrip(this, false);
    strip->setFixedHeight(StripHeight);
    Pb_BargraphPreview = new QProgressBar(strip);
    Pb_BargraphPreview->setObjectName("Pb_BargraphPreview");
    Pb_BargraphPreview->setOrientation(Qt::Horizontal);
    // The preview's range is fixed at half filled, whatever BarMax is; only its size follows the
    // fields.
    Pb_BargraphPreview->setRange(0, 100);
    Pb_BargraphPreview->setValue(50);
    Pb_BargraphPreview->setTextVisible(false); // smooth: a plain filled bar
    // This starting size is replaced by ParamChanged once FormShow runs.
    Pb_BargraphPreview->setGeometry(PreviewMargin, PreviewMargin, 150, 17);
    layout->addWidget(strip);

    auto makeEdit = [this](const char* name, const char* text) {
        auto* edit = new QLineEdit(QString::fromUtf8(text), this);
        edit->setObjectName(name);
        return edit;
    };
    Cb_RegName = new QComboBox(this);
    Cb_RegName->setObjectName("Cb_RegName");
    Edit_MinVal = makeEdit("Edit_MinVal", "0");
    Edit_MaxVal = makeEdit("Edit_MaxVal", "200");
    Rb_Veritical = new QRadioButton(this);
    Rb_Veritical->setObjectName("Rb_Veritical");
    // Vertical is checked from the start, matching the default BarOrientation of 1.
    Rb_Veritical->setChecked(true);
    Rb_Horizontal = new QRadioButton(this);
    Rb_Horizontal->setObjectName("Rb_Horizontal");
    Edit_Width = makeEdit("Edit_Width", "20");
    Edit_Length = makeEdit("Edit_Length", "150");

    auto* orientation = new QHBoxLayout;
    orientation->addWidget(Rb_Veritical);
    orientation->addWidget(Rb_Horizontal);
    orientation->addStretch(1);
    auto* form = new QFormLayout;
    form->addRow(EditorLabel("Label_RegName", this), Cb_RegName);
    form->addRow(EditorLabel("Label_MinVal", this), Edit_MinVal);
    form->addRow(EditorLabel("Label_MaxVal", this), Edit_MaxVal);
    form->addRow(EditorLabel("Label_Orientation", this), orientation);
    form->addRow(EditorLabel("Label_Width", this), Edit_Width);
    form->addRow(EditorLabel("Label_Length", this), Edit_Length);
    layout->addLayout(form);

    std::tie(BitBtn1, BitBtn2) = AddOkCancelRow(this, layout, "BitBtn1", "BitBtn2");

    // Only Szerokość and Długość redraw the preview, since the preview shows neither the
    // orientation nor the range.
    connect(Edit_Width, &QLineEdit::textChanged, this, &TFEditDispBargraph::ParamChanged);
    connect(Edit_Length, &QLineEdit::textChanged, this, &TFEditDispBargraph::ParamChanged);
    connect(BitBtn1, &QPushButton::clicked, this, &TFEditDispBargraph::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFEditDispBargraph::BitBtn2Click);
}

void TFEditDispBargraph::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show, such as the window system restoring the dialog, leaves the fields as the
    // user typed them. Only a show() by the program refills them from the exchange fields.
    if (event->spontaneous()) return;
    FormShow();
    CentreOn(this, mainWindow_);
}

// Edit_MinVal keeps its text.
void TFEditDispBargraph::FormShow() {
    ChooseRegister(Cb_RegName, RegName, this, language_);
    // Edit_MaxVal is the only field BitBtn1Click refuses, so a refusal left from the last use is
    // cleared here.
    ClearRefusal(Edit_MaxVal);
    Edit_MaxVal->setText(QString::number(BarMax));
    // Width and height are swapped back into across/along. A vertical 20 x 200 bar and a
    // horizontal 200 x 20 bar both show Szerokość 20 and Długość 200.
    const bool vertical = BarOrientation == 1;
    (vertical ? Rb_Veritical : Rb_Horizontal)->setChecked(true);
    Edit_Width->setText(QString::number(vertical ? BarWidth : BarHeight));
    Edit_Length->setText(QString::number(vertical ? BarHeight : BarWidth));
    // This is called directly because setText emits no textChanged when the text is unchanged.
    ParamChanged();
}

// The preview stays horizontal: "Szerokość:" is its height, "Długość:" its width.
void TFEditDispBargraph::ParamChanged() {
    int across = 0;
    // A field that does not read as a whole number leaves the preview at its old size.
    if (!ReadIntegerField(Edit_Width, across)) return;
    Pb_BargraphPreview->resize(Pb_BargraphPreview->width(), across);
    // The bar is recentred right after its height changes, so an unreadable Długość still leaves
    // it placed.
    PlacePreview();
    int along = 0;
    if (!ReadIntegerField(Edit_Length, along)) return;
    Pb_BargraphPreview->resize(along, Pb_BargraphPreview->height());
}

// Centred across the strip when it fits, from the strip's top when not.
void TFEditDispBargraph::PlacePreview() {
    // A bar 20 thick leaves 44 free and sits at 22; a bar 80 thick leaves -16, so it sits at 0 and
    // its lower part is cut off.
    const int free = StripHeight - Pb_BargraphPreview->height();
    Pb_BargraphPreview->move(PreviewMargin, std::max(0, free / 2));
}

void TFEditDispBargraph::BitBtn1Click() {
    ClearRefusal(Edit_MaxVal);
    // RegName is stored before any check, so a refused OK still keeps the chosen register for the
    // next FormShow.
    RegName = Cb_RegName->currentText();
    int across = 0;
    int along = 0;
    // The sizes and orientation are stored before the maximum is checked, so a refused maximum
    // still leaves them in the exchange fields.
    if (!ReadIntegerField(Edit_Width, across) || !ReadIntegerField(Edit_Length, along)) return;
    if (Rb_Veritical->isChecked()) {
        BarOrientation = 1;
        BarWidth = across;
        BarHeight = along;
    } else {
        BarOrientation = 0;
        BarHeight = across;
        BarWidth = along;
    }
    int maximum = 0;
    if (!ReadIntegerField(Edit_MaxVal, maximum)) return;
    // A progress bar takes no maximum below its minimum, which is always 0.
    if (maximum < 0) {
        RefuseField(Edit_MaxVal,
                    VisualisationText(VisualisationMessages::BarMaximumNegative, language_),
                    language_);
        return;
    }
    // BarMax is stored before Edit_MinVal is read, so an unreadable minimum keeps the new maximum.
    BarMax = maximum;
    if (!ReadIntegerField(Edit_MinVal, BarMin)) return;
    // The dialog is accepted only when every field has read correctly and the maximum is 0 or
    // more.
    accept();
}

void TFEditDispBargraph::BitBtn2Click() {
    reject();
}
