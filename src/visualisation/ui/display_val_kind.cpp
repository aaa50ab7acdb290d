// SPDX-License-Identifier: GPL-3.0-or-later
// The value widget as one of the window's widgets: its register, its
// project section and its editor.
#include "visualisation/ui/colour_box.h"
#include "visualisation/ui/display_editors.h"
#include "visualisation/ui/display_val.h"
#include "visualisation/ui/edit_display_val.h"
#include "visualisation/widget_rules.h"

// When no slot carries RegisterName, the shown text stays as it was and ShowStaleness(nullptr)
// removes any dimming.
void TDisplayVAL::ShowSnapshot(const VisualisationSnapshot& snapshot) {
    const SlotSnapshot* s = FirstSlot(snapshot);
    if (s) ShowText(ValueWidgetText(s->ValueText, s->Unit, WidgetMisses(*s)));
    ShowStaleness(s);
}

ProjectWidget TDisplayVAL::ProjectSection() const {
    return ProjectValue{x(), y(), Color(), FontColor(), FontSize(), RegisterName};
}

// No width is read from the section: SetFontSize sets it to 5 x the size. For example, size 8
// gives a width of 40 pixels.
void TDisplayVAL::ReadSection(const ProjectValue& section) {
    move(section.Left, section.Top);
    SetColor(section.BackColor);
    SetFontColor(section.FontColor);
    SetFontSize(section.FontSize);
    RegisterName = section.RegisterName;
}

bool TDisplayVAL::Edit(const DisplayEditors& editors) {
    return EditInDialog(*this, editors);
}

void TDisplayVAL::ToEditor(TFEditDispVal& editor) const {
    editor.Cb_BackgroundColor->SetSelected(Color());
    editor.Cb_FontColor->SetSelected(FontColor());
    editor.FontSize = FontSize();
    // RegName is a plain field of the editor, so the register name travels as text, unlike the
    // colours, which go through the colour boxes.
    editor.RegName = RegisterName;
}

void TDisplayVAL::FromEditor(const TFEditDispVal& editor) {
    SetColor(editor.Cb_BackgroundColor->Selected());
    SetFontColor(editor.Cb_FontColor->Selected());
    SetFontSize(editor.FontSize); // and the width, 5 x the size
    RegisterName = editor.RegName;
}

void TDisplayVAL::StartAsAdded() {
    // setText is called directly rather than through ShowText. A text that ShowText left pending
    // while the widget was hidden still replaces this one when the widget is shown.
    setText(QStringLiteral("0.0"));
}
