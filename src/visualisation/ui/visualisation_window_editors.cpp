// Adding and editing widgets through the editor dialogs. The dialogs keep
// the values of their last use: a new widget starts from them.
#include "visualisation/ui/colour_box.h"
#include "visualisation/ui/display_bargraph.h"
#include "visualisation/ui/display_gauge.h"
#include "visualisation/ui/display_text.h"
#include "visualisation/ui/display_val.h"
#include "visualisation/ui/edit_display_bargraph.h"
#include "visualisation/ui/edit_display_gauge.h"
#include "visualisation/ui/edit_display_text.h"
#include "visualisation/ui/edit_display_val.h"
#include "visualisation/ui/visualisation_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

QString PercentSuffix(bool calcPercents) {
    return calcPercents ? QStringLiteral("%") : QString();
}

// The dialog's result into the widget: the same for adding and editing.
void Apply(const TFEditDispVal& d, TDisplayVAL& w) {
    w.SetColor(d.Cb_BackgroundColor->Selected());
    w.SetFontColor(d.Cb_FontColor->Selected());
    w.SetFontSize(d.FontSize); // and the width, 5 x the size
    w.RegisterName = d.RegName;
}

void Apply(const TFEditDispTEXT& d, TDisplayTEXT& w) {
    w.SetCaption(d.Edit_Text->text());
    w.SetColor(d.Cb_BackgroundColor->Selected());
    w.SetFontColor(d.Cb_FontColor->Selected());
    w.SetFontSize(d.FontSize);
    w.SetTransparent(d.Cb_Transparent->isChecked());
}

void Apply(const TFEditDispGauge& d, TDisplayGAUGE& w) {
    w.SetKind(d.GaugeKind);
    w.resize(d.GaugeWidth, d.GaugeHeight);
    w.SetRange(d.GaugeMin, d.GaugeMax);
    w.SetCalcPercents(d.Cb_DisplayPercent->isChecked());
    w.SetForeColor(d.Cb_ForeColor->Selected());
    w.SetBackColor(d.Cb_BackColor->Selected());
    w.RegisterName = d.RegName;
    w.SetSuffix(PercentSuffix(w.CalcPercents()));
}

void Apply(const TFEditDispBargraph& d, TDisplayBARGRAPH& w) {
    w.resize(d.BarWidth, d.BarHeight);
    w.SetOrientation(d.BarOrientation);
    w.SetMaximum(d.BarMax);
    w.RegisterName = d.RegName;
}

} // namespace

void TFVisualisation::AttachEditors(TFEditDispVal* val, TFEditDispTEXT* text,
                                    TFEditDispBargraph* bar, TFEditDispGauge* gauge) {
    editVal_ = val;
    editText_ = text;
    editBar_ = bar;
    editGauge_ = gauge;
}

// ---- Adding -------------------------------------------------------------------------

void TFVisualisation::Action_AddDispValExecute() {
    if (!editVal_) return;
    FillRegisterNames(editVal_->Cb_RegName);
    if (editVal_->exec() != QDialog::Accepted) return;
    auto* w = new TDisplayVAL(Image1);
    w->setText(QStringLiteral("0.0"));
    w->move(LastClickPos);
    Adopt(w);
    Apply(*editVal_, *w);
    MarkChanged();
}

void TFVisualisation::Action_AddDispTextExecute() {
    if (!editText_) return;
    if (editText_->exec() != QDialog::Accepted) return;
    auto* w = new TDisplayTEXT(Image1);
    w->move(LastClickPos);
    Adopt(w);
    Apply(*editText_, *w);
    MarkChanged();
}

void TFVisualisation::Action_AddDispBarExecute() {
    if (!editBar_) return;
    FillRegisterNames(editBar_->Cb_RegName);
    if (editBar_->exec() != QDialog::Accepted) return;
    auto* w = new TDisplayBARGRAPH(Image1);
    w->move(LastClickPos);
    Adopt(w);
    Apply(*editBar_, *w);
    MarkChanged();
}

void TFVisualisation::Action_AddGaugeExecute() {
    if (!editGauge_) return;
    FillRegisterNames(editGauge_->Cb_RegName);
    if (editGauge_->exec() != QDialog::Accepted) return;
    auto* w = new TDisplayGAUGE(Image1);
    w->move(LastClickPos);
    Adopt(w);
    Apply(*editGauge_, *w);
    MarkChanged();
}

// ---- Editing: the widget's settings into the dialog, and back on OK -------------------

void TFVisualisation::EditValWidget(TDisplayVAL* widget) {
    if (!editVal_ || !widget) return;
    TFEditDispVal& d = *editVal_;
    FillRegisterNames(d.Cb_RegName);
    d.Cb_BackgroundColor->SetSelected(widget->Color());
    d.Cb_FontColor->SetSelected(widget->FontColor());
    d.FontSize = widget->FontSize();
    d.RegName = widget->RegisterName;
    if (d.exec() != QDialog::Accepted) return;
    Apply(d, *widget);
    MarkChanged();
}

void TFVisualisation::EditTextWidget(TDisplayTEXT* widget) {
    if (!editText_ || !widget) return;
    TFEditDispTEXT& d = *editText_;
    d.Edit_Text->setText(widget->Caption());
    d.Cb_BackgroundColor->SetSelected(widget->Color());
    d.Cb_FontColor->SetSelected(widget->FontColor());
    d.FontSize = widget->FontSize();
    d.Cb_Transparent->setChecked(widget->Transparent());
    if (d.exec() != QDialog::Accepted) return;
    Apply(d, *widget);
    MarkChanged();
}

void TFVisualisation::EditBarWidget(TDisplayBARGRAPH* widget) {
    if (!editBar_ || !widget) return;
    TFEditDispBargraph& d = *editBar_;
    FillRegisterNames(d.Cb_RegName);
    d.BarWidth = widget->width();
    d.BarHeight = widget->height();
    d.BarOrientation = widget->Orientation();
    d.BarMax = widget->Maximum();
    d.RegName = widget->RegisterName;
    if (d.exec() != QDialog::Accepted) return;
    Apply(d, *widget);
    MarkChanged();
}

void TFVisualisation::EditGaugeWidget(TDisplayGAUGE* widget) {
    if (!editGauge_ || !widget) return;
    TFEditDispGauge& d = *editGauge_;
    FillRegisterNames(d.Cb_RegName);
    d.GaugeWidth = widget->width();
    d.GaugeHeight = widget->height();
    d.GaugeKind = widget->Kind();
    d.GaugeMin = widget->MinValue();
    d.GaugeMax = widget->MaxValue();
    d.Cb_DisplayPercent->setChecked(widget->CalcPercents());
    d.Cb_ForeColor->SetSelected(widget->ForeColor());
    d.Cb_BackColor->SetSelected(widget->BackColor());
    d.RegName = widget->RegisterName;
    if (d.exec() != QDialog::Accepted) return;
    Apply(d, *widget);
    MarkChanged();
}
