// SPDX-License-Identifier: GPL-3.0-or-later
// The gauge as one of the window's widgets: its register, its project
// section and its editor.
#include "visualisation/ui/colour_box.h"
#include "visualisation/ui/display_editors.h"
#include "visualisation/ui/display_gauge.h"
#include "visualisation/ui/edit_display_gauge.h"
#include "visualisation/widget_rules.h"

#include <QCheckBox>

namespace {

// The suffix is not saved in a project: it follows the percentage flag, "%" when on and none when
// off.
QString PercentSuffix(bool calcPercents) {
    return calcPercents ? QStringLiteral("%") : QString();
}

} // namespace

void TDisplayGAUGE::ShowSnapshot(const VisualisationSnapshot& snapshot) {
    const SlotSnapshot* last = nullptr;
    bool valid = false;
    // NextSlotNamed gives a negative number once no slot of the name is left; each search starts
    // after the slot just shown.
    for (int slot = NextSlotNamed(snapshot, RegisterName); slot >= 0;
         slot = NextSlotNamed(snapshot, RegisterName, slot + 1)) {
        const SlotSnapshot& s = snapshot.Slot(slot);
        // SetProgress holds the number within the range and gives the gauge a value.
        if (const auto progress = GaugeProgress(s.Value, WidgetMisses(s))) SetProgress(*progress);
        last = &s;
        // One valid slot of the name is enough for the gauge to keep its value.
        valid = valid || WidgetValueValid(s);
    }
    // After the progress: a register that was never read gives one too.
    SetHasValue(ValueSinceBound(valid));
    // The last slot of the name, or nullptr when the snapshot has none.
    ShowStaleness(last);
}

ProjectWidget TDisplayGAUGE::ProjectSection() const {
    // The kind is saved as the section's Style, which ReadSection reads back.
    return ProjectGauge{x(),         y(),         Kind(),      width(),
                        height(),    MinValue(),  MaxValue(),  CalcPercents(),
                        ForeColor(), BackColor(), RegisterName};
}

void TDisplayGAUGE::ReadSection(const ProjectGauge& section) {
    move(section.Left, section.Top);
    SetKind(section.Style);
    resize(section.Width, section.Height);
    // Ends saved reversed, say Min 100 and Max 0, come back as the range 0..100 with the progress
    // held within it.
    SetRange(section.Min, section.Max);
    SetForeColor(section.ForeColor);
    SetBackColor(section.BackColor);
    SetCalcPercents(section.DisplayPercents);
    RegisterName = section.RegisterName;
    // Last, after the flag, so the suffix matches what the section says about percentages.
    SetSuffix(PercentSuffix(section.DisplayPercents));
}

bool TDisplayGAUGE::Edit(const DisplayEditors& editors) {
    return EditInDialog(*this, editors);
}

void TDisplayGAUGE::ToEditor(TFEditDispGauge& editor) const {
    editor.GaugeWidth = width();
    editor.GaugeHeight = height();
    editor.GaugeKind = Kind();
    editor.GaugeMin = MinValue();
    editor.GaugeMax = MaxValue();
    // The flag and the colours travel through the dialog's controls; a colour missing from the
    // colour boxes becomes their custom entry.
    editor.Cb_DisplayPercent->setChecked(CalcPercents());
    editor.Cb_ForeColor->SetSelected(ForeColor());
    editor.Cb_BackColor->SetSelected(BackColor());
    editor.RegName = RegisterName;
}

void TDisplayGAUGE::FromEditor(const TFEditDispGauge& editor) {
    SetKind(editor.GaugeKind);
    resize(editor.GaugeWidth, editor.GaugeHeight);
    SetRange(editor.GaugeMin, editor.GaugeMax);
    SetCalcPercents(editor.Cb_DisplayPercent->isChecked());
    SetForeColor(editor.Cb_ForeColor->Selected());
    SetBackColor(editor.Cb_BackColor->Selected());
    RegisterName = editor.RegName;
    // Reads the flag just set rather than the check box, so the suffix matches the gauge's state.
    SetSuffix(PercentSuffix(CalcPercents()));
}
