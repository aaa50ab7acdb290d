// SPDX-License-Identifier: GPL-3.0-or-later
// The text widget as one of the window's widgets: its project section and
// its editor.
#include "visualisation/ui/colour_box.h"
#include "visualisation/ui/display_editors.h"
#include "visualisation/ui/display_text.h"
#include "visualisation/ui/edit_display_text.h"

#include <QCheckBox>
#include <QLineEdit>

// The fields go in ProjectText's order, the same order ReadSection reads them back in.
// RegisterName is written back unchanged, although a text never shows it.
ProjectWidget TDisplayTEXT::ProjectSection() const {
    return ProjectText{x(),         y(),        Caption(),     Color(),
                       FontColor(), FontSize(), Transparent(), RegisterName};
}

// SetCaption and SetFontSize each call adjustSize, so the label ends up sized to the section's
// text in the section's font. A font size of 0 or less is read as 1.
void TDisplayTEXT::ReadSection(const ProjectText& section) {
    move(section.Left, section.Top);
    SetCaption(section.Text);
    SetColor(section.BackColor);
    SetFontColor(section.FontColor);
    SetFontSize(section.FontSize);
    SetTransparent(section.Transparent);
    RegisterName = section.RegisterName;
}

bool TDisplayTEXT::Edit(const DisplayEditors& editors) {
    return EditInDialog(*this, editors);
}

// This is this kind's half of the exchange with TFEditDispTEXT; FontSize is a plain field of the
// editor, not one of its controls.
void TDisplayTEXT::ToEditor(TFEditDispTEXT& editor) const {
    editor.Edit_Text->setText(Caption());
    editor.Cb_BackgroundColor->SetSelected(Color());
    editor.Cb_FontColor->SetSelected(FontColor());
    editor.FontSize = FontSize();
    editor.Cb_Transparent->setChecked(Transparent());
}

// RegisterName is left alone, so editing a text keeps the name read from the project file.
void TDisplayTEXT::FromEditor(const TFEditDispTEXT& editor) {
    SetCaption(editor.Edit_Text->text());
    SetColor(editor.Cb_BackgroundColor->Selected());
    SetFontColor(editor.Cb_FontColor->Selected());
    SetFontSize(editor.FontSize);
    SetTransparent(editor.Cb_Transparent->isChecked());
}
