// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/message_table.h"

#include <array>

// The language is read at the moment of the call, so the text follows whatever SetLanguage stored
// last. The load is relaxed: it orders nothing else, it only gives one of the stored values.
QString MessageTable::Text(int key) const {
    return Text(key, ActiveLanguage());
}

// A linear search over the table's span; any language other than English picks the Polish text.
QString MessageTable::Text(int key, Language language) const {
    // The first entry with a matching key wins, so a later entry with the same key is never
    // reached. The texts are stored as UTF-8 (Polish letters, "≤", "–") and converted on each
    // call, never cached.
    for (const MessageEntry& e : entries_)
        if (e.Key == key)
            return QString::fromUtf8(language == Language::English ? e.English : e.Polish);
    // An empty QString for a key the table lacks. VisualisationMessages::GaugeKindName + 1 is key
    // 11, which has no entry, so it gives empty. Callers cannot tell this from an entry whose text
    // is empty.
    return {};
}

namespace {

// Blanks at either end belong to the texts.
constexpr std::array<MessageEntry, 57> MainEntries{{
    {MainMessages::IDS_0, "  wersja:  ", "  version:  "},
    {MainMessages::IDS_21, "Rozłączony", "Disconnected"},
    {MainMessages::IDS_23, "Niekatywna", "Inactive"},
    {MainMessages::IDS_24, "Brak konwertera", "Converter not found"},
    {MainMessages::IDS_27, "Połączony", "Connected"},
    {MainMessages::IDS_29, "Aktywna", "Active"},
    {MainMessages::IDS_36, "Wprowadzona maksymalną ilosc rejestrów (16) ",
     "Added maximum number of registers (16)"},
    {MainMessages::IDS_37, "Uwaga", "Warning"},
    {MainMessages::IDS_44, "Pokaz w polu: ", "Show in the:"},
    {MainMessages::IDS_67, "Usunac wszystkie", "Delete all"},
    {MainMessages::IDS_147, "Zapis za: ", "Record for:"},
    {MainMessages::IDS_156, "Lp", "No."},
    {MainMessages::IDS_157, "Czas", "Time"},
    {MainMessages::IDS_163, "Nieaktywna", "Inactive"},
    {MainMessages::IDS_164, "Usunąc pomiary z pliku?", "Delete data from a file?"},
    {MainMessages::IDS_170, "Wydrukowac wykres?", "Print the chart?"},
    {MainMessages::IDS_171, "Drukowanie", "Printing"},
    {MainMessages::LateReplyHint,
     "%1: slave %2 odpowiada po %3 ms, a odczyt czeka na odpowiedź %4 ms, więc spóźnionej "
     "odpowiedzi nie przyjmuje. Zwiększ Timeout rejestru do co najmniej %5 ms.",
     "%1: slave %2 answers after %3 ms but the read waits %4 ms for it, so the late reply is "
     "not taken. Raise the register's Timeout to at least %5 ms."},
    {MainMessages::ManualMissing,
     "Nie znaleziono instrukcji obsługi. Program szuka pliku telmaro.chm w bieżącym folderze "
     "i obok programu, a instrukcji w %1 oraz w %2.",
     "The user manual was not found. The program looks for telmaro.chm in the current folder "
     "and beside the program, and for the manual in %1 and in %2."},
    {MainMessages::ConfigHeldByAnotherCopy,
     "Plik konfiguracji %1 jest używany przez inną uruchomioną kopię programu (proces %2). Ta "
     "kopia działa, ale przy zamknięciu nie zapisze ustawień. Aby pracować z kilkoma "
     "magistralami naraz, uruchom każdą kopię z własnym plikiem (--config PLIK).",
     "The configuration file %1 is in use by another running copy of the program (process %2). "
     "This copy runs but will not save its settings when closed. To work with several buses at "
     "once, start each copy with its own file (--config FILE)."},
    {MainMessages::ConfigNotSavedCaption, "  [konfiguracja w innej kopii, bez zapisu]",
     "  [configuration held by another copy, not saved]"},
    {MainMessages::DemoCaption,
     "  [demo na symulatorze magistrali, ustawienia nie są zapisywane]",
     "  [demo on the bus simulator, settings are not kept]"},
    {MainMessages::DemoSimulatorMissing,
     "Nie można uruchomić demo: nie znaleziono symulatora magistrali %1.",
     "The demo cannot start: the bus simulator %1 was not found."},
    {MainMessages::DemoFilesMissing,
     "Nie można uruchomić demo: nie znaleziono listy i projektu demo (demo.ini, demo.tvp) ani w "
     "%1, ani w %2.",
     "The demo cannot start: the demo list and project (demo.ini, demo.tvp) were found neither "
     "in %1 nor in %2."},
    {MainMessages::DemoSimulatorFailed,
     "Nie można uruchomić demo: symulator magistrali %1 nie wystartował: %2",
     "The demo cannot start: the bus simulator %1 did not start: %2"},
    {MainMessages::DemoFolderFailed, "Nie można uruchomić demo: %1", "The demo cannot start: %1"},
    {MainMessages::FileReadFailed, "Nie można odczytać pliku %1: %2",
     "Cannot read the file %1: %2"},
    {MainMessages::FileWriteFailed, "Nie można zapisać pliku %1: %2",
     "Cannot write the file %1: %2"},
    {MainMessages::ReasonNoSuchFile, "nie ma takiego pliku ani folderu", "no such file or folder"},
    {MainMessages::ReasonPermissionDenied, "brak uprawnień", "permission denied"},
    {MainMessages::ReasonIsFolder, "to jest folder, a nie plik", "it is a folder, not a file"},
    {MainMessages::ReasonDiskFull, "brak miejsca na dysku", "the disk is full"},
    {MainMessages::ReasonReadOnlyFileSystem, "system plików jest tylko do odczytu",
     "the file system is read-only"},
    {MainMessages::ReasonFileTooLarge, "plik ma %1 MB, a pliki programu mogą mieć najwyżej %2 MB",
     "the file has %1 MB, and the program's files may have at most %2 MB"},
    {MainMessages::ReasonFileSizeLimit,
     "plik osiągnął największy rozmiar, na jaki system pozwala programowi (ulimit -f)",
     "the file reached the largest size the system allows the program (ulimit -f)"},
    {MainMessages::ListNotAList,
     "Plik %1 nie jest listą rejestrów: nie ma w nim żadnej z jej sekcji ani kluczy. Lista i "
     "ustawienia zostały bez zmian.",
     "The file %1 is not a register list: it holds none of a list's sections or keys. The list "
     "and the settings were left as they were."},
    {MainMessages::ListSectionsMissing,
     "Plik %1 podaje liczbę rejestrów %2 (NodeNumbers), ale nie ma sekcji %3 z nich; wczytano "
     "rejestry, których sekcje są w pliku.",
     "The file %1 gives %2 registers (NodeNumbers) but lacks the sections of %3 of them; the "
     "registers whose sections are in the file were loaded."},
    {MainMessages::ListRegistersLeftOut,
     "Liczba rejestrów w pliku %1: %2; wczytano pierwsze %3, pominięto: %4.",
     "Registers in the file %1: %2; the first %3 were loaded, left out: %4."},
    {MainMessages::ListCountInvalid,
     "Plik %1 podaje nieprawidłową liczbę rejestrów (NodeNumbers=%2); wczytano rejestry, których "
     "sekcje są w pliku.",
     "The file %1 gives an invalid number of registers (NodeNumbers=%2); the registers whose "
     "sections are in the file were loaded."},
    {MainMessages::ErrorCaption, "Błąd", "Error"},
    {MainMessages::UnknownError, "Nieznany błąd", "Unknown error"},
    {MainMessages::NotPolledStatus, "Błąd w liście", "Error in list"},
    {MainMessages::RecordingResetFailed,
     "Nie można wyczyścić pliku %1: %2. Plik, podgląd i numeracja wierszy pozostały bez zmian.",
     "Cannot clear the file %1: %2. The file, the preview and the line numbers were left as they "
     "were."},
    {MainMessages::PrintNoPrinter, "Nie ma zainstalowanej drukarki – zapisz wykres do pliku PDF",
     "No printer is installed – save the chart as a PDF file"},
    {MainMessages::PrintFailed, "Nie można wydrukować wykresu: drukarka nie przyjęła wydruku.",
     "The chart could not be printed: the printer did not take it."},
    {MainMessages::NotAConfiguration,
     "Plik %1 nie jest plikiem konfiguracji programu: nie ma w nim żadnej z jej sekcji. Program "
     "działa z ustawieniami domyślnymi i nie zapisze niczego do tego pliku.",
     "The file %1 is not a configuration of the program: it holds none of its sections. The "
     "program runs with the default settings and will write nothing into this file."},
    {MainMessages::ConverterNotAttached,
     "Ten konwerter nie jest teraz podłączony. Zostaje wybrany, dopóki nie wybierzesz innego.",
     "This converter is not attached now. It stays chosen until you choose another."},
    {MainMessages::StaleAge, "sprzed %1 s", "%1 s old"},
    {MainMessages::AlarmColumnTime, "Czas", "Time"},
    {MainMessages::AlarmColumnRegister, "Rejestr", "Register"},
    {MainMessages::AlarmColumnState, "Stan", "State"},
    {MainMessages::AlarmColumnValue, "Wartość", "Value"},
    {MainMessages::AlarmColumnLimit, "Granica", "Limit"},
    {MainMessages::AlarmAcknowledge, "Potwierdź", "Acknowledge"},
    {MainMessages::AlarmWarning, "Ostrzeżenie", "Warning"},
    {MainMessages::AlarmAlarm, "Alarm", "Alarm"},
    {MainMessages::AlarmGone, "ustąpił", "gone"},
}};

// The count in each array's type must equal the entries listed. With too few slots it does not
// compile. With too many, the extra elements are value-initialised to key 0 with null texts. Key 0
// is IDS_0 in this table and in the main one, and IDS_0 comes first, so the search reaches the
// real entry before those. The numbers of this table overlap the main window's (both have 0),
// which is harmless only because each MessageTable is built over one span.
constexpr std::array<MessageEntry, 12> RegisterDialogEntries{{
    {RegisterDialogMessages::IDS_0, "Rejestr A", "Register A"},
    {RegisterDialogMessages::IDS_1, "Nazwa za długa. Maks. 16 znaków",
     "Name to long (max. 16 chartacters)"},
    {RegisterDialogMessages::IDS_2, "Uwaga", "Warning"},
    {RegisterDialogMessages::IDS_3, "Wprowadź nazwę dla rejestru", "Input Register name"},
    {RegisterDialogMessages::IDS_5, "Wpisana wartosc nie jest liczbą",
     "Entered value is not a number"},
    {RegisterDialogMessages::IDS_7, "Maksymalny czas timeouta 1000 ms", "Max. timeout 1000 ms"},
    {RegisterDialogMessages::ParameterErrorCaption, "Błąd parametru", "Parameter error"},
    {RegisterDialogMessages::InvalidCharacter, "Niepoprawny znak", "Invalid character"},
    {RegisterDialogMessages::AlarmLimitNotNumber, "Granica alarmu nie jest liczbą",
     "The alarm limit is not a number"},
    {RegisterDialogMessages::AlarmLimitsUnordered,
     "Granice alarmów muszą rosnąć: LL ≤ L ≤ H ≤ HH", "Alarm limits must rise: LL ≤ L ≤ H ≤ HH"},
    {RegisterDialogMessages::AlarmHysteresisNegative, "Histereza nie może być ujemna",
     "The hysteresis cannot be negative"},
    {RegisterDialogMessages::WriteLimitsInverted,
     "Dolna granica zapisu jest większa od górnej: żadnej wartości nie dałoby się zapisać",
     "The lower write limit is above the upper one: no value could be written"},
}};

// GaugeKindName + 0 and + 4 make keys 10 and 14; the kinds between them (keys 11 to 13) have no
// name here, so Text returns empty for them. The %1 to %7 markers of ProjectTooManyWidgets follow
// the order its key's comment gives: file, total, the four counts, the most a window holds. Blanks
// at the start of UnlockedCaption set it off from the caption it is appended to.
constexpr std::array<MessageEntry, 20> VisualisationEntries{{
    {VisualisationMessages::ProjectTooManyWidgets,
     "Projekt %1 nie został wczytany: podaje %2 widżetów (DispVAL_Count=%3, DispTEXT_Count=%4, "
     "DispBAR_Count=%5, DispGAUGE_Count=%6), a okno mieści najwyżej %7. Plik pozostaje bez "
     "zmian i okno go nie nadpisze.",
     "The project %1 was not loaded: it gives %2 widgets (DispVAL_Count=%3, DispTEXT_Count=%4, "
     "DispBAR_Count=%5, DispGAUGE_Count=%6), and the window holds at most %7. The file is left "
     "as it is and the window will not write over it."},
    {VisualisationMessages::ProjectPictureMissing,
     "Nie znaleziono obrazu tła %1 projektu %2. Tło pozostaje takie, jakie było, a projekt "
     "zachowuje nazwę obrazu.",
     "The background picture %1 of the project %2 was not found. The background stays as it "
     "was, and the project keeps the picture's name."},
    {VisualisationMessages::GaugeKindName + 0, "Tylko tekst", "Text only"},
    {VisualisationMessages::GaugeKindName + 4, "Wskazówkowy", "Needle dial"},
    {VisualisationMessages::Caption, "TELMARO - Wizualizacja", "TELMARO - Visualisation"},
    {VisualisationMessages::UnlockedCaption, "  (edycja odblokowana)", "  (editing unlocked)"},
    {VisualisationMessages::CursorPosition, "Kursor: (%1,%2)", "Cursor: (%1,%2)"},
    {VisualisationMessages::NewProjectCaption, "Nowy projekt", "New project"},
    {VisualisationMessages::NewProjectQuestion, "Rozpocząć nowy projekt?", "Start a new project?"},
    {VisualisationMessages::ProjectDialogCaption, "Plik projektu wizualizacji TELMARO",
     "TELMARO visualisation project file"},
    {VisualisationMessages::AllFilesFilter, "Wszystkie pliki (*)", "All files (*)"},
    {VisualisationMessages::RegisterNameCaption, "Nazwa rejestru", "Register name"},
    {VisualisationMessages::RegisterNameMissing, "Brak nazwy rejestru lub rejestr został usunięty",
     "The register has no name or was deleted"},
    {VisualisationMessages::WarningCaption, "Uwaga", "Warning"},
    {VisualisationMessages::BarMaximumNegative, "Wartość maksymalna nie może być ujemna",
     "The maximum value cannot be negative"},
    {VisualisationMessages::GaugeMinimumAboveMaximum,
     "Wartość minimalna nie może być większa od maksymalnej",
     "The minimum value cannot be greater than the maximum"},
    {VisualisationMessages::ColourDialogCaption, "Kolor", "Colour"},
    {VisualisationMessages::SystemColour, "Kolor systemowy %1", "System colour %1"},
    {VisualisationMessages::CustomColour, "Własny (#%1)", "Custom (#%1)"},
    {VisualisationMessages::OtherColour, "Inny kolor...", "Other colour..."},
}};

} // namespace

// The arrays are constexpr at namespace scope, so they are filled at compile time and live for the
// whole run. A MessageTable keeps only this span, not a copy, and stays valid even when built
// during another file's static initialisation.
std::span<const MessageEntry> MainMessages::Entries() {
    return MainEntries;
}
// Same lifetime as the main table's span; a RegisterDialogMessages key must only be looked up
// through a table built on this span, since its numbers mean other texts in the other tables.
std::span<const MessageEntry> RegisterDialogMessages::Entries() {
    return RegisterDialogEntries;
}
// Same lifetime; the window's widget editors and colour boxes share this span, so their keys must
// stay distinct from the window's own keys in this one table.
std::span<const MessageEntry> VisualisationMessages::Entries() {
    return VisualisationEntries;
}
