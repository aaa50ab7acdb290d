// Adding and editing widgets through the editor dialogs. The dialogs keep
// the values of their last use: a new widget starts from them.
#include "visualisation/ui/display_gauge.h"
#include "visualisation/ui/display_kinds.h"
#include "visualisation/ui/display_widget.h"
#include "visualisation/ui/edit_display_bargraph.h"
#include "visualisation/ui/edit_display_gauge.h"
#include "visualisation/ui/edit_display_text.h"
#include "visualisation/ui/edit_display_val.h"
#include "visualisation/ui/visualisation_window.h"

#include <initializer_list>

// Hands each of the four editor dialogs to AttachEditor in turn, so every widget kind can find its
// dialog in editors_.
void TFVisualisation::AttachEditors(TFEditDispVal* val, TFEditDispTEXT* text,
                                    TFEditDispBargraph* bar, TFEditDispGauge* gauge) {
    for (QDialog* editor : std::initializer_list<QDialog*>{val, text, bar, gauge})
        AttachEditor(editor);
}

void TFVisualisation::AttachEditor(QDialog* editor) {
    editors_.Attach(editor);
}

void TFVisualisation::AddWidget(const DisplayKind& kind) {
    // The kind builds the widget from its own editor dialog, parented to Image1; a null result
    // adds nothing and marks nothing changed.
    TDisplayWidget* added = kind.FromEditor(editors_, Image1);
    if (!added) return;
    // Placed where the window last recorded a click, then adopted so its mouse events pass through
    // the window first.
    added->Widget()->move(LastClickPos);
    Adopt(added->Widget());
    MarkChanged();
}

void TFVisualisation::EditWidget(TDisplayWidget* widget) {
    // Marked changed only when the widget's Edit reports true; a null widget does nothing.
    if (widget && widget->Edit(editors_)) MarkChanged();
}

void TFVisualisation::EditGaugeWidget(TDisplayGAUGE* widget) {
    EditWidget(widget);
}
