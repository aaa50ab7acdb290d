// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/register_editor_texts.h"

namespace {

using P = TextProperty;

// The labels and controls both editors have.
std::vector<TranslatedText> SharedTexts() {
    // Each entry gives a control name, the property the text goes to, the Polish text and then the
    // English one. Both editors' lists start with these entries, so every name here must belong to
    // a control that the panel and the dialog both have.
    return {
        {"Label_RegAddr", P::Caption, "Adres rejestru:", "Register address:"},
        {"Label_RegType", P::Caption, "Typ rejestru:", "Register type:"},
        {"Label_ValType", P::Caption, "Typ zmiennej:", "Value type:"},
        {"Label_RegTimeout", P::Caption, "Timeout [ms]:", ""},
        {"Label_ByteOrder", P::Caption, "Kolejność bajtów:", "Byte order:"},
        {"Label_RegOrder", P::Caption, "Kolejność rejestrów:", "Register order:"},
        {"Label_RegDispUnit", P::Caption, "Jednostka:", "Unit:"},
        {"Label_RegDispDecp", P::Caption, "Cyfry dziesiętne:", "Decimal places:"},
        {"CheckBox_Scaling", P::Caption, "Skaluj wartość", "Scale the value"},
        // The scaling formula: Wynik = (Rejestr + A) x Coef. + B
        {"Label_FormulaResult", P::Caption, "Wynik = ", "Result = "},
        {"Label_FormulaRegister", P::Caption, "(Rejestr + ", "(Register + "},
        // The alarm limits.
        {"GroupBox_Alarms", P::Caption, "Granice alarmowe", "Alarm limits"},
        {"Label_AlarmLowLow", P::Caption, "LL:", ""},
        {"Label_AlarmLow", P::Caption, "L:", ""},
        {"Label_AlarmHigh", P::Caption, "H:", ""},
        {"Label_AlarmHighHigh", P::Caption, "HH:", ""},
        {"Label_AlarmHysteresis", P::Caption, "Histereza:", "Hysteresis:"},
        {"Edit_AlarmLowLow", P::Hint, "Alarm: wartość na tej granicy lub poniżej (puste: brak)",
         "Alarm: the value at or below this limit (empty: none)"},
        {"Edit_AlarmLow", P::Hint, "Ostrzeżenie: wartość na tej granicy lub poniżej (puste: brak)",
         "Warning: the value at or below this limit (empty: none)"},
        {"Edit_AlarmHigh", P::Hint,
         "Ostrzeżenie: wartość na tej granicy lub powyżej (puste: brak)",
         "Warning: the value at or above this limit (empty: none)"},
        {"Edit_AlarmHighHigh", P::Hint, "Alarm: wartość na tej granicy lub powyżej (puste: brak)",
         "Alarm: the value at or above this limit (empty: none)"},
        {"Edit_AlarmHysteresis", P::Hint,
         "O ile wartość musi wrócić za granicę, by stan minął (puste: 1 % rozpiętości granic)",
         "How far back past its limit the value must come for the state to end (empty: 1 % "
         "of the span of the limits)"},
        {"Btn_ByteOrder", P::Caption, "Kolejność bajtów...", "Byte order..."},
        {"CheckBox_WriteAllowed", P::Caption, "Zapis dozwolony", "Writing allowed"},
        {"Label_WriteMin", P::Caption, "Zapis od:", "Write from:"},
        {"Label_WriteMax", P::Caption, "Zapis do:", "Write up to:"},
        {"Edit_WriteMin", P::Hint, "Najmniejsza wartość, jaką wolno zapisać (puste: bez granicy)",
         "The lowest value that may be written (empty: no limit)"},
        {"Edit_WriteMax", P::Hint, "Największa wartość, jaką wolno zapisać (puste: bez granicy)",
         "The highest value that may be written (empty: no limit)"},
    };
}

// Builds a whole list: the shared entries first, then the editor's own entries in their given
// order. Nothing is merged, so a name given in both parts would appear twice; in the lists shown
// no name repeats.
std::vector<TranslatedText> With(std::vector<TranslatedText> own) {
    // A fresh copy on each call; each editor calls this only once, from the initialiser of its
    // function-local static.
    std::vector<TranslatedText> t = SharedTexts();
    // Appending keeps the shared entries at the front, at the same positions in both lists.
    t.insert(t.end(), own.begin(), own.end());
    return t;
}

} // namespace

// Built on the first call and kept for the rest of the program; C++ makes that first
// initialisation thread-safe, and callers may keep the returned reference. Label_SlaveAddr and
// Label_RegDispName are set here and not in the shared part because the panel words them
// differently from the dialog.
const std::vector<TranslatedText>& RegisterPanelTexts() {
    static const std::vector<TranslatedText> texts = With({
        {"GroupBox8", P::Caption, "Rejestr", "Register"},
        {"CheckBox_EditEnable", P::Caption, "Edycja", "Edit"},
        {"Btn_EditRegSave", P::Caption, "Zapisz zmiany", "Save changes"},
        {"GroupBox_ReadParams", P::Caption, "Parametry odczytu", "Reading"},
        {"Label_SlaveAddr", P::Caption, "Adres urządzenia:", "Device address:"},
        {"GroupBox_DisplayParams", P::Caption, "Parametry wyświetlania", "Display"},
        {"Label_RegDispName", P::Caption, "Nazwa:", "Name:"},
        {"Label_RegValue", P::Caption, "Wartość:", "Value:"},
        // The name a new register starts with, until the user writes one.
        {"Edit_RegDispName", P::Default, "Rejestr A", "Register A"},
    });
    // A reference to the static list, never a copy.
    return texts;
}

// The dialog's list: the shared entries plus its window, its OK and Cancel buttons and its group
// boxes, built once in the same way as the panel's list.
const std::vector<TranslatedText>& RegisterDialogTexts() {
    // FormAddReg is the only entry in either list that sets the Window property.
    static const std::vector<TranslatedText> texts = With({
        {"FormAddReg", P::Window, "  Edycja rejestru", "Editing the registry"},
        {"Button1", P::Caption, "OK", ""},
        {"Button2", P::Caption, "Anuluj", "Cancel"},
        {"GroupBox_Register", P::Caption, "Ustawienia rejestru", "Register settings"},
        {"Label_SlaveAddr", P::Caption, "Numer urządzenia:", "Device number:"},
        {"GroupBox_Display", P::Caption, "Wyświetlanie wartości", "Value display"},
        {"Label_RegDispName", P::Caption, "Nazwa własna:", "Display name:"},
        {"Label_DispIndex", P::Caption, "Pokaż w polu:", "Show in field:"},
        {"GroupBox_Advanced", P::Caption, "Ustawieinia rejestru zaawansowane",
         "Advanced register settings"},
        {"GroupBox_Scaling", P::Caption, "Skalowanie / przeliczanie wartości",
         "Scaling of the value"},
    });
    return texts;
}
