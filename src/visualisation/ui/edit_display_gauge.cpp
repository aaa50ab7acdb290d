// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/ui/edit_display_gauge.h"

#include "texts/message_table.h"
#include "visualisation/ui/colour_box.h"
#include "visualisation/ui/display_gauge.h"
#include "visualisation/ui/escape_cancels.h"
#include "visualisation/ui/widget_editor_fields.h"
#include "visualisation/visualisation_texts.h"
#include "visualisation/widget_rules.h"
#include "widgets/control_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

TFEditDispGauge::TFEditDispGauge(QWidget* mainWindow) : QDialog(nullptr), mainWindow_(mainWindow) {
    setObjectName("FEditDispGauge");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    BuildControls();
    // ParamChanged returns early while PreviewForm is null, so it needs BuildControls' controls
    // and this preview both built before the dialog is shown.
    BuildPreviewForm();
    new EscapeCancels(this);
    ApplyLanguage(Language::Polish);
}

void TFEditDispGauge::ApplyLanguage(Language language) {
    language_ = language;
    // Captions and offered gauge kinds are named from the text table by objectName.
    ApplyControlTexts(*this, EditDispGaugeTexts(), language);
    for (TColourBox* box : findChildren<TColourBox*>())
        box->SetLanguage(language);
    // An item of a kind not offered follows too.
    const int offered = static_cast<int>(GaugeKindTable.size());
    for (int i = offered; i < cb_GaugeStyle->count(); ++i)
        cb_GaugeStyle->setItemText(i, KindName(cb_GaugeStyle->itemData(i).toInt()));
}

void TFEditDispGauge::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    auto makeEdit = [](const char* name, const char* text, QWidget* parent) {
        auto* edit = new QLineEdit(QString::fromUtf8(text), parent);
        edit->setObjectName(name);
        return edit;
    };

    GroupBox_ControlValue = new QGroupBox(this);
    GroupBox_ControlValue->setObjectName("GroupBox_ControlValue");
    QWidget* g = GroupBox_ControlValue;
    Cb_RegName = new QComboBox(g);
    Cb_RegName->setObjectName("Cb_RegName");
    Edit_MinVal = makeEdit("Edit_MinVal", "0", g);
    Edit_MaxVal = makeEdit("Edit_MaxVal", "200", g);
    Cb_DisplayPercent = new QCheckBox(g);
    Cb_DisplayPercent->setObjectName("Cb_DisplayPercent");
    auto* form = new QFormLayout(g);
    form->addRow(EditorLabel("Label_RegName", g), Cb_RegName);
    form->addRow(EditorLabel("Label_MinVal", g), Edit_MinVal);
    form->addRow(EditorLabel("Label_MaxVal", g), Edit_MaxVal);
    form->addRow(Cb_DisplayPercent);
    layout->addWidget(GroupBox_ControlValue);

    GroupBox_Look = new QGroupBox(this);
    GroupBox_Look->setObjectName("GroupBox_Look");
    g = GroupBox_Look;
    cb_GaugeStyle = new QComboBox(g);
    cb_GaugeStyle->setObjectName("cb_GaugeStyle");
    // Named by the text table.
    for (int kind : GaugeKindTable)
        cb_GaugeStyle->addItem(QString(), kind);
    cb_GaugeStyle->setCurrentIndex(0);
    Edit_Width = makeEdit("Edit_Width", "20", g);
    Edit_Height = makeEdit("Edit_Height", "150", g);
    Cb_ForeColor = new TColourBox(true, g);
    Cb_ForeColor->setObjectName("Cb_ForeColor");
    // These starting colours are the ones a new gauge's preview shows until FormShow and the user
    // change them.
    Cb_ForeColor->SetSelected(TColors::System(TColors::HotLight));
    Cb_BackColor = new TColourBox(true, g);
    Cb_BackColor->setObjectName("Cb_BackColor");
    Cb_BackColor->SetSelected(TColors::System(TColors::GradientActiveCaption));
    BitBtn1 = new QPushButton(g);
    BitBtn1->setObjectName("BitBtn1");
    // With auto-default off, Enter in a field does not toggle the preview window.
    BitBtn1->setAutoDefault(false);
    form = new QFormLayout(g);
    form->addRow(EditorLabel("Label_GaugeStyle", g), cb_GaugeStyle);
    form->addRow(EditorLabel("Label_Width", g), Edit_Width);
    form->addRow(EditorLabel("Label_Height", g), Edit_Height);
    form->addRow(EditorLabel("Label_ForeColor", g), Cb_ForeColor);
    form->addRow(EditorLabel("Label_BackColor", g), Cb_BackColor);
    auto* previewRow = new QHBoxLayout;
    previewRow->addStretch(1);
    previewRow->addWidget(BitBtn1);
    form->addRow(previewRow);
    layout->addWidget(GroupBox_Look);

    std::tie(Btn_OK, Btn_Cancel) = AddOkCancelRow(this, layout, "Btn_OK", "Btn_Cancel");

    // Each look field redraws the preview. Cb_DisplayPercent is not connected, so a change to it
    // shows only at the next ParamChanged call.
    connect(cb_GaugeStyle, &QComboBox::currentIndexChanged, this, &TFEditDispGauge::ParamChanged);
    connect(Edit_Width, &QLineEdit::textChanged, this, &TFEditDispGauge::ParamChanged);
    connect(Edit_Height, &QLineEdit::textChanged, this, &TFEditDispGauge::ParamChanged);
    connect(Cb_ForeColor, &TColourBox::ColourChanged, this, &TFEditDispGauge::ParamChanged);
    connect(Cb_BackColor, &TColourBox::ColourChanged, this, &TFEditDispGauge::ParamChanged);
    connect(BitBtn1, &QPushButton::clicked, this, &TFEditDispGauge::BitBtn1Click);
    connect(Btn_OK, &QPushButton::clicked, this, &TFEditDispGauge::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFEditDispGauge::Btn_CancelClick);
}

// A window of its own beside the modal dialog; as the dialog's child it still
// takes the mouse while the dialog is up.
void TFEditDispGauge::BuildPreviewForm() {
    // Tool window flags make this a separate window even though it is the dialog's child;
    // hideEvent hides it together with the dialog.
    PreviewForm = new QWidget(this, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    PreviewForm->setObjectName("PreviewForm");
    PreviewGauge = new TDisplayGAUGE(PreviewForm);
    PreviewGauge->setObjectName("PreviewGauge");
    // The preview shows a fixed half-way value; the range fields do not change it.
    PreviewGauge->SetRange(0, 200);
    PreviewGauge->SetProgress(100);
    // unsetCursor drops any cursor the gauge set for itself.
    PreviewGauge->unsetCursor();
    auto* layout = new QVBoxLayout(PreviewForm);
    // With a fixed-size constraint, the window follows the gauge's fixed width and height set in
    // ParamChanged.
    layout->setSizeConstraint(QLayout::SetFixedSize); // sized to the gauge
    layout->addWidget(PreviewGauge);
}

void TFEditDispGauge::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show leaves the fields as typed; only a show() by the program refills them.
    if (event->spontaneous()) return;
    FormShow();
    CentreOn(this, mainWindow_);
}

void TFEditDispGauge::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // The preview window closes with the dialog on OK, Cancel or close, but stays when the window
    // system hides the dialog.
    if (!event->spontaneous()) PreviewForm->hide();
}

void TFEditDispGauge::FormShow() {
    ChooseRegister(Cb_RegName, RegName, this, language_);
    // Edit_MinVal is the field Btn_OKClick refuses, so an old refusal is cleared.
    ClearRefusal(Edit_MinVal);
    Edit_Width->setText(QString::number(GaugeWidth));
    Edit_Height->setText(QString::number(GaugeHeight));
    Edit_MinVal->setText(QString::number(GaugeMin));
    Edit_MaxVal->setText(QString::number(GaugeMax));
    // The kind is chosen before ParamChanged so that the preview draws that kind. If the index
    // changes, the combo box's signal has already redrawn the preview once.
    ShowKind(GaugeKind);
    ParamChanged();
}

void TFEditDispGauge::ShowKind(int kind) {
    // An item of a kind not offered lives only while its gauge is the one shown.
    const int offered = static_cast<int>(GaugeKindTable.size());
    // Extra items are removed unless one already holds `kind`. With three offered kinds and a
    // fourth item for kind 7, showing kind 2 removes it and showing kind 7 keeps it.
    while (cb_GaugeStyle->count() > offered && cb_GaugeStyle->itemData(offered).toInt() != kind)
        cb_GaugeStyle->removeItem(offered);
    int item = cb_GaugeStyle->findData(kind);
    // A kind inside GaugeKindCount that is not offered gets a named item of its own. A kind
    // outside that range gets no item, and the current selection stays.
    if (item < 0 && kind >= 0 && kind < GaugeKindCount) {
        cb_GaugeStyle->addItem(KindName(kind), kind);
        item = cb_GaugeStyle->count() - 1;
    }
    if (item >= 0) cb_GaugeStyle->setCurrentIndex(item);
}

QString TFEditDispGauge::KindName(int kind) const {
    // Kind names are consecutive texts from GaugeKindName, so kind 2 reads the text GaugeKindName
    // + 2.
    return VisualisationText(VisualisationMessages::GaugeKindName + kind, language_);
}

int TFEditDispGauge::SelectedKind() const {
    // With no current item (index -1), the kind last stored in GaugeKind is returned.
    return cb_GaugeStyle->currentIndex() >= 0 ? cb_GaugeStyle->currentData().toInt() : GaugeKind;
}

// The field's number held within the preview's sides; the field then shows the
// number taken.
bool TFEditDispGauge::PreviewSide(QLineEdit* field, int& side) {
    if (!ReadIntegerField(field, side)) return false;
    // A size outside the preview's bounds is rewritten in the field. That setText fires
    // textChanged and re-enters ParamChanged, but the new text is already in range, so the nested
    // call rewrites nothing. Btn_OKClick then reads the clamped size.
    side = std::clamp(side, MinPreviewSide, MaxPreviewSide);
    const QString taken = QString::number(side);
    if (field->text() != taken) field->setText(taken);
    return true;
}

void TFEditDispGauge::ParamChanged() {
    // This guards against signals that arrive before BuildPreviewForm has created the preview.
    if (!PreviewForm) return;
    int width = 0;
    int height = 0;
    if (!PreviewSide(Edit_Width, width)) return;
    // The width is applied before the height is read, so an unreadable height still leaves the new
    // width on the preview.
    PreviewGauge->setFixedWidth(width);
    if (!PreviewSide(Edit_Height, height)) return;
    PreviewGauge->setFixedHeight(height);
    PreviewGauge->SetForeColor(Cb_ForeColor->Selected());
    PreviewGauge->SetBackColor(Cb_BackColor->Selected());
    PreviewGauge->SetKind(SelectedKind());
    const bool percent = Cb_DisplayPercent->isChecked();
    PreviewGauge->SetCalcPercents(percent);
    // The "%" suffix is shown only while percentages are calculated.
    PreviewGauge->SetSuffix(percent ? QStringLiteral("%") : QString());
    PreviewForm->update();
}

void TFEditDispGauge::BitBtn1Click() {
    // The same button both opens and closes the preview window.
    if (PreviewForm->isVisible()) {
        PreviewForm->hide();
        return;
    }
    // The window is sized to the gauge first, so that centring uses its real size.
    PreviewForm->adjustSize();
    CentreOn(PreviewForm, mainWindow_ ? mainWindow_ : this);
    PreviewForm->show();
}

void TFEditDispGauge::Btn_OKClick() {
    ClearRefusal(Edit_MinVal);
    // RegName, the width and the height are stored as soon as they are read, so a later refusal
    // still keeps them in the exchange fields.
    RegName = Cb_RegName->currentText();
    if (!ReadIntegerField(Edit_Width, GaugeWidth)) return;
    if (!ReadIntegerField(Edit_Height, GaugeHeight)) return;
    int minimum = 0;
    int maximum = 0;
    if (!ReadIntegerField(Edit_MinVal, minimum)) return;
    if (!ReadIntegerField(Edit_MaxVal, maximum)) {
        GaugeMin = minimum; // read, and so stored, before the maximum
        return;
    }
    // A gauge takes no range that ends below its start.
    if (minimum > maximum) {
        // The check is strict: min 50 with max 20 is refused, while min 20 with max 20 is
        // accepted.
        RefuseField(Edit_MinVal,
                    VisualisationText(VisualisationMessages::GaugeMinimumAboveMaximum, language_),
                    language_);
        return;
    }
    GaugeMin = minimum;
    GaugeMax = maximum;
    // The kind may be an extra item kept by ShowKind, so a gauge of a kind that is not offered
    // keeps it through OK.
    GaugeKind = SelectedKind();
    accept();
}

void TFEditDispGauge::Btn_CancelClick() {
    reject();
}
