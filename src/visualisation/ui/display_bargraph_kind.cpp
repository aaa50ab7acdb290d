// SPDX-License-Identifier: GPL-3.0-or-later
// The bargraph as one of the window's widgets: its register, its project
// section and its editor.
#include "visualisation/ui/display_bargraph.h"
#include "visualisation/ui/display_editors.h"
#include "visualisation/ui/edit_display_bargraph.h"
#include "visualisation/widget_rules.h"

void TDisplayBARGRAPH::ShowSnapshot(const VisualisationSnapshot& snapshot) {
    // Only the first slot of the register's name counts; s is null when the snapshot has none.
    const SlotSnapshot* s = FirstSlot(snapshot);
    // Without a position from BarPosition the bar keeps the one it showed before.
    if (s)
        if (const auto position = BarPosition(s->Value, WidgetMisses(*s), Maximum(), Orientation()))
            SetPosition(*position);
    // After the position: a register that was never read gives one too.
    SetHasValue(ValueSinceBound(s && WidgetValueValid(*s)));
    ShowStaleness(s);
}

ProjectWidget TDisplayBARGRAPH::ProjectSection() const {
    // The fields in ProjectBar's order; ReadSection takes them back.
    return ProjectBar{x(), y(), Orientation(), width(), height(), Maximum(), RegisterName};
}

void TDisplayBARGRAPH::ReadSection(const ProjectBar& section) {
    // A section holds no position, so a bar built from it stays hatched until a snapshot gives it
    // a value.
    move(section.Left, section.Top);
    SetOrientation(section.Orientation);
    resize(section.Width, section.Height);
    SetMaximum(section.Max);
    RegisterName = section.RegisterName;
}

bool TDisplayBARGRAPH::Edit(const DisplayEditors& editors) {
    return EditInDialog(*this, editors);
}

void TDisplayBARGRAPH::ToEditor(TFEditDispBargraph& editor) const {
    // The same five settings FromEditor reads back on OK.
    editor.BarWidth = width();
    editor.BarHeight = height();
    editor.BarOrientation = Orientation();
    editor.BarMax = Maximum();
    editor.RegName = RegisterName;
}

void TDisplayBARGRAPH::FromEditor(const TFEditDispBargraph& editor) {
    resize(editor.BarWidth, editor.BarHeight);
    // SetMaximum turns a negative maximum from the editor into 0.
    SetOrientation(editor.BarOrientation);
    SetMaximum(editor.BarMax);
    RegisterName = editor.RegName;
}
