// Adding and editing widgets through the editor dialogs: not wired yet, the
// commands do nothing until the dialogs exist.
#include "visualisation/ui/visualisation_window.h"

void TFVisualisation::AttachEditors(TFEditDispVal*, TFEditDispTEXT*, TFEditDispBargraph*,
                                    TFEditDispGauge*) {}
void TFVisualisation::Action_AddDispValExecute() {}
void TFVisualisation::Action_AddDispTextExecute() {}
void TFVisualisation::Action_AddDispBarExecute() {}
void TFVisualisation::Action_AddGaugeExecute() {}
void TFVisualisation::EditValWidget(TDisplayVAL*) {}
void TFVisualisation::EditTextWidget(TDisplayTEXT*) {}
void TFVisualisation::EditBarWidget(TDisplayBARGRAPH*) {}
void TFVisualisation::EditGaugeWidget(TDisplayGAUGE*) {}
