// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window_texts.h"

#include "numbers/number_format.h"

#include <charconv>

namespace {

// Decimal text of n from std::to_chars, which does not depend on the locale. Twelve bytes hold the
// longest 32-bit value, "-2147483648" (11 chars), and the string is built from the written range,
// so no terminator is needed.
std::string Num(int n) {
    char buf[12];
    const auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
    return std::string(buf, end);
}

// Each entry names a control by objectName, the property set on it, its Polish text and its
// English text. One control may appear more than once, once per property (Btn_ChartClear has a
// Caption and a Hint). Some English texts are left empty.
std::vector<TranslatedText> BuildTexts() {
    using P = TextProperty;
    std::vector<TranslatedText> t = {
        {"TabSheet1", P::Caption, "Wskazania", "Display"},
        {"TabSheet_DataAcquisition", P::Caption, "Rejestracja", "Acquisition"},
        {"TabSheet_Chart", P::Caption, "Wykresy", "Charts"},
        {"TabSheet2", P::Caption, "Rejestry", "Registers"},
        {"TabSheet3", P::Caption, "Konfiguracja", "Configuration"},
        {"JvNavPanelHeader2", P::Caption, "Rejestracja danych", "Data acquisition"},
        {"JvNavPanelHeader3", P::Caption, "Wykres", "Chart"},
        {"Btn_AcqStartPause", P::Caption, "Start / Stop", ""},
        {"Btn_ChartStart", P::Caption, "Start / Stop", ""},
        {"BtnAcqDataReset", P::Caption, "Wyczysc", "Clear"},
        {"Btn_ChartClear", P::Caption, "Wyczysc", "Clear"},
        {"Btn_PrintChart", P::Caption, "Dukuj", "Print"},
        {"Btn_PrintSetup", P::Caption, "Opcje wydruku", "Print setup"},
        {"Btn_SaveImageFromChart", P::Caption, "Zapisz jako obrazek", "Save as image"},
        {"Checkbox_AcquistionPreview", P::Caption, "Podgląd", "Preview"},
        {"Label14", P::Caption, "Rejestracja:", "Acquisition"},
        {"Label4", P::Caption, "Zapis do:", "Save to:"},
        {"Label7", P::Caption, "Szerokosc:", "Width"},
        {"Label_SaveFilePath", P::Caption, "pomiary.csv", "data.csv"},
    };
    // One caption per display slot, Lab_DispName1 .. Lab_DispName16, built with Num so the names
    // match the controls' object names exactly.
    for (int n = 1; n <= 16; ++n)
        t.push_back({"Lab_DispName" + Num(n), P::Caption, "Disp " + Num(n), ""});
    // Items entries hold the combo box items separated by newlines. Their order and count have to
    // stay in step with the stored indexes: the 7 chart windows here match ChartPeriodItemCount in
    // program_settings.h.
    const std::vector<TranslatedText> rest = {
        {"Do1", P::Caption, "Dodaj rejestr", "Add register"},
        {"Usu1", P::Caption, "Usuń", "Remove "},
        {"Edytuj2", P::Caption, "Edytuj", "Edit"},
        {"Edytujwoknie1", P::Caption, "Edytuj w oknie...", "Edit in dialog..."},
        {"Btn_ChartClear", P::Hint, "Wyczyszczenie wykresu", "Clear chart"},
        {"Btn_ChartStart", P::Hint, "Uruchomienie / zatrzymanie wykresu", "Start / stop chart"},
        {"Btn_PrintChart", P::Hint, "Wydrukowanie wykresu", "Print the chart"},
        {"Btn_PrintSetup", P::Hint, "Ustawienia wydruku", "Printer setup"},
        {"Btn_SaveImageFromChart", P::Hint, "Zapisanie wykrasu jako obraz", "Save chart as image"},
        {"StatusBar_CommFreq", P::Hint, "Aktualna czestotliwosc odpytywania wszystkich rejestrów",
         "Current frequency of reading all registers"},
        {"Btn_AcqStartPause", P::Hint, "Uruchomienie / zatrzymanie rejestracji do pliku",
         "Start / stop recording to the file"},
        {"BtnAcqDataReset", P::Hint, "Wyzerowanie zarejestrowanych danych (także z pliku)",
         "Clear the recorded data (also from the file)"},
        {"Cb_ChartTimeWindow", P::Items, "1 sek\n10 sek\n1 min\n10 min\n30 min\n1 godź\nniesk",
         "1 sec\n10 sec\n1 min\n10 min\n30 min\n1 hour\nunlimited"},
        {"Cb_ChartTimeWindow", P::Text, "1 sek", "1 sec."},
        {"StatusBar_ConnectionStatus", P::Text, "Rozłączony", "Disconnected"},
        {"StatusBar_DataAcqStatus", P::Text, "Nieaktywna", "Inactive"},
    };
    // Appending keeps the tabs' texts first, then the slot captions, then these entries, in that
    // order.
    t.insert(t.end(), rest.begin(), rest.end());
    // Titles of the chart's 16 series, Series1 .. Series16, numbered in both languages.
    for (int n = 1; n <= 16; ++n)
        t.push_back({"Series" + Num(n), P::Title, "Rejestr " + Num(n), "Register " + Num(n)});
    // The controls whose texts were Polish only.
    const std::vector<TranslatedText> added = {
        {"BtnConnect", P::Caption, "Połącz", "Connect"},
        {"Btn_Disconnect", P::Caption, "Rozłącz", "Disconnect"},
        {"BtnMinimize", P::Caption, "Ukryj", "Hide"},
        {"BtnMinimize", P::Hint, "Minimalizuje program do paska zadań",
         "Minimises the program to the task bar"},
        {"JvNavPanelHeader1", P::Caption, "Odczyt danych", "Live values"},
        {"Btn_DataVisualisation", P::Caption, "Wizualizacja", "Visualisation"},
        {"ChartTimeAxis", P::Label, "Czas (s)", "Time (s)"},
        // The registers page.
        {"GroupBox_RegisterList", P::Caption, "Lista rejestrów do odczytu", "Registers to read"},
        {"GroupBox10", P::Caption, "Lista", "List"},
        {"Btn_LoadList", P::Caption, "Wczytaj", "Load"},
        {"Btn_SaveList", P::Caption, "Zapisz", "Save"},
        {"Btn_DeleteList", P::Caption, "Usuń", "Delete"},
        {"Btn_CollapseAll", P::Caption, "Zwiń listę", "Collapse"},
        {"Btn_RegAdd", P::Caption, "<-Dodaj", "<-Add"},
        {"Btn_RegDelete", P::Caption, "Usuń", "Remove"},
        // The settings page.
        {"GroupBox9", P::Caption, "Połączenie USB-RS485", "USB-RS485 connection"},
        {"Label_ConverterName", P::Caption, "Nazwa konwertera USB-RS485:", "USB-RS485 converter:"},
        {"Label_Baudrate", P::Caption, "Prędkosc transmisji (baudrate)", "Baud rate"},
        {"Label_MaxReadFreq", P::Caption, "Częstotliwosc odpytywania:", "Polling rate:"},
        {"ComboBox_MaxReadFreq", P::Items, "Max.\n25 / sek\n10 / sek\n1 / sek\n1 / min",
         "Max.\n25 / sec\n10 / sec\n1 / sec\n1 / min"},
        {"CheckB_AutoConnect", P::Caption, "Połącz automatycznie po starcie programu",
         "Connect when the program starts"},
        {"CheckB_AutoConnect", P::Hint,
         "Automatycznie łączy z konwerterem RS485-USB po urhcomieniu programu",
         "Connects to the RS485-USB converter as soon as the program starts"},
        {"Btn_TransmissionPreview", P::Caption, "Podgląd transmisji", "Frame monitor"},
        {"GroupBox1", P::Caption, "Program", "Program"},
        {"Label_Language", P::Caption, "Język", "Language"},
        {"CheckBox_DispHEX", P::Caption, "Wyświetlaj adresy rejestrów w formacie Hex",
         "Show register addresses in hexadecimal"},
        {"Cb_AutoShowVisualisation", P::Caption, "Po uruchomieniu programu pokaż okno wizualizacji",
         "Show the visualisation window at start"},
        {"Label_ChartTitle", P::Caption, "Tytuł wykresu", "Chart title"},
        {"GroupBox3", P::Caption, "Rejestracja do pliku", "Recording to a file"},
        {"Checkbox_Acquistion", P::Caption, "Uruchom po starcie programu",
         "Start when the program starts"},
        {"Button_AcqustionSaveFilePath", P::Caption, "Zapisuj do", "Save to"},
        {"Label_AcquistionFreq", P::Caption, "Częstotliwosc zapisu:", "Recording rate:"},
        {"ComboB_AcquistionFreq", P::Items, "Max \n5 / sek\n1 / sek\n1 / min\n1 / godz",
         "Max \n5 / sec\n1 / sec\n1 / min\n1 / hour"},
        {"GroupBox11", P::Caption, "Rejestruj do pliku", "Columns of the file"},
        {"CB_SaveLP", P::Caption, "Lp", "No."},
        {"CB_SaveDate", P::Caption, "Data", "Date"},
        {"CB_SaveTime", P::Caption, "Godzina", "Time"},
        {"CB_SaveRegName", P::Caption, "Nazwa rejestru", "Register name"},
        // The alarm strip under the pages.
        {"Label_Alarms", P::Caption, "Alarmy", "Alarms"},
        {"Btn_AlarmAckAll", P::Caption, "Potwierdź wszystkie", "Acknowledge all"},
        {"CheckB_MergeReads", P::Caption, "Łącz odczyty sąsiednich rejestrów",
         "Merge reads of neighbouring registers"},
        {"CheckB_MergeReads", P::Hint,
         "Rejestry jednego urządzenia o bliskich adresach są odczytywane jednym zapytaniem",
         "Registers of one device at nearby addresses are read by one request"},
        {"Btn_BusStatistics", P::Caption, "Statystyka magistrali", "Bus statistics"},
    };
    // The poll rate list here has 5 items and the recording rate list has 5, matching
    // MaxReadFreqItemCount and AcquisitionPeriodItemCount. Adding or dropping an item shifts every
    // stored index after it.
    t.insert(t.end(), added.begin(), added.end());
    // Writing a value: the register tree's and the live values' menus.
    t.push_back({"ZapiszWartosc1", P::Caption, "Zapisz wartość...", "Write value..."});
    // The second menu has an object of its own, so it needs its own entry even though its texts
    // are the same.
    t.push_back({"ZapiszWartosc2", P::Caption, "Zapisz wartość...", "Write value..."});
    // Reconnecting when the converter comes back.
    const std::vector<TranslatedText> reconnect = {
        {"CheckB_ReconnectOnReturn", P::Caption, "Łącz ponownie po powrocie konwertera",
         "Reconnect when the converter returns"},
        {"CheckB_ReconnectOnReturn", P::Hint,
         "Gdy konwerter zniknie (odłączony, reset koncentratora USB), program czeka na niego i "
         "łączy się ponownie, gdy wróci pod tą samą nazwą",
         "When the converter goes away (unplugged, USB hub reset), the program waits for it and "
         "connects again when it is back under the same name"},
    };
    // These two entries go last, after the write value menus.
    t.insert(t.end(), reconnect.begin(), reconnect.end());
    // Returned by value once; MainWindowTexts keeps the only copy.
    return t;
}

// Each entry gives a control's objectName and two font family names, one per language, for the
// window, one group box, a check box, two panel headers and the connection status field.
std::vector<TranslatedFont> BuildFonts() {
    std::vector<TranslatedFont> f = {
        {"TFMain", "Tahoma", "MS Sans Serif"},
        {"GroupBox4", "Verdana", "Tahoma"},
        {"Checkbox_AcquistionPreview", "MS Sans Serif", "Tahoma"},
        {"JvNavPanelHeader2", "Arial", "Tahoma"},
        {"JvNavPanelHeader3", "Arial", "Arial"},
        {"StatusBar_ConnectionStatus", "MS Sans Serif", "MS Sans Serif"},
    };
    // Two entries per display slot, the name label and its value field, so the list ends with 6 +
    // 32 = 38 entries.
    for (int n = 1; n <= 16; ++n) {
        f.push_back({"Lab_DispName" + Num(n), "Verdana", "Tahoma"});
        f.push_back({"Edit_Disp" + Num(n), "Verdana", "Tahoma"});
    }
    return f;
}

} // namespace

// The function-local static is built on the first call, and C++ makes that initialisation
// thread-safe. Every later call returns the same vector, so the reference stays valid until the
// program ends.
const std::vector<TranslatedText>& MainWindowTexts() {
    static const std::vector<TranslatedText> texts = BuildTexts();
    return texts;
}

// Built once on first use, like MainWindowTexts.
const std::vector<TranslatedFont>& MainWindowFonts() {
    static const std::vector<TranslatedFont> fonts = BuildFonts();
    return fonts;
}

std::string ProgramVersionText(char decimalSeparator) {
    // Two decimals, with the separator passed on to FormatNumber: ',' gives "2,02".
    return FormatNumber(2.02, 2, decimalSeparator);
}
