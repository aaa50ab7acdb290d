#include "app/main_window_texts.h"

#include "numbers/number_format.h"

#include <charconv>

namespace {

std::string Num(int n) {
    char buf[12];
    const auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
    return std::string(buf, end);
}

std::vector<TranslatedText> BuildTexts() {
    using P = TextProperty;
    std::vector<TranslatedText> t = {
        {"TabSheet1", P::Caption, "Wskazania", "Display"},
        {"TabSheet_DataAcquisition", P::Caption, "Rejestracja", "Acquisition"},
        {"TabSheet_Chart", P::Caption, "Wykresy", "Charts"},
        {"TabSheet2", P::Caption, "Rejestry", "Rejestry"},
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
    for (int n = 1; n <= 16; ++n)
        t.push_back({"Lab_DispName" + Num(n), P::Caption, "Disp " + Num(n), ""});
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
        {"Btn_AcqStartPause", P::Hint, "Uruchomienie / zatrzymanie rejestracji do pliku", ""},
        {"BtnAcqDataReset", P::Hint, "Wyzerowanie zarejestrowanych danych (także z pliku)", ""},
        {"Cb_ChartTimeWindow", P::Items, "1 sek\n10 sek\n1 min\n10 min\n30 min\n1 godź\nniesk",
         "1 sec\n10 sec\n1 min\n10 min\n30 min\n1 hour\nunlimited"},
        {"Cb_ChartTimeWindow", P::Text, "1 sek", "1 sec."},
        {"StatusBar_ConnectionStatus", P::Text, "Rozłączony", "Disconnected"},
        {"StatusBar_DataAcqStatus", P::Text, "Nieaktywna", "Inactive"},
    };
    t.insert(t.end(), rest.begin(), rest.end());
    for (int n = 1; n <= 16; ++n)
        t.push_back({"Series" + Num(n), P::Title, "Rejestr " + Num(n), ""});
    return t;
}

std::vector<TranslatedFont> BuildFonts() {
    std::vector<TranslatedFont> f = {
        {"TFMain", "Tahoma", "MS Sans Serif"},
        {"GroupBox4", "Verdana", "Tahoma"},
        {"Checkbox_AcquistionPreview", "MS Sans Serif", "Tahoma"},
        {"JvNavPanelHeader2", "Arial", "Tahoma"},
        {"JvNavPanelHeader3", "Arial", "Arial"},
        {"StatusBar_ConnectionStatus", "MS Sans Serif", "MS Sans Serif"},
    };
    for (int n = 1; n <= 16; ++n) {
        f.push_back({"Lab_DispName" + Num(n), "Verdana", "Tahoma"});
        f.push_back({"Edit_Disp" + Num(n), "Verdana", "Tahoma"});
    }
    return f;
}

} // namespace

const std::vector<TranslatedText>& MainWindowTexts() {
    static const std::vector<TranslatedText> texts = BuildTexts();
    return texts;
}

const std::vector<TranslatedFont>& MainWindowFonts() {
    static const std::vector<TranslatedFont> fonts = BuildFonts();
    return fonts;
}

const std::string* TextFor(const TranslatedText& entry, Language language) {
    if (language == Language::English) return entry.English.empty() ? nullptr : &entry.English;
    return &entry.Polish;
}

const std::string& FontFor(const TranslatedFont& entry, Language language) {
    return language == Language::English ? entry.English : entry.Polish;
}

std::string ProgramVersionText(char decimalSeparator) {
    return FormatNumber(2.02, 2, decimalSeparator);
}
