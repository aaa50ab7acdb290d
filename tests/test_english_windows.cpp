// SPDX-License-Identifier: GPL-3.0-or-later
// The program in English: every window and dialog, with every caption, hint,
// menu item, list item, heading and message, has no Polish word left; and
// switched back to Polish each text reads as it did before.
#include "app/program_settings.h"
#include "app/ui/main_window.h"
#include "app/ui/telmaro_program.h"
#include "link/ui/bus_statistics_window.h"
#include "link/ui/transmission_preview.h"
#include "registers/ui/register_dialog.h"
#include "support/fake_serial_driver.h"
#include "support/fake_time_source.h"
#include "support/main_window_controls.h"
#include "support/message_box_recorder.h"
#include "support/modal_answer.h"
#include "support/program_config.h"
#include "visualisation/ui/colour_box.h"
#include "visualisation/ui/edit_display_bargraph.h"
#include "visualisation/ui/edit_display_gauge.h"
#include "visualisation/ui/edit_display_text.h"
#include "visualisation/ui/edit_display_val.h"
#include "visualisation/ui/visualisation_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <qcustomplot.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The Polish letters, and the words of the program's Polish texts written
// without them.
bool LooksPolish(const QString& text) {
    // One diacritic anywhere, lower or upper case, is enough to mark a text as Polish; the word
    // list below catches Polish texts spelled without diacritics.
    static const QRegularExpression letters(QStringLiteral("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]"));
    // The \b boundaries match whole words only, so "Typ" does not match inside "Type" and "Lista"
    // not inside "Listas". The match ignores case, so "LISTA" and "lista" both count, and Unicode
    // properties let \b treat non-ASCII letters as word characters.
    static const QRegularExpression words(
        QStringLiteral(
            "\\b(Wskazania|Rejestracja|Rejestracji|Wykres|Wykresy|Wykresu|Rejestr|Rejestry|"
            "Rejestru|Konfiguracja|Wyczysc|Dukuj|Opcje|wydruku|Zapisz|Zapisuj|obrazek|Szerokosc|"
            "Wczytaj|Lista|Dodaj|Edytuj|Edycja|oknie|Uruchom|Uruchomienie|zatrzymanie|"
            "Wydrukowanie|Ustawienia|Ustawieinia|Czestotliwosc|odpytywania|sek|godz|niesk|"
            "Aktywna|Aktywny|Nieaktywna|Niekatywna|Rozlaczony|Polaczony|Ukryj|Nazwa|Typ|Adres|"
            "Wynik|Parametry|Jednostka|Cyfry|Numer|Skaluj|Skalowanie|Anuluj|Uwaga|Kolor|Tekst|"
            "Projekt|Pomoc|Wersja|Kursor|Brak|Wizualizacja|Pionowo|Poziomo|Orientacja|Wartosc|"
            "Przezroczysty|Rozmiar|czcionki|Oczytanych|Godzina|Czas|Lp|Odczyt|danych|Nowy|"
            "Otworz|Ustaw|Didaj|Liniowy|pionowy|poziomy|Czarny|Kasztanowy|Zielony|Oliwkowy|"
            "Granatowy|Purpurowy|Morski|Szary|Srebrny|Czerwony|Limonkowy|Niebieski|Fuksja|"
            "Turkusowy|Pulpit|Pasek|okna|Ramka|Obramowanie|Obszar|roboczy|Zaznaczenie|Inny|"
            "systemowy|Ciemny|Jasna|przewijania|aktywnego|nieaktywnego|nieaktywne|aktywne|"
            "podpowiedzi|przycisku|Wprowadz|Minimalizuje|konwertera|"
            "Automatycznie|programu|pliku|Wyzerowanie|zarejestrowanych|Zapisanie|Wyczyszczenie)"
            "\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // Either test alone makes the text count as Polish, so a text with no diacritic can still fail
    // on a word.
    return text.contains(letters) || text.contains(words);
}

// Where a control stands: the names from its window down to it.
QString PathOf(const QObject* o) {
    // Names are prepended while climbing to the parents, so the path reads from the window down to
    // the control.
    QStringList names;
    for (; o; o = o->parent()) {
        // An object without a name is named by its class. An unnamed QLabel inside a window named
        // "FormAddReg" gives "FormAddReg/QLabel".
        names.prepend(o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                                : o->objectName());
        // The climb stops at the first window met, so a dialog's controls are listed under the
        // dialog and not under the window that owns it. A parentless object ends the loop through
        // the null parent instead.
        if (const auto* w = qobject_cast<const QWidget*>(o); w && w->isWindow()) break;
    }
    // The joined path begins each entry, which is why the test can pick out one window's texts
    // with a "^TFVisualisation/" pattern.
    return names.join('/');
}

// Gathers every readable text of every window into one sorted list of "path kind: text" lines, so
// two walks taken in different languages can be compared line by line.
class TextWalk {
public:
    // Every text a user reads in the program's windows, each with where it
    // stands: windows, menus and dialogs, shown or not.
    QStringList Texts() {
        // Clearing first lets one walk be reused. The first test calls Texts() three times on the
        // same object, once per language.
        texts_.clear();
        // Hidden windows, menus and dialogs are listed here too, so texts that are never shown are
        // still read.
        for (QWidget* window : QApplication::topLevelWidgets())
            Window(window);
        // Sorting removes the order in which Qt returns widgets, so two walks of the same windows
        // give equal lists.
        texts_.sort();
        return texts_;
    }

private:
    // Empty and whitespace-only texts are skipped, so unset tooltips and placeholders add no
    // lines. An entry looks like "PageControl1 tab: Registers", the form the spot checks search
    // for.
    void Add(const QObject* o, const char* what, const QString& text) {
        if (!text.trimmed().isEmpty())
            texts_ << PathOf(o) + QLatin1Char(' ') + QLatin1String(what) + QStringLiteral(": ") +
                          text;
    }

    void Window(QWidget* window) {
        // The window's title is read once here, apart from its widgets, and is tagged "title".
        Add(window, "title", window->windowTitle());
        // Every descendant is returned, including those inside nested windows. The check below
        // keeps only those whose nearest window is this one.
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        // The window itself goes first, so its own tooltip and actions are read as well.
        widgets.prepend(window);
        for (QWidget* w : widgets)
            if (w->window() == window) Widget(w); // a window within has its own turn
    }

    // Each kind of widget keeps its text in its own property. The casts are independent, so a
    // widget of a derived class adds the texts of every class it matches.
    void Widget(QWidget* w) {
        Add(w, "hint", w->toolTip());
        // Menu items and toolbar commands live in actions, not in child widgets, so they are read
        // from each widget's action list.
        for (const QAction* a : w->actions()) {
            Add(a, "action", a->text());
            Add(a, "action hint", a->toolTip());
        }
        if (auto* b = qobject_cast<QAbstractButton*>(w)) Add(w, "text", b->text());
        if (auto* l = qobject_cast<QLabel*>(w)) Add(w, "text", l->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) Add(w, "title", g->title());
        if (auto* m = qobject_cast<QMenu*>(w)) Add(w, "title", m->title());
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            Add(w, "text", e->text());
            Add(w, "placeholder", e->placeholderText());
        }
        if (auto* e = qobject_cast<QPlainTextEdit*>(w)) Add(w, "text", e->toPlainText());
        if (auto* e = qobject_cast<QTextEdit*>(w)) Add(w, "text", e->toPlainText());
        // The language box names each language in its own words.
        if (auto* c = qobject_cast<QComboBox*>(w); c && c->objectName() != "siLangCombo1")
            for (int i = 0; i < c->count(); ++i)
                Add(w, "item", c->itemText(i));
        // Tab captions and tab hints are read per index, both for shown and for hidden pages.
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i) {
                Add(w, "tab", t->tabText(i));
                Add(w, "tab hint", t->tabToolTip(i));
            }
        // The register tree shows the list's lines as its file holds them:
        // data, like the names in it. Its heading is the window's.
        if (auto* tree = qobject_cast<QTreeWidget*>(w))
            for (int i = 0; i < tree->columnCount(); ++i)
                Add(w, "heading", tree->headerItem()->text(i));
        // A table with no model yet has no headings, and the check skips it rather than
        // dereferencing a null model.
        if (auto* table = qobject_cast<QTableView*>(w); table && table->model())
            for (int i = 0; i < table->model()->columnCount(); ++i)
                Add(w, "heading", table->model()->headerData(i, Qt::Horizontal).toString());
        // The chart's axis labels and series names are texts drawn in the plot, outside any child
        // widget.
        if (auto* plot = qobject_cast<QCustomPlot*>(w)) {
            for (QCPAxis* axis : plot->axisRect()->axes())
                Add(w, "axis", axis->label());
            for (int i = 0; i < plot->graphCount(); ++i)
                Add(w, "series", plot->graph(i)->name());
        }
    }

    // Filled by Add during one Texts() call and returned sorted.
    QStringList texts_;
};

void Settle() {
    // Used after every change of language or window so that timer-driven fields are rewritten
    // before they are read.
    QTest::qWait(150); // the display ticks write what they show
}

// Builds a program on a temporary config, and shares it with the message tests that derive from
// it.
class EnglishWindows : public ::testing::Test {
protected:
    // The temporary folder removes config.ini when the test ends.
    QTemporaryDir dir;
    // clock is declared before program, so it is destroyed after it. The fake serial driver is
    // handed this clock and must not outlive it.
    FakeTimeSource clock;
    std::unique_ptr<TelmaroProgram> program;

    // Every program in the fixture reads and writes this one file inside the temporary folder.
    QString ConfigFile() const { return dir.filePath("config.ini"); }

    // Registers named in neither language: names are data, not captions.
    void Start(int language = 0) {
        // The settings are written before the program is built, so the program starts in the
        // chosen language with the register list already filled.
        ProgramSettings settings;
        // Auto-connect is off so that no link is opened at startup.
        settings.AutoConnect = false;
        // Language 0 is Polish and 1 is English, the same indices the language box uses in
        // SwitchTo.
        settings.Language = language;
        for (const char* name : {"Boiler", "Pump", "Valve"})
            settings.List.Append(TestRegister(name, 1, 10, ValueType::Word, 1, "kW"));
        // If the write fails, the ASSERT returns from Start and leaves program null, which
        // TearDown checks before hiding the dialogs.
        ASSERT_TRUE(WriteConfig(ConfigFile(), settings).Ok);
        program = std::make_unique<TelmaroProgram>(ConfigFile(),
                                                   std::make_unique<FakeSerialDriver>(clock));
        program->Main().show();
    }

    // Every window and dialog up: the visualisation unlocked (its cursor's
    // place shown), the frame monitor, the register dialog, the widget
    // editors and the gauge preview.
    void OpenEveryWindow() {
        // The visualisation window must be shown before its edit button can be clicked.
        TFVisualisation& vis = program->Visualisation();
        vis.show();
        // The button toggles the lock, so one click on a freshly started window unlocks it and
        // shows the cursor position fields.
        vis.SpeedBtn_BlockEdit->click();
        program->Preview().ShowCentredOn(&program->Main());
        program->BusStatisticsWindow().ShowCentredOn(&program->Main());
        for (QWidget* dialog : std::initializer_list<QWidget*>{
                 &program->RegisterDialog(), &program->ValueEditor(), &program->TextEditor(),
                 &program->BargraphEditor(), &program->GaugeEditor()})
            dialog->show();
        // Clicking the gauge editor's button opens the preview window, which the walk then reads
        // with the rest.
        program->GaugeEditor().BitBtn1->click(); // the preview window
        // The status fields tell the link's state.
        program->Main().ShowLinkDisconnected();
        Settle();
    }

    void SwitchTo(Language language) {
        // The language is changed through the main window's box, the same way a user changes it,
        // and not by a direct call.
        Control<QComboBox>(program->Main(), "siLangCombo1")
            ->setCurrentIndex(language == Language::English ? 1 : 0);
        Settle();
    }

    void CloseDialogs() {
        for (QWidget* dialog : std::initializer_list<QWidget*>{
                 &program->RegisterDialog(), &program->ValueEditor(), &program->TextEditor(),
                 &program->BargraphEditor(), &program->GaugeEditor()})
            dialog->hide();
    }

    // Hides the dialogs that OpenEveryWindow and the message cases showed; nothing is hidden when
    // Start failed early.
    void TearDown() override {
        if (program) CloseDialogs();
    }
};

TEST_F(EnglishWindows, NoPolishLeftAndPolishComesBackUnchanged) {
    Start();
    OpenEveryWindow();
    TextWalk walk;
    const QStringList polish = walk.Texts();
    // The walk reaches the windows' texts, and the test of words sees them.
    EXPECT_GT(polish.filter(QRegularExpression("^TFVisualisation/")).size(), 10);
    EXPECT_GT(polish.filter(QRegularExpression("^FEditDispGauge/")).size(), 10);
    // Requiring over 200 Polish texts first shows that the detector works on these windows, so
    // finding no Polish after the switch means something.
    EXPECT_GT(std::count_if(polish.begin(), polish.end(), LooksPolish), 200);

    SwitchTo(Language::English);
    const QStringList english = walk.Texts();
    for (const QString& text : english)
        EXPECT_FALSE(LooksPolish(text)) << text.toStdString();
    // Each filter matches a substring of a whole entry, so path, kind and translated text must all
    // appear together in one line.
    for (const char* shown : {"PageControl1 tab: Registers", "TFComPreview title: Frame monitor",
                              "TFBusStatistics title: Bus statistics", "Projekt1 title: Project", "Label_CursorPos text: Cursor:",
                              "Cb_FontColor item: Yellow", "cb_GaugeStyle item: Dial",
                              "Chart1 axis: Time (s)", "FormAddReg title: Editing the registry"})
        EXPECT_FALSE(english.filter(shown).isEmpty()) << shown;

    SwitchTo(Language::Polish);
    const QStringList back = walk.Texts();
    // The two sorted lists must be equal. The loop below names each text that differs, which is
    // easier to read than the full list dump from EXPECT_EQ.
    EXPECT_EQ(back, polish);
    for (const QString& text : polish)
        if (!back.contains(text)) ADD_FAILURE() << "changed: " << text.toStdString();
}

// Started with English chosen: windows made after the main window speak it
// from the start.
TEST_F(EnglishWindows, WindowsMadeLaterStartInTheChosenLanguage) {
    // Language 1 in the config is English. Nothing is switched, so this checks the path taken when
    // the program starts.
    Start(1);
    ASSERT_EQ(program->Main().ActiveLanguage(), Language::English);
    program->Visualisation().show();
    Settle();
    for (const QString& text : TextWalk().Texts())
        EXPECT_FALSE(LooksPolish(text)) << text.toStdString();
    // The connection status field is filled from the start, so its text must already be the
    // English one.
    EXPECT_EQ(program->Visualisation().Edit_ComStatus->text(), "No connection");
}

// ---- Messages -------------------------------------------------------------

struct MessageCase {
    const char* name;
    // Runs against the running program and must show at least one message box.
    std::function<void(TelmaroProgram&)> trigger; // brings up one message box or more
};

// Reuses the window fixture's Start and SwitchTo with one message case per instance.
class EnglishMessages : public EnglishWindows, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(EnglishMessages, InTheLanguageChosen) {
    Start();
    for (Language language : {Language::Polish, Language::English}) {
        SwitchTo(language);
        // A fresh recorder for each language keeps the boxes from the Polish pass out of the
        // English check.
        MessageBoxRecorder boxes;
        GetParam().trigger(*program);
        // Gives queued handlers time to show their boxes before they are read.
        QTest::qWait(50);
        ASSERT_FALSE(boxes.Boxes().empty());
        for (const ShownMessageBox& box : boxes.Boxes()) {
            const QString said = box.Caption + " | " + box.Text;
            // Polish must be seen exactly in the Polish pass, so a message left untranslated fails
            // in English and a message that stays English fails in Polish.
            EXPECT_EQ(LooksPolish(said), language == Language::Polish) << said.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Program, EnglishMessages,
    ::testing::Values(MessageCase{"PanelNameMissing",
                                  [](TelmaroProgram& p) {
                                      // An empty display name is refused when a register is added.
                                      Control<QLineEdit>(p.Main(), "Edit_RegDispName")->clear();
                                      Control<QPushButton>(p.Main(), "Btn_RegAdd")->click();
                                  }},
                      MessageCase{
                          "PanelFactorNoNumber",
                          [](TelmaroProgram& p) {
                              Control<QLineEdit>(p.Main(), "Edit_RegDispName")->setText("Fan");
                              Control<QCheckBox>(p.Main(), "CheckBox_Scaling")->setChecked(true);
                              // With scaling on, a factor that is not a number is refused.
                              Control<QLineEdit>(p.Main(), "Edit_RegMathCoef")->setText("x");
                              Control<QPushButton>(p.Main(), "Btn_RegAdd")->click();
                          }},
                      MessageCase{"DeleteWholeList",
                                  [](TelmaroProgram& p) {
                                      Control<QPushButton>(p.Main(), "Btn_DeleteList")->click();
                                  }},
                      MessageCase{"NewProject",
                                  [](TelmaroProgram& p) {
                                      // A new project is only offered while editing is unlocked.
                                      p.Visualisation().SetEditMode(true);
                                      p.Visualisation().Action_NewProject->trigger();
                                  }},
                      MessageCase{"EditorRegisterGone",
                                  [](TelmaroProgram& p) {
                                      // A register name that is not on the list makes the editor
                                      // report it when it opens.
                                      p.ValueEditor().RegName = "Gone";
                                      p.ValueEditor().FormShow();
                                  }},
                      MessageCase{"BargraphMaximumBelowZero",
                                  [](TelmaroProgram& p) {
                                      // A negative bar graph maximum is refused when confirmed.
                                      p.BargraphEditor().Edit_MaxVal->setText("-5");
                                      p.BargraphEditor().BitBtn1Click();
                                  }},
                      MessageCase{"GaugeMinimumAboveMaximum",
                                  [](TelmaroProgram& p) {
                                      // The minimum is set above the maximum before the form
                                      // opens, so the bad range reaches the OK handler.
                                      p.GaugeEditor().GaugeMin = 50;
                                      p.GaugeEditor().GaugeMax = 10;
                                      p.GaugeEditor().FormShow();
                                      p.GaugeEditor().Btn_OKClick();
                                  }}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

// The colour dialog a colour box opens is captioned in the language too.
TEST_F(EnglishWindows, ColourDialogCaption) {
    Start();
    for (Language language : {Language::Polish, Language::English}) {
        SwitchTo(language);
        TColourBox* box = program->TextEditor().Cb_FontColor;
        QString caption;
        // The callback reads the caption of the modal colour dialog and rejects it, so the test
        // goes on without waiting for a user.
        ModalAnswer answer([&caption](QWidget* dialog) {
            caption = dialog->windowTitle();
            qobject_cast<QDialog*>(dialog)->reject();
        });
        // Choosing the last item of the colour box opens the colour dialog.
        box->setCurrentIndex(box->count() - 1); // "other colour"
        ASSERT_TRUE(answer.Answered());
        // The dialog's caption follows the language currently chosen.
        EXPECT_EQ(caption, language == Language::English ? "Colour" : "Kolor");
    }
}

} // namespace
