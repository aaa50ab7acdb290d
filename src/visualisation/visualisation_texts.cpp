// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/visualisation_texts.h"

namespace {

using P = TextProperty;
using Texts = std::vector<TranslatedText>;

// Concatenates the parts in the order given, so an editor's own entries come before the shared
// groups.
Texts Joined(std::initializer_list<Texts> parts) {
    Texts all;
    for (const Texts& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The OK and cancel buttons of an editor, under the names it gives them.
Texts OkCancel(const char* ok, const char* cancel) {
    // Each entry holds the control's object name, the property it sets, the Polish text, then the
    // English text.
    return {{ok, P::Caption, "OK", ""}, {cancel, P::Caption, "Anuluj", "Cancel"}};
}

// Shared rows joined into several editors: the register label into the value, bargraph and gauge
// editors, the range into the bargraph and gauge editors.
const Texts RegisterName = {{"Label_RegName", P::Caption, "Nazwa rejestru:", "Register:"}};
const Texts Range = {
    {"Label_MinVal", P::Caption, "Wartość min.:", "Minimum:"},
    {"Label_MaxVal", P::Caption, "Wartość maks.:", "Maximum:"},
};
// Used by the value and text editors, which both offer colours and a font size.
const Texts ColoursAndSize = {
    {"Label_BackgroundColor", P::Caption, "Kolor tła:", "Background colour:"},
    {"Label_FontSize", P::Caption, "Rozmiar czcionki:", "Font size:"},
    {"Label_FontColor", P::Caption, "Kolor czcionki:", "Font colour:"},
};

} // namespace

// Built once on the first call as a function-local static, so every caller gets a reference that
// stays valid for the program's life.
const std::vector<TranslatedText>& VisualisationWindowTexts() {
    static const Texts texts = {
        {"Projekt1", P::Caption, "Projekt", "Project"},
        {"Wizualizacja1", P::Caption, "Wizualizacja", "Visualisation"},
        {"Pomoc1", P::Caption, "Pomoc", "Help"},
        {"Action_AddDispVal", P::Caption, "Dodaj wyświetlacz", "Add value display"},
        {"Action_AddDispText", P::Caption, "Dodaj tekst", "Add text"},
        {"Action_AddDispBar", P::Caption, "Dodaj bargraph", "Add bar graph"},
        {"Action_AddGauge", P::Caption, "Dodaj wskaźnik liniowy/kołowy", "Add linear/dial gauge"},
        {"Action_EditDisp", P::Caption, "Edytuj", "Edit"},
        {"Action_DeleteDisp", P::Caption, "Usuń", "Delete"},
        {"Action_AddBackground", P::Caption, "Ustaw tło", "Set background"},
        {"Action_DeleteBackground", P::Caption, "Usuń tło", "Remove background"},
        {"Action_NewProject", P::Caption, "Nowy projekt", "New project"},
        {"Action_OpenProject", P::Caption, "Otwórz projekt", "Open project"},
        {"Action1_SaveProjectAs", P::Caption, "Zapisz jako", "Save as"},
        {"Action_Version", P::Caption, "Wersja: 1.02", "Version: 1.02"},
        {"SpeedBtn_BlockEdit", P::Hint, "Blokada edycji", "Edit lock"},
        // Until the main window's first link reaction writes the status.
        {"Edit_ComStatus", P::Default, "Brak połączenia", "No connection"},
        {"Action_WriteValue", P::Caption, "Zapisz wartość...", "Write value..."},
    };
    return texts;
}

const std::vector<TranslatedText>& EditDispValTexts() {
    // OkCancel takes the object names each dialog gives its buttons, and these differ from editor
    // to editor.
    static const Texts texts =
        Joined({{{"FEditDispVal", P::Window, "Dodaj/edytuj Wyświetlacz", "Add/edit value display"}},
                RegisterName,
                ColoursAndSize,
                OkCancel("Btn_Ok", "Bit_Cancel")});
    return texts;
}

const std::vector<TranslatedText>& EditDispTextTexts() {
    static const Texts texts =
        Joined({{{"FEditDispTEXT", P::Window, "Dodaj/edytuj tekst", "Add/edit text"},
                 {"Cb_Transparent", P::Caption, "Przezroczysty", "Transparent"},
                 // The text a new widget starts with, until the user writes one.
                 {"Edit_Text", P::Default, "Wprowadź tekst", "Enter text"}},
                ColoursAndSize,
                OkCancel("Btn_Ok", "Btn_Cancel")});
    return texts;
}

const std::vector<TranslatedText>& EditDispBargraphTexts() {
    // The bargraph editor's OK and cancel buttons are named BitBtn1 and BitBtn2, so the entries
    // must use those names.
    static const Texts texts =
        Joined({{{"FEditDispBargraph", P::Window, "Dodaj/edytuj  bargraph", "Add/edit bar graph"},
                 {"Label_Orientation", P::Caption, "Orientacja:", "Orientation:"},
                 {"Rb_Veritical", P::Caption, "Pionowo", "Vertical"},
                 {"Rb_Horizontal", P::Caption, "Poziomo", "Horizontal"},
                 {"Label_Width", P::Caption, "Szerokość:", "Width:"},
                 {"Label_Length", P::Caption, "Długość:", "Length:"}},
                RegisterName,
                Range,
                OkCancel("BitBtn1", "BitBtn2")});
    return texts;
}

const std::vector<TranslatedText>& EditDispGaugeTexts() {
    // Here BitBtn1 captions the preview button, while the bargraph table uses the same name for
    // OK; each table serves only its own dialog. The style list's items are one string per
    // language, split by newlines, three items each.
    static const Texts texts = Joined(
        {{{"FEditDispGauge", P::Window, "Didaj/edytuj wskaźnik słupkowy/ kołowy",
           "Add/edit bar/dial gauge"},
          {"GroupBox_ControlValue", P::Caption, "Wartość sterująca", "Driving value"},
          {"Cb_DisplayPercent", P::Caption, "Wyświetlaj wartość procentową", "Show as percent"},
          {"GroupBox_Look", P::Caption, "Wygląd", "Look"},
          {"Label_GaugeStyle", P::Caption, "Typ wskaźnika", "Gauge type"},
          // The kinds offered, in GaugeKindTable's order.
          {"cb_GaugeStyle", P::Items, "Liniowy pionowy\nLiniowy poziomy\nKołowy",
           "Linear vertical\nLinear horizontal\nDial"},
          {"Label_Width", P::Caption, "Szerokość:", "Width:"},
          {"Label_Height", P::Caption, "Wysokość", "Height"},
          {"Label_ForeColor", P::Caption, "Kolor wskaźnika", "Gauge colour"},
          {"Label_BackColor", P::Caption, "Kolor tła", "Background colour"},
          {"BitBtn1", P::Caption, "Podgląd", "Preview"},
          {"PreviewForm", P::Window, "Podgląd", "Preview"}},
         RegisterName,
         Range,
         OkCancel("Btn_OK", "Btn_Cancel")});
    return texts;
}
