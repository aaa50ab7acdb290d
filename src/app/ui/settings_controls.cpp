/*
 * Copies the program's settings between the main window's controls and a ProgramSettings record.
 * SettingsFromControls reads every check box, combo box index and edit text it names, plus the
 * register list and the chosen converter. The two Show functions each write back one part, and
 * both set the auto-connect and auto-visualisation boxes. Combo boxes are stored by item index,
 * not by text.
 */
#include "app/ui/settings_controls.h"

#include "app/ui/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

ProgramSettings SettingsFromControls(const TFMain& w) {
    ProgramSettings s;
    s.SaveLp = w.CB_SaveLP->isChecked();
    s.SaveDate = w.CB_SaveDate->isChecked();
    s.SaveTime = w.CB_SaveTime->isChecked();
    s.SaveRegname = w.CB_SaveRegName->isChecked();
    // Bounded by the size of s.SaveR, so w.CB_SaveR must hold at least as many boxes.
    for (size_t n = 0; n < s.SaveR.size(); ++n)
        s.SaveR[n] = w.CB_SaveR[n]->isChecked();

    s.MaxReadFreq = w.ComboBox_MaxReadFreq->currentIndex();
    s.AutoConnect = w.CheckB_AutoConnect->isChecked();
    s.AutoStartVisualisation = w.Cb_AutoShowVisualisation->isChecked();
    s.SelectedConverterName = w.SelectedConverter();
    s.Baudrate = w.ComboBox_Baudrate->currentIndex();
    s.DisplayHEX = w.CheckBox_DispHEX->isChecked();
    s.List = w.List;

    s.SaveFileName = w.Edit_AcquisitionSaveFilePath->text();
    s.AcquisitionPeriod = w.ComboB_AcquistionFreq->currentIndex();
    s.AcquisitionEnable = w.Checkbox_Acquistion->isChecked();
    s.ChartPeriod = w.Cb_ChartTimeWindow->currentIndex();
    s.ChartTitle = w.Edit_ChartTitle->text();
    // currentIndex gives -1 when no item is chosen, and ShowProgramSettings then skips the
    // language.
    s.Language = w.siLangCombo1->currentIndex();
    return s;
}

void ShowListSettings(TFMain& w, const ProgramSettings& s) {
    w.CB_SaveLP->setChecked(s.SaveLp);
    w.CB_SaveDate->setChecked(s.SaveDate);
    w.CB_SaveTime->setChecked(s.SaveTime);
    w.CB_SaveRegName->setChecked(s.SaveRegname);
    for (size_t n = 0; n < s.SaveR.size(); ++n)
        w.CB_SaveR[n]->setChecked(s.SaveR[n]);

    w.ComboBox_MaxReadFreq->setCurrentIndex(s.MaxReadFreq);
    w.CheckB_AutoConnect->setChecked(s.AutoConnect);
    w.Cb_AutoShowVisualisation->setChecked(s.AutoStartVisualisation);
    w.ComboBox_Baudrate->setCurrentIndex(s.Baudrate);
}

void ShowProgramSettings(TFMain& w, const ProgramSettings& s) {
    w.Edit_AcquisitionSaveFilePath->setText(s.SaveFileName);
    w.ComboB_AcquistionFreq->setCurrentIndex(s.AcquisitionPeriod);
    w.Checkbox_Acquistion->setChecked(s.AcquisitionEnable);
    w.CheckBox_DispHEX->setChecked(s.DisplayHEX);
    w.CheckB_AutoConnect->setChecked(s.AutoConnect);
    w.Cb_AutoShowVisualisation->setChecked(s.AutoStartVisualisation);
    w.Cb_ChartTimeWindow->setCurrentIndex(s.ChartPeriod);
    w.Edit_ChartTitle->setText(s.ChartTitle);
    // An index of -1 leaves the language as it is; 1 switches to English, and any other index
    // switches to Polish.
    if (s.Language >= 0)
        w.SetLanguage(s.Language == 1 ? Language::English : Language::Polish);
}
