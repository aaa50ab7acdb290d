// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a whole on a scripted serial line: start-up without and with
// config.ini, shut-down writing it, the language kept across runs, the
// converter list, failed opens, the "Lista" group and deleting.
#include "app/core_session.h"
#include "files/ini_file.h"
#include "app/ui/main_window.h"
#include "app/ui/recording_page.h"
#include "app/ui/registers_page.h"
#include "app/ui/settings_page.h"
#include "app/ui/telmaro_program.h"
#include "numbers/number_format.h"
#include "support/fake_serial_driver.h"
#include "support/main_window_controls.h"
#include "support/modal_answer.h"
#include "support/modbus_slave_model.h"
#include "support/program_config.h"
#include "support/qt_printers.h"
#include "visualisation/ui/visualisation_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>

namespace {

// Fixture for whole-program tests: each test gets a fresh temporary folder for config.ini, one
// fake clock shared by every program it starts, and a pointer to the scripted line of the program
// started last.
class Program : public ::testing::Test {
protected:
    // The folder and all its contents are removed with the fixture, so every test starts without
    // config.ini unless it writes one itself.
    QTemporaryDir dir;
    // Always handed to the fake driver; handed to the program only for a polled start, so one
    // clock drives both the line and the poll cycle.
    FakeTimeSource clock;
    // Start overwrites this pointer, so in a test that starts twice it reaches only the second
    // program's line, and only while that program lives.
    FakeSerialDriver* line = nullptr; // owned by the program started last

    // The program reads this path at start-up and writes it at close; tests write or spoil it
    // beforehand to shape the start.
    QString ConfigFile() const { return dir.filePath("config.ini"); }

    // Creates the program on a scripted line; `show` runs the second part of
    // the start-up (connection or converter list) as showing the window does.
    // `polled`: the poll cycle runs on the line's clock, as it must to take replies.
    std::unique_ptr<TelmaroProgram> Start(bool show = true, bool polled = false) {
        // The driver runs on the fixture clock even when the program is not polled, so scripted
        // replies and breaks keep one time base.
        auto driver = std::make_unique<FakeSerialDriver>(clock);
        // The raw pointer is taken before the move below, because the unique_ptr is empty once its
        // driver has been moved into the program.
        line = driver.get();
        // The third argument is an empty string; the clock goes in only when polled, otherwise
        // null, as the comment above requires for taking replies.
        auto program = std::make_unique<TelmaroProgram>(ConfigFile(), std::move(driver), QString(),
                                                        polled ? &clock : nullptr);
        // Start(false) leaves the window hidden so a test can set the line's devices first and
        // then call show() itself to run the connection or converter list.
        if (show) program->Main().show();
        return program;
    }
};

// A file that cannot be opened reads as an empty array, the same as an empty file, so callers that
// must tell them apart check isFile first.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives the combo box texts in list order, so a converter list can be compared with a QStringList
// in one expectation.
QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Answers the next message box with OK and keeps its caption and text.
struct WarningAnswer {
    // Both stay empty until the callback runs; tests read them only after checking Answered().
    QString caption, text;
    // The callback captures this, so a WarningAnswer is used where it is declared and is not
    // copied or moved; it must exist before the action that raises the box, which is why tests
    // declare it before Start, a click or close().
    ModalAnswer answer{[this](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // ASSERT_NE in a void lambda returns only from the lambda: a modal that is not a
        // QMessageBox fails the test and is left unanswered here.
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        // Accepting closes the box, so the code that raised it carries on and the test can go on
        // to check what followed.
        box->accept();
    }};
    // True once the callback has run, that is, once a message box was actually shown while this
    // object existed.
    bool Answered() const { return answer.Answered(); }
};

// ---- Start-up and shut-down -------------------------------------------------

TEST_F(Program, FirstStartWithoutConfigShowsTheDefaults) {
    // No config.ini exists here, so everything checked below comes from the program's built-in
    // defaults.
    auto program = Start();
    TFMain& w = program->Main();

    // Both the tree and the register table start empty without a configuration file.
    EXPECT_EQ(Control<QTreeWidget>(w, "TreeView1")->topLevelItemCount(), 0);
    EXPECT_EQ(w.Session().Table().Count, 0);
    // The default stored converter name matches the single device the fake line lists unless a
    // test sets others, as the converter list check further down shows.
    EXPECT_EQ(program->Session().Settings().StoredConverterName, "FT232R USB UART");
    // Each of these boxes starts on its first entry; the streamed object name tells which box
    // failed.
    for (QComboBox* box :
         {Control<QComboBox>(w, "ComboBox_MaxReadFreq"), Control<QComboBox>(w, "ComboBox_Baudrate"),
          Control<QComboBox>(w, "ComboB_AcquistionFreq"),
          Control<QComboBox>(w, "Cb_ChartTimeWindow")})
        EXPECT_EQ(box->currentIndex(), 0) << box->objectName().toStdString();
    // Every option check box starts unchecked, including the first of the numbered CB_SaveR boxes.
    for (QCheckBox* box :
         {Control<QCheckBox>(w, "CheckB_AutoConnect"),
          Control<QCheckBox>(w, "Cb_AutoShowVisualisation"),
          Control<QCheckBox>(w, "Checkbox_Acquistion"), Control<QCheckBox>(w, "CheckBox_DispHEX"),
          Control<QCheckBox>(w, "CB_SaveLP"), Numbered<QCheckBox>(w, "CB_SaveR", 0)})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    // The recording file name and its label share one default, a bare file name.
    EXPECT_EQ(Control<QLineEdit>(w, "Edit_AcquisitionSaveFilePath")->text(), "data.csv");
    EXPECT_EQ(Control<QLabel>(w, "Label_SaveFilePath")->text(), "data.csv");
    EXPECT_TRUE(Control<QLineEdit>(w, "Edit_ChartTitle")->text().isEmpty());
    // The Polish texts are the defaults; the language-switch cases pair "Rozłączony" with
    // "Disconnected".
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->text(), "Rozłączony");
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->text(), "Nieaktywna");
    EXPECT_EQ(w.ActiveLanguage(), Language::Polish);
    // The version in the title uses the default decimal separator, so it reads e.g. "2.02" with
    // '.' and "2,02" with ','; building it the same way keeps the check independent of the
    // platform.
    const QString separator(QChar::fromLatin1(DefaultDecimalSeparator()));
    EXPECT_EQ(w.windowTitle(), "TELMARO  wersja:  2" + separator + "02");

    // No automatic connection: the converters present are listed, the first chosen.
    EXPECT_FALSE(program->Session().Timer().Enabled());
    // Without automatic connection the start-up never opens the line.
    EXPECT_EQ(line->OpenCount(), 0);
    // The converter list is filled from the attached devices, here the fake line's one default
    // device, and its first item is chosen.
    EXPECT_EQ(Items(Control<QComboBox>(w, "ComboB_FTConnectionType")),
              QStringList{"FT232R USB UART"});
    EXPECT_EQ(Control<QComboBox>(w, "ComboB_FTConnectionType")->currentIndex(), 0);
    // Start-up never creates the file; only closing the window writes it.
    EXPECT_FALSE(QFileInfo::exists(ConfigFile())) << "written at exit only";
}

// The first program lives in its own block, so close() writes the file and the program is
// destroyed before the second start reads it.
TEST_F(Program, ClosingWritesConfigAndTheNextStartRestoresIt) {
    RegisterList saved;
    {
        auto program = Start();
        TFMain& w = program->Main();
        // Registers are appended to the session list and take effect only when applied to the
        // table and tree below.
        w.Session().List().Append(TestRegister("Kocioł", 2, 100, ValueType::Int, 1, "°C"));
        w.Session().List().Append(TestRegister("Pompa", 3, 7, ValueType::Real, 2, "bar"));
        // Applying rebuilds the register table and tree from the list; it must succeed or the
        // restored list would compare against nothing.
        ASSERT_TRUE(Part<TRegistersPage>(w).ApplyRegisterList().Ok());
        // Copied after applying, so the comparison after restart covers what the first run held at
        // close.
        saved = w.Session().List();
        Control<QComboBox>(w, "ComboBox_MaxReadFreq")->setCurrentIndex(3);
        Control<QComboBox>(w, "ComboBox_Baudrate")->setCurrentIndex(2);
        Control<QCheckBox>(w, "CB_SaveTime")->setChecked(true);
        // Only the numbered box with index 15 is set; its neighbour is checked unset after restart
        // to show boxes are restored one by one.
        Numbered<QCheckBox>(w, "CB_SaveR", 15)->setChecked(true);
        Control<QCheckBox>(w, "CheckBox_DispHEX")->setChecked(true);
        Control<QLineEdit>(w, "Edit_ChartTitle")->setText("Kotłownia");
        Control<QComboBox>(w, "Cb_ChartTimeWindow")->setCurrentIndex(5);
        Control<QComboBox>(w, "ComboB_AcquistionFreq")->setCurrentIndex(4);
        // Changing the combo switches the language at once, as the next assertion requires.
        Control<QComboBox>(w, "siLangCombo1")->setCurrentIndex(1); // English
        ASSERT_EQ(w.ActiveLanguage(), Language::English);
        // Closing the main window writes config.ini; the block end then destroys the program and
        // its line.
        w.close();
    }
    // The file exists only because of the close above, since start-up never writes it.
    ASSERT_TRUE(QFileInfo::exists(ConfigFile()));

    // A second program on the same path; it reads everything the first run wrote.
    auto program = Start();
    TFMain& w = program->Main();
    EXPECT_EQ(w.Session().List(), saved);
    // Two registers appended before restart give a table count of 2 and two top-level tree items.
    EXPECT_EQ(w.Session().Table().Count, 2);
    EXPECT_EQ(Control<QTreeWidget>(w, "TreeView1")->topLevelItemCount(), 2);
    EXPECT_EQ(w.Session().Table().Registers[1].Unit, "bar");
    EXPECT_EQ(Control<QComboBox>(w, "ComboBox_MaxReadFreq")->currentIndex(), 3);
    // MaxReadFreq is an atomic read with load(); the poll cycle takes the restored box index, 3,
    // and not only the widget.
    EXPECT_EQ(program->Session().Poll().MaxReadFreq.load(), 3) << "the poll cycle follows the box";
    EXPECT_EQ(Control<QComboBox>(w, "ComboBox_Baudrate")->currentIndex(), 2);
    EXPECT_TRUE(Control<QCheckBox>(w, "CB_SaveTime")->isChecked());
    EXPECT_TRUE(Numbered<QCheckBox>(w, "CB_SaveR", 15)->isChecked());
    // Index 14 was never checked, so a restored index 15 alone shows the numbered boxes are kept
    // one by one.
    EXPECT_FALSE(Numbered<QCheckBox>(w, "CB_SaveR", 14)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(w, "CheckBox_DispHEX")->isChecked());
    EXPECT_EQ(Control<QLineEdit>(w, "Edit_ChartTitle")->text(), "Kotłownia");
    EXPECT_EQ(Control<QComboBox>(w, "Cb_ChartTimeWindow")->currentIndex(), 5);
    EXPECT_EQ(Control<QComboBox>(w, "ComboB_AcquistionFreq")->currentIndex(), 4);
    // Restarting keeps the default converter name, since none was chosen in the first run.
    EXPECT_EQ(program->Session().Settings().StoredConverterName, "FT232R USB UART");
    // The language chosen in the last run, with its texts.
    EXPECT_EQ(w.ActiveLanguage(), Language::English);
    EXPECT_EQ(Control<QComboBox>(w, "siLangCombo1")->currentIndex(), 1);
    // The title and button texts come from the restored language, not only the combo index.
    EXPECT_TRUE(w.windowTitle().startsWith("TELMARO  version:  "));
    EXPECT_EQ(Control<QPushButton>(w, "BtnConnect")->text(), "Connect");
}

// Merging reads: off in a new configuration and absent from its file until
// chosen; then kept, off as well as on, and followed by the poll cycle.
TEST_F(Program, MergeReadsIsWrittenOnceChosen) {
    // Reads the written file afresh and tells an absent key (nullopt) from a stored "0", which a
    // default read could not.
    const auto storedKey = [&] {
        IniFile ini;
        EXPECT_TRUE(IniFile::Load(ConfigFile(), ini).Ok);
        // The default passed to ReadString is never seen, because the key's presence is checked
        // first.
        return ini.HasKey(u"Options", u"MergeReads")
                   ? std::optional(ini.ReadString(u"Options", u"MergeReads", {}))
                   : std::nullopt;
    };
    {
        auto program = Start();
        // A new configuration starts with merging off, both in the box and in the poll cycle's
        // atomic flag.
        EXPECT_FALSE(Control<QCheckBox>(program->Main(), "CheckB_MergeReads")->isChecked());
        EXPECT_FALSE(program->Session().Poll().MergeReads.load());
        // Closing without touching the box must not add the key to the file.
        program->Main().close();
    }
    // The file now exists, written at close, yet holds no MergeReads key.
    EXPECT_EQ(storedKey(), std::nullopt) << "a file without the key stays so";
    {
        auto program = Start();
        // setChecked emits the box's change signal, and the poll cycle's flag follows at once,
        // before any close.
        Control<QCheckBox>(program->Main(), "CheckB_MergeReads")->setChecked(true);
        EXPECT_TRUE(program->Session().Poll().MergeReads.load()) << "the poll cycle follows the box";
        program->Main().close();
    }
    // Once chosen, the setting is written as "1".
    EXPECT_EQ(storedKey(), QString("1"));
    {
        auto program = Start();
        QCheckBox* box = Control<QCheckBox>(program->Main(), "CheckB_MergeReads");
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(program->Session().Poll().MergeReads.load());
        // Unchecking reaches the poll cycle at once as well.
        box->setChecked(false);
        EXPECT_FALSE(program->Session().Poll().MergeReads.load());
        program->Main().close();
    }
    // Off is now written explicitly as "0" instead of the key being dropped.
    EXPECT_EQ(storedKey(), QString("0"));
}

TEST_F(Program, AListLineThatDoesNotConvertCostsOnlyThatRegister) {
    // The settings are built in code and written with WriteConfig, so the test controls every line
    // of the file.
    ProgramSettings settings;
    settings.List.Append(TestRegister("Dobry", 1, 0, ValueType::Word));
    RegisterLineGroup bad = TestRegister("Zły", 1, 1, ValueType::Word);
    // The eleventh line of the middle register is replaced by text that does not convert; the
    // first and third registers stay valid.
    bad[10] = "Coef: abc";
    settings.List.Append(bad);
    settings.List.Append(TestRegister("Po nim", 1, 2, ValueType::Word));
    settings.ChartTitle = "Tytuł z pliku";
    settings.ChartPeriod = 3;
    settings.DisplayHEX = true;
    // Language 1 is English, as the start-up expectation below confirms.
    settings.Language = 1;
    settings.AutoStartVisualisation = true;
    settings.SelectedConverterName = "FT232R USB UART";
    // The file is read back with the program's own readers before start, so the comparison after
    // exit is made on parsed settings, not raw bytes.
    ASSERT_TRUE(WriteConfig(ConfigFile(), settings).Ok);
    ProgramSettings before;
    ASSERT_TRUE(ReadListFromFile(ConfigFile(), before, true).Ok());
    ASSERT_TRUE(ReadProgramSettings(ConfigFile(), before).Ok);

    {
        // Armed before Start because the warning is raised during start-up itself.
        WarningAnswer warning;
        // Shown and polled: the poll cycle runs on the fixture clock so the fake line can answer.
        auto program = Start(true, true);
        TFMain& w = program->Main();
        ASSERT_TRUE(warning.Answered());
        EXPECT_EQ(warning.caption, "Uwaga");
        // The message numbers registers from 1, so the second appended register is "Rejestr 2".
        EXPECT_TRUE(warning.text.contains("Rejestr 2")) << warning.text.toStdString();
        EXPECT_TRUE(warning.text.contains("Coef: abc")) << warning.text.toStdString();
        EXPECT_TRUE(warning.text.contains("Ten rejestr nie jest odpytywany; pozostałe są."))
            << warning.text.toStdString();
        // The bad register keeps its slot, so the one after it stays third and the count is 3.
        EXPECT_EQ(w.Session().Table().Count, 3) << "every register keeps its place";
        EXPECT_EQ(Control<QTreeWidget>(w, "TreeView1")->topLevelItemCount(), 3)
            << "the list is kept for mending";
        // The rest of the start-up ran.
        EXPECT_EQ(Control<QLineEdit>(w, "Edit_ChartTitle")->text(), "Tytuł z pliku");
        EXPECT_EQ(Control<QComboBox>(w, "Cb_ChartTimeWindow")->currentIndex(), 3);
        EXPECT_TRUE(Control<QCheckBox>(w, "CheckBox_DispHEX")->isChecked());
        EXPECT_EQ(w.ActiveLanguage(), Language::English);
        EXPECT_TRUE(Control<QCheckBox>(w, "Cb_AutoShowVisualisation")->isChecked());
        // The visualisation opens at start because AutoStartVisualisation was read, proving the
        // rest of start-up ran after the warning.
        EXPECT_TRUE(program->Visualisation().isVisible());

        // Polled: the registers on both sides of the bad one, never the bad one.
        ModbusSlaveModel slaves;
        // Every request written to the line is answered by the slave model.
        line->SetResponder([&](const ByteVector& request) { return slaves(request); });
        // Requests are kept so they can be inspected after disconnecting.
        line->RecordWrites(true);
        QTest::mouseClick(Control<QPushButton>(w, "BtnConnect"), Qt::LeftButton);
        // A slot shows its register when its text begins with the value the model gives for slave
        // 1 at that address.
        const auto shows = [&](int slot, int address) {
            return Numbered<QLineEdit>(w, "Edit_Disp", size_t(slot))
                ->text()
                .startsWith(QString::number(ModbusSlaveModel::ValueOf(1, address)));
        };
        // Waits up to 15 s for both good registers; the third slot's text is printed if the wait
        // fails.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shows(0, 0) && shows(2, 2); }, 15000))
            << Numbered<QLineEdit>(w, "Edit_Disp", 2)->text().toStdString();
        // The register after the bad one stays in slot 2 rather than moving up into the bad one's
        // place.
        EXPECT_EQ(Numbered<QLabel>(w, "Lab_DispName", 2)->text().trimmed(), "Po nim")
            << "in its own place";
        EXPECT_EQ(Numbered<QLabel>(w, "Lab_DispName", 1)->text().trimmed(), "Zły");
        // The bad register's display holds only dashes, since it is never polled.
        EXPECT_EQ(Numbered<QLineEdit>(w, "Edit_Disp", 1)->text(), "-----------");
        // The status line is in English because the language was read from the file despite the
        // bad line.
        EXPECT_EQ(Part<TRegistersPage>(w).StatusLine(1), "Error in list") << "the language read";
        QTest::mouseClick(Control<QPushButton>(w, "Btn_Disconnect"), Qt::LeftButton);
        // Taken after disconnecting, so no request is added while the writes are checked.
        const auto writes = line->Writes();
        // At least two requests, at least one each for the registers on both sides.
        EXPECT_GE(writes.size(), 2u);
        for (const auto& request : writes)
            EXPECT_NE(request.bytes[3], 1) << "no request for the register with the bad line";
        w.close();
    }
    // Written back as read: the settings, the three registers, the bad line too.
    ProgramSettings after;
    ASSERT_TRUE(ReadListFromFile(ConfigFile(), after, true).Ok());
    ASSERT_TRUE(ReadProgramSettings(ConfigFile(), after).Ok);
    // The settings and all three registers, the bad line included, are written back just as they
    // were read.
    EXPECT_EQ(after, before);
    EXPECT_EQ(after.List.RegisterCount(), 3);
}

TEST_F(Program, AConfigThatCannotBeWrittenIsReportedWithItsPath) {
    // A folder at the config path makes it impossible both to read as a file and to write.
    ASSERT_TRUE(QDir().mkpath(ConfigFile())); // a folder where the file should be
    std::unique_ptr<TelmaroProgram> program;
    {
        // Armed before Start: the read failure is reported during start-up and must name the path.
        WarningAnswer unreadable;
        program = Start();
        ASSERT_TRUE(unreadable.Answered());
        EXPECT_TRUE(unreadable.text.contains(ConfigFile())) << unreadable.text.toStdString();
    }
    // A second answer for the write failure that closing reports.
    WarningAnswer unwritable;
    // Closing tries to write the configuration and reports that it cannot.
    program->Main().close();
    ASSERT_TRUE(unwritable.Answered());
    EXPECT_EQ(unwritable.caption, "Uwaga");
    EXPECT_TRUE(unwritable.text.contains(ConfigFile())) << unwritable.text.toStdString();
}

TEST_F(Program, AConfigOverTheSizeLimitIsNeitherReadNorRewrittenAtExit) {
    ProgramSettings settings;
    settings.List.Append(TestRegister("Kocioł", 2, 100, ValueType::Int, 1, "°C"));
    ASSERT_TRUE(WriteConfig(ConfigFile(), settings).Ok);
    // The file is made 100 MiB, well over the 16 MB limit the warning below quotes.
    ASSERT_TRUE(QFile(ConfigFile()).resize(100 * 1024 * 1024));
    // The modification time is kept to show later that nothing rewrote the file.
    const QDateTime written = QFileInfo(ConfigFile()).lastModified();
    std::unique_ptr<TelmaroProgram> program;
    {
        WarningAnswer tooLarge;
        program = Start();
        ASSERT_TRUE(tooLarge.Answered());
        EXPECT_TRUE(tooLarge.text.contains(ConfigFile())) << tooLarge.text.toStdString();
        // The warning quotes the size limit as well as the path.
        EXPECT_TRUE(tooLarge.text.contains("najwyżej 16 MB")) << tooLarge.text.toStdString();
    }
    // Nothing was loaded from the oversized file, so the table is empty.
    EXPECT_EQ(program->Main().Session().Table().Count, 0);
    // Closing also shows a message, answered here so close() does not block.
    WarningAnswer notWritten;
    program->Main().close();
    EXPECT_TRUE(notWritten.Answered());
    // Size and time unchanged: the oversized file is neither read nor rewritten at exit.
    EXPECT_EQ(QFileInfo(ConfigFile()).size(), 100 * 1024 * 1024);
    EXPECT_EQ(QFileInfo(ConfigFile()).lastModified(), written);
}

// A file given as the configuration that holds neither a section of one nor
// only blank and comment lines is said so at start and never written; the
// program runs on its defaults. A file that may be one is read and written
// as before, an empty one included.
struct ConfigFileCase {
    const char* name;
    QByteArray bytes;
    // Whether the program should take the file as its configuration, load it and write to it.
    bool configuration;
};

// gtest prints a parameter with this; only the case name is printed, not the bytes.
void PrintTo(const ConfigFileCase& c, std::ostream* out) {
    *out << c.name;
}

// A fixed formula makes every run write the same 4096 bytes; e.g. i=0 gives 13 and i=1 gives 7932
// mod 251 = 151.
QByteArray BinaryBytes() {
    QByteArray bytes(4096, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
    return bytes;
}

// The program fixture combined with one file case per instance.
class GivenConfig : public Program, public ::testing::WithParamInterface<ConfigFileCase> {};

TEST_P(GivenConfig, ThatIsNoConfigurationIsToldAndNeverWritten) {
    const ConfigFileCase& c = GetParam();
    {
        // The file is written before Start, so start-up sees exactly these bytes.
        QFile file(ConfigFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Checks the whole array was written, including for the empty case where 0 bytes are
        // expected.
        ASSERT_EQ(file.write(c.bytes), c.bytes.size());
    }
    // Armed before Start because the verdict on the file is given during start-up.
    WarningAnswer warning;
    auto program = Start();
    TFMain& w = program->Main();
    if (c.configuration) {
        EXPECT_FALSE(warning.Answered()) << warning.text.toStdString();
        // A file taken as a configuration is owned by the session and will be written at close.
        EXPECT_TRUE(program->Session().OwnsConfiguration());
    } else {
        ASSERT_TRUE(warning.Answered());
        EXPECT_EQ(warning.caption, "Uwaga");
        EXPECT_EQ(warning.text,
                  "Plik " + ConfigFile() +
                      " nie jest plikiem konfiguracji programu: nie ma w nim żadnej z jej sekcji. "
                      "Program działa z ustawieniami domyślnymi i nie zapisze niczego do tego "
                      "pliku.");
        EXPECT_FALSE(program->Session().OwnsConfiguration());
        // The program runs on its defaults: no registers and the default save file name.
        EXPECT_EQ(program->Session().List().RegisterCount(), 0);
        EXPECT_EQ(program->Session().Settings().SaveFileName, "data.csv");
    }
    // A setting changed: a configuration keeps it, any other file stays as it was.
    Control<QLineEdit>(w, "Edit_ChartTitle")->setText("Hala 2");
    w.close();
    const QByteArray after = ReadFile(ConfigFile());
    if (c.configuration) {
        // The changed title is written as a key line.
        EXPECT_TRUE(after.contains("Title=Hala 2\n")) << after.toStdString();
        // The file must still begin with what it held before; the new keys follow it.
        EXPECT_TRUE(after.startsWith(c.bytes)) << "what the file held is kept";
    } else {
        // Any other file stays byte for byte as it was.
        EXPECT_EQ(after, c.bytes);
    }
}

// Four files not taken as configurations, then four that are: an empty file and one with only
// comments count, as does one known section on its own; another program's section or keys outside
// any section do not.
INSTANTIATE_TEST_SUITE_P(
    Files, GivenConfig,
    ::testing::Values(
        ConfigFileCase{"Binary", BinaryBytes(), false},
        ConfigFileCase{"TextWithoutSections", "Lista zakupów:\nmleko\nchleb\n", false},
        ConfigFileCase{"AnotherProgramsIni", "[General]\ntheme=dark\n", false},
        ConfigFileCase{"KeysWithoutTheirSection", "NodeNumbers=2\nAutoConnect=1\n", false},
        ConfigFileCase{"Empty", "", true},
        ConfigFileCase{"CommentsOnly", "; hala 2, magistrala 1\n\n# bez rejestrów\n", true},
        ConfigFileCase{"ChartOnly", "[Chart]\nPeriod=2\n", true},
        ConfigFileCase{"RegisterSectionOnly", "[node0]\nName=Kocioł\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Connection ---------------------------------------------------------------

TEST_F(Program, AutomaticConnectionWithoutAConverterListsOnlyTheStoredName) {
    ProgramSettings settings;
    settings.AutoConnect = true;
    settings.SelectedConverterName = "USB-RS485 Kotłownia";
    ASSERT_TRUE(WriteConfig(ConfigFile(), settings).Ok);

    // Hidden start so the devices can be cleared before show() runs the automatic connection.
    auto program = Start(false);
    line->SetDevices({});
    TFMain& w = program->Main();
    // Showing runs the automatic connection, which finds no converter.
    w.show();
    // With nothing attached the list holds only the stored name.
    EXPECT_EQ(Items(Control<QComboBox>(w, "ComboB_FTConnectionType")),
              QStringList{"USB-RS485 Kotłownia"});
    EXPECT_EQ(Control<QComboBox>(w, "ComboB_FTConnectionType")->currentIndex(), 0);
    // The status tells no converter was found rather than showing plain disconnected.
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->text(), "Brak konwertera");
    // The timer stays on so the shown state keeps being updated.
    EXPECT_TRUE(program->Session().Timer().Enabled()) << "it keeps showing the state";

    // Shown again (from the tray): the name is not added twice.
    program->Main().ConnectOrListConverters();
    // Listing again does not add the stored name a second time.
    EXPECT_EQ(Items(Control<QComboBox>(w, "ComboB_FTConnectionType")),
              QStringList{"USB-RS485 Kotłownia"});
}

TEST_F(Program, ConnectAndDisconnect) {
    auto program = Start();
    TFMain& w = program->Main();
    // The line's default device is chosen, so this connects.
    QTest::mouseClick(Control<QPushButton>(w, "BtnConnect"), Qt::LeftButton);
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->text(), "Połączony");
    EXPECT_TRUE(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->toolTip().isEmpty());
    // The converter choice is locked while connected.
    EXPECT_FALSE(Control<QComboBox>(w, "ComboB_FTConnectionType")->isEnabled());
    EXPECT_TRUE(program->Session().Timer().Enabled());
    // Connecting opened the line exactly once.
    EXPECT_EQ(line->OpenCount(), 1);

    QTest::mouseClick(Control<QPushButton>(w, "Btn_Disconnect"), Qt::LeftButton);
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->text(), "Rozłączony");
    EXPECT_FALSE(program->Session().Timer().Enabled());
    // Disconnecting closes the line and stops the timer.
    EXPECT_FALSE(line->IsOpen());
    EXPECT_TRUE(Control<QPushButton>(w, "BtnConnect")->isEnabled());
}

struct OpenFailureCase {
    const char* name;
    OpenFailure::Reason refusal; // None: the open is not refused by the line
    // Clears the line's device list before connecting.
    bool noDevices;
    // Clears the converter selection before connecting.
    bool nothingSelected;
    // The exact status text expected after the failed open.
    const char* status;
    // A substring the tooltip must contain to give the reason.
    const char* tooltipPart;
};

class FailedOpen : public Program, public ::testing::WithParamInterface<OpenFailureCase> {};

// The refusal or the emptied list is set after start-up, so only the click below meets it.
TEST_P(FailedOpen, ShowsTheStateAndSaysWhyInTheTooltip) {
    const OpenFailureCase& c = GetParam();
    auto program = Start();
    TFMain& w = program->Main();
    if (c.refusal != OpenFailure::Reason::None)
        line->RefuseOpens(c.refusal, c.refusal == OpenFailure::Reason::Busy ? EBUSY : EACCES);
    if (c.noDevices) line->SetDevices({});
    // Index -1 leaves the box with no converter selected.
    if (c.nothingSelected) Control<QComboBox>(w, "ComboB_FTConnectionType")->setCurrentIndex(-1);

    QTest::mouseClick(Control<QPushButton>(w, "BtnConnect"), Qt::LeftButton);
    // Lets queued updates reach the status bar before it is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->text(),
              QString::fromUtf8(c.status));
    const QString tooltip = Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->toolTip();
    EXPECT_TRUE(tooltip.contains(QString::fromUtf8(c.tooltipPart))) << tooltip.toStdString();
    EXPECT_FALSE(line->IsOpen());
    // The timer is on after every outcome, failed opens included.
    EXPECT_TRUE(program->Session().Timer().Enabled()) << "enabled whatever the outcome";
}

// Each reason shows its own status and tooltip part; only the emptied list shows "Brak
// konwertera".
INSTANTIATE_TEST_SUITE_P(
    Reasons, FailedOpen,
    ::testing::Values(OpenFailureCase{"PermissionDenied", OpenFailure::Reason::PermissionDenied,
                                      false, false, "Rozłączony", "\"dialout\""},
                      OpenFailureCase{"Busy", OpenFailure::Reason::Busy, false, false, "Rozłączony",
                                      "zajęty"},
                      OpenFailureCase{"NoConverter", OpenFailure::Reason::None, true, false,
                                      "Brak konwertera", "Nie znaleziono"},
                      OpenFailureCase{"NothingSelected", OpenFailure::Reason::None, false, true,
                                      "Rozłączony", "Nie wybrano"}),
    [](const auto& info) { return std::string(info.param.name); });

// Waits (events running) until `done` holds, at most 5 s.
template <class Done> bool EventuallyTrue(Done done) {
    // At most 500 waits of 10 ms, about 5 s; qWait keeps events running meanwhile.
    for (int i = 0; i < 500 && !done(); ++i)
        QTest::qWait(10);
    // Checked once more after the loop, so a condition met during the last wait still counts.
    return done();
}

struct StatusCase {
    const char* name;
    bool connected;
    const char* polish;
    const char* english;
};

class StatusAfterLanguageSwitch : public Program,
                                  public ::testing::WithParamInterface<StatusCase> {};

// The language tables hold the fields' start-up texts; a switch must not put
// them over the state shown.
TEST_P(StatusAfterLanguageSwitch, TellsTheStateInTheNewLanguage) {
    // Each case runs in both states, connected and disconnected.
    const StatusCase& c = GetParam();
    auto program = Start();
    TFMain& w = program->Main();
    if (c.connected) QTest::mouseClick(Control<QPushButton>(w, "BtnConnect"), Qt::LeftButton);
    // The window shows the expected state before any language switch.
    ASSERT_EQ(w.LinkShownConnected(), c.connected);
    // The status colour is kept to show a switch changes the text only.
    const QColor colour =
        Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->palette().color(QPalette::Base);
    // English, Polish, English: a second switch into English must again show the state, not the
    // table's start-up text.
    for (const Language language : {Language::English, Language::Polish, Language::English}) {
        w.SetLanguage(language);
        const char* expected = language == Language::English ? c.english : c.polish;
        EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->text(),
                  QString::fromUtf8(expected));
        // The connection field on the page shows the same text as the status bar.
        EXPECT_EQ(Control<QLineEdit>(w, "EditConnection")->text(), QString::fromUtf8(expected));
        // The colour stays as it was before any switch.
        EXPECT_EQ(
            Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->palette().color(QPalette::Base),
            colour);
    }
}

INSTANTIATE_TEST_SUITE_P(States, StatusAfterLanguageSwitch,
                         ::testing::Values(StatusCase{"Connected", true, "Połączony", "Connected"},
                                           StatusCase{"Disconnected", false, "Rozłączony",
                                                      "Disconnected"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Program, RecordingStatusAndFailureReasonFollowTheLanguage) {
    auto program = Start();
    TFMain& w = program->Main();
    QTest::mouseClick(Control<QPushButton>(w, "BtnConnect"), Qt::LeftButton);
    // The recording file is placed inside the temporary folder.
    Control<QLineEdit>(w, "Edit_AcquisitionSaveFilePath")->setText(dir.filePath("data.csv"));
    // Starting recording changes the recording status to the active text.
    Part<TRecordingPage>(w).Btn_AcqStartPauseClick();
    ASSERT_EQ(Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->text(), "Aktywna");
    w.SetLanguage(Language::English);
    // The recording status follows the language switch.
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_DataAcqStatus")->text(), "Active");
    // Recording is stopped before disconnecting and refusing the next open.
    Part<TRecordingPage>(w).Btn_AcqStartPauseClick(); // stopped again
    w.SetLanguage(Language::Polish);
    QTest::mouseClick(Control<QPushButton>(w, "Btn_Disconnect"), Qt::LeftButton);

    // A failed open's reason is rewritten too.
    line->RefuseOpens(OpenFailure::Reason::Busy, EBUSY);
    // This open is refused as busy.
    QTest::mouseClick(Control<QPushButton>(w, "BtnConnect"), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The Polish reason is in the tooltip first.
    EXPECT_TRUE(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->toolTip().contains("zajęty"));
    w.SetLanguage(Language::English);
    // After switching, the same reason appears in English; the tooltip is printed on failure.
    EXPECT_TRUE(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->toolTip().contains("busy"))
        << Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->toolTip().toStdString();
    // The status text is also switched.
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->text(), "Disconnected");
}

struct BreakCase {
    const char* name;
    int error; // ENODEV: unplugged
    const char* polish;
    const char* english;
};

class LinkBreak : public Program, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(LinkBreak, SaysWhyInTheTooltipInTheActiveLanguage) {
    // Each case breaks a working connection in its own way.
    const BreakCase& c = GetParam();
    auto program = Start();
    // Without waiting for the converter: the break is told and nothing more.
    program->Session().ChangeSettings([](ProgramSettings& s) { s.ReconnectOnReturn = false; });
    // Reconnecting on the converter's return was turned off just above, so only the break is
    // shown.
    TFMain& w = program->Main();
    QTest::mouseClick(Control<QPushButton>(w, "BtnConnect"), Qt::LeftButton);
    // The link must be shown connected before the break.
    ASSERT_TRUE(w.LinkShownConnected());
    // ENODEV is told as an unplugged device; any other number breaks the line with that error.
    if (c.error == ENODEV)
        line->Unplug();
    else
        line->BreakLine(c.error);
    // The break is noticed asynchronously, so the test waits up to 5 s for the state.
    ASSERT_TRUE(EventuallyTrue([&] { return !w.LinkShownConnected(); }));
    // The tooltip may be set after the state changes, so it is awaited on its own.
    ASSERT_TRUE(EventuallyTrue(
        [&] { return !Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->toolTip().isEmpty(); }));
    EXPECT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->text(), "Rozłączony");
    QString tip = Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->toolTip();
    // The reason follows a fixed Polish opening.
    EXPECT_TRUE(tip.startsWith("Połączenie z konwerterem")) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QString::fromUtf8(c.polish))) << tip.toStdString();
    // Switching rewrites the reason in English.
    w.SetLanguage(Language::English);
    tip = Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->toolTip();
    EXPECT_TRUE(tip.contains(QString::fromUtf8(c.english))) << tip.toStdString();

    // A new connection clears the old reason.
    line->Replug();
    // After Replug the line can open again.
    QTest::mouseClick(Control<QPushButton>(w, "BtnConnect"), Qt::LeftButton);
    ASSERT_TRUE(w.LinkShownConnected());
    // A new connection leaves no old reason in the tooltip.
    EXPECT_TRUE(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->toolTip().isEmpty());
}

// The other error uses the system's strerror text in both languages, taken when the cases are
// built.
INSTANTIATE_TEST_SUITE_P(
    Reasons, LinkBreak,
    ::testing::Values(BreakCase{"Unplugged", ENODEV, "urządzenie zniknęło", "the device is gone"},
                      BreakCase{"IoError", EIO, "błąd wejścia/wyjścia", "input/output error"},
                      BreakCase{"OtherError", EPROTO, strerror(EPROTO), strerror(EPROTO)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Program, EnteringTheConverterListRefillsItAndKeepsTheChoice) {
    // Hidden start so the two devices are set before show() fills the list.
    auto program = Start(false);
    line->SetDevices({"FT232R USB UART", "USB-RS485 Cable"});
    TFMain& w = program->Main();
    w.show();
    QComboBox* list = Control<QComboBox>(w, "ComboB_FTConnectionType");
    // Both attached devices are listed in the order given, the first chosen.
    EXPECT_EQ(Items(list), (QStringList{"FT232R USB UART", "USB-RS485 Cable"}));
    EXPECT_EQ(list->currentIndex(), 0);

    // Sends a focus-in event with the given reason straight to the combo box; real focus does not
    // move.
    const auto focus = [&](Qt::FocusReason reason) {
        QFocusEvent in(QEvent::FocusIn, reason);
        QCoreApplication::sendEvent(list, &in);
    };
    // Focus coming back from its own drop-down is no refill.
    line->SetDevices({"USB-RS485 Cable", "USB-RS485 Kotłownia"});
    // The second item is chosen before focus returns from the drop-down.
    list->setCurrentIndex(1);
    // Returning from its own drop-down must not refill, though the attached devices have changed.
    focus(Qt::PopupFocusReason);
    // Still the old two items, with the choice unchanged.
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentIndex(), 1);

    // Still attached: chosen among the new items; gone: kept on top.
    focus(Qt::MouseFocusReason);
    // A mouse focus refills with the new devices; the chosen converter is still attached, so it
    // stays chosen at its new index 0.
    EXPECT_EQ(Items(list), (QStringList{"USB-RS485 Cable", "USB-RS485 Kotłownia"}));
    EXPECT_EQ(list->currentText(), "USB-RS485 Cable");
    // Now the chosen converter is no longer attached.
    line->SetDevices({"USB-RS485 Kotłownia"});
    focus(Qt::TabFocusReason);
    // The converter that is gone is kept on top, ahead of the one still attached.
    EXPECT_EQ(Items(list), (QStringList{"USB-RS485 Cable", "USB-RS485 Kotłownia"}));
    // The kept converter at index 0 stays chosen.
    EXPECT_EQ(list->currentIndex(), 0);
    // The drop-down shows every item whole, however narrow the box.
    for (const QString& item : Items(list))
        EXPECT_GE(list->view()->minimumWidth(),
                  list->view()->fontMetrics().horizontalAdvance(item));

    // Shown again from the tray: refilled, and the converter picked stays.
    line->SetDevices({"USB-RS485 Cable", "USB-RS485 Kotłownia"});
    // Picks the second converter before the list is filled again.
    list->setCurrentIndex(1);
    // Showing again runs the listing; the converter picked survives the refill.
    program->Main().ConnectOrListConverters();
    EXPECT_EQ(list->currentText(), "USB-RS485 Kotłownia");

    // No device found at all.
    line->SetDevices({});
    list->setCurrentIndex(1);
    focus(Qt::TabFocusReason);
    // With nothing found the list stays as it was.
    EXPECT_EQ(Items(list), (QStringList{"USB-RS485 Cable", "USB-RS485 Kotłownia"}))
        << "none found: the list stays";
    // And the choice made just before stays chosen.
    EXPECT_EQ(list->currentIndex(), 1);
}

// Without automatic connection the list shows what is attached and the
// stored converter stays chosen: one that is not attached (unplugged, or on
// another computer) on top of the list, shown as not attached, and written
// back as it was read unless the user picks another.
TEST_F(Program, WithoutAutomaticConnectionTheStoredConverterStaysChosen) {
    // The two devices the fake line lists in every round.
    const QStringList attached = {"FT232R USB UART", "USB-RS485 Cable"};
    // The Polish note shown for a converter that is not attached.
    const QString note = "Ten konwerter nie jest teraz podłączony.";
    // The stored name is one attached device, an unattached name, or device paths that are not
    // attached.
    const struct {
        const char* stored;
        bool attached;
    } cases[] = {{"USB-RS485 Cable", true},
                 {"USB-RS485 Kotłownia", false},
                 {"/dev/ttyUSB97", false},
                 {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", false}};
    // Each stored name is run twice: kept as it is, then with another picked by the user.
    for (const auto& c : cases) {
        const QString stored = QString::fromUtf8(c.stored);
        for (const bool userPicksAnother : {false, true}) {
            // Names the stored converter, and the pick if any, in every failure within this round.
            SCOPED_TRACE(c.stored + std::string(userPicksAnother ? ", another picked" : ""));
            ProgramSettings settings;
            settings.SelectedConverterName = stored;
            // Each round writes a fresh file, overwriting the last round's.
            ASSERT_TRUE(WriteConfig(ConfigFile(), settings).Ok);
            // No automatic connection here, so showing lists the converters.
            auto program = Start(false);
            line->SetDevices({"FT232R USB UART", "USB-RS485 Cable"});
            TFMain& w = program->Main();
            w.show();
            QComboBox* list = Control<QComboBox>(w, "ComboB_FTConnectionType");
            // An attached stored name takes its own place; one not attached is put on top of the
            // attached ones.
            EXPECT_EQ(Items(list), c.attached ? attached : QStringList{stored} + attached);
            // The stored name is chosen whether or not it is attached.
            EXPECT_EQ(Part<TSettingsPage>(w).SelectedConverter(), stored);
            // The box's tooltip carries the note only when the stored converter is not attached.
            EXPECT_EQ(list->toolTip().contains(note), !c.attached) << list->toolTip().toStdString();
            // Each item's own tooltip carries the note exactly when that item is not among the
            // attached devices.
            for (int i = 0; i < list->count(); ++i)
                EXPECT_EQ(list->itemData(i, Qt::ToolTipRole).toString().contains(note),
                          !attached.contains(list->itemText(i)))
                    << list->itemText(i).toStdString();
            // The note is translated when the language is switched, then Polish is restored.
            if (!c.attached) {
                w.SetLanguage(Language::English);
                EXPECT_TRUE(list->toolTip().contains("This converter is not attached now."))
                    << list->toolTip().toStdString();
                w.SetLanguage(Language::Polish);
            }
            // Picking an attached converter removes the note from the box's tooltip.
            if (userPicksAnother) {
                list->setCurrentIndex(list->findText("FT232R USB UART"));
                EXPECT_FALSE(list->toolTip().contains(note))
                    << "an attached one is no longer hinted";
            }
            // Closing writes the chosen converter to the file.
            w.close();
            ProgramSettings written;
            ASSERT_TRUE(ReadListFromFile(ConfigFile(), written, true).Ok());
            // The file holds the new pick, or else the stored name as it was read.
            EXPECT_EQ(written.StoredConverterName,
                      userPicksAnother ? QString("FT232R USB UART") : stored);
        }
    }
}

// The stored converter is not attached; the user enters the list (a refill
// with what is attached) and leaves it without a choice in each way there is.
TEST_F(Program, LeavingTheConverterListWithoutAChoiceKeepsTheStoredConverter) {
    // A stored converter that is never attached in this test.
    const QString stored = "USB-RS485 Kotłownia";
    ProgramSettings settings;
    settings.AutoConnect = true;
    settings.SelectedConverterName = stored;
    ASSERT_TRUE(WriteConfig(ConfigFile(), settings).Ok);
    {
        auto program = Start(false);
        // No devices, so the automatic connection at show() finds none.
        line->SetDevices({});
        TFMain& w = program->Main();
        w.show();
        // The window is made active so that focus changes in it take effect.
        QApplication::setActiveWindow(&w);
        // The tab holding the converter list is shown so the list can take focus.
        Control<QTabWidget>(w, "PageControl1")->setCurrentWidget(Control<QWidget>(w, "TabSheet3"));
        QComboBox* list = Control<QComboBox>(w, "ComboB_FTConnectionType");
        // The automatic connection found no converter.
        ASSERT_EQ(Control<QLineEdit>(w, "StatusBar_ConnectionStatus")->text(), "Brak konwertera");
        // Devices appear only now, so entering the list refills it with them.
        line->SetDevices({"FT232R USB UART", "USB-RS485 Cable"});

        // Moves focus from the baud rate box into the list by mouse, which refills it; the ASSERT
        // inside returns only from the lambda.
        const auto enter = [&] {
            Control<QComboBox>(w, "ComboBox_Baudrate")->setFocus(Qt::TabFocusReason);
            list->setFocus(Qt::MouseFocusReason);
            ASSERT_TRUE(list->hasFocus());
            // The stored converter, not attached, stays on top ahead of the attached ones.
            EXPECT_EQ(Items(list), (QStringList{stored, "FT232R USB UART", "USB-RS485 Cable"}));
            EXPECT_EQ(Part<TSettingsPage>(w).SelectedConverter(), stored);
        };
        // The drop-down opened and closed with Escape.
        enter();
        // The drop-down opens as the active popup widget.
        list->showPopup();
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        // Escape closes the drop-down without a choice.
        QTest::keyClick(popup, Qt::Key_Escape);
        EXPECT_EQ(Part<TSettingsPage>(w).SelectedConverter(), stored);
        // Typing, then Escape.
        enter();
        // The list is editable, so typing appends to the shown name and the selection follows the
        // text.
        QTest::keyClicks(list, "/dev/tty");
        EXPECT_EQ(Part<TSettingsPage>(w).SelectedConverter(), stored + "/dev/tty");
        // Escape drops the typed text and restores the stored converter.
        QTest::keyClick(list, Qt::Key_Escape);
        EXPECT_EQ(Part<TSettingsPage>(w).SelectedConverter(), stored);
        // Emptied, then a click elsewhere.
        enter();
        // Emptying the text and then clicking elsewhere also restores the stored converter.
        list->lineEdit()->clear();
        Control<QComboBox>(w, "ComboBox_Baudrate")->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(Part<TSettingsPage>(w).SelectedConverter(), stored);
        // The stored converter is again at index 0.
        EXPECT_EQ(list->currentIndex(), 0);
        // Closing writes the stored converter back.
        w.close();
    }
    auto program = Start(false);
    // A third start reads the name written at the last close.
    EXPECT_EQ(program->Session().Settings().StoredConverterName, stored) << "written back at exit";
}

// ---- The "Lista" group and deleting ---------------------------------------------

struct LoadProblemCase {
    const char* name;
    // How many register sections the built file holds.
    int registersInFile;
    int badRegister; // -1: none
    // A folder is made where the file should be.
    bool unreadable;
    // The table count expected after the load attempt.
    int expectedCount;
    // A substring the warning must contain.
    const char* messagePart;
    int nodeNumbers = -1;       // written as NodeNumbers; -1: registersInFile
    const char* text = nullptr; // the whole file, in place of a list
    bool listKept = false;      // the list and options stay as they were
    qint64 size = 0;            // the file is made this long (sparse)
};

class LoadProblem : public Program, public ::testing::WithParamInterface<LoadProblemCase> {};

TEST_P(LoadProblem, IsToldAndTheRestIsLoaded) {
    const LoadProblemCase& c = GetParam();
    // The list file lies apart from config.ini in the same folder.
    const QString file = dir.filePath("lista.ini");
    if (c.unreadable) {
        ASSERT_TRUE(QDir().mkpath(file));
    } else if (c.text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The raw text is written as it is, in place of a built list.
        f.write(c.text);
    } else {
        // Builds the list file: one section per register with one key for each of its lines.
        IniFile ini;
        for (int k = 0; k < c.registersInFile; ++k) {
            RegisterLineGroup lines = TestRegister("R", 1, k, ValueType::Word);
            // The third line of the chosen register is made unconvertible.
            if (k == c.badRegister) lines[2] = "Adres: 12x";
            for (size_t j = 0; j < lines.size(); ++j)
                ini.WriteString(QString("Node%1").arg(k), QString(RegisterLineKeys[j]), lines[j]);
        }
        // NodeNumbers falls back to the number of registers written when the case gives none.
        ini.WriteInteger(u"Options", u"NodeNumbers",
                         c.nodeNumbers >= 0 ? c.nodeNumbers : c.registersInFile);
        ASSERT_TRUE(ini.Save(file).Ok);
        // Lengthening the file makes it exceed the size limit without holding more registers.
        if (c.size > 0) {
            ASSERT_TRUE(QFile(file).resize(c.size));
        }
    }
    // Taken only for a plain file, so a folder gives an empty array.
    const QByteArray before = QFileInfo(file).isFile() ? ReadFile(file) : QByteArray();

    auto program = Start();
    TFMain& w = program->Main();
    // One register is loaded first so the test can tell a kept list from a replaced one.
    w.Session().List().Append(TestRegister("Stary", 1, 0, ValueType::Word));
    Part<TRegistersPage>(w).ApplyRegisterList();
    // An option is set so that a list kept in place can be shown to keep its options too.
    Control<QComboBox>(w, "ComboBox_MaxReadFreq")->setCurrentIndex(3);
    const RegisterList old = w.Session().List();
    // The file dialog is replaced by a function that returns the prepared path.
    Part<TRegistersPage>(w).ChooseListFileToOpen = [&](const FileDialogRequest&) { return file; };
    // Armed before the click, since loading raises the warning.
    WarningAnswer warning;
    QTest::mouseClick(Control<QPushButton>(w, "Btn_LoadList"), Qt::LeftButton);
    ASSERT_TRUE(warning.Answered());
    EXPECT_EQ(warning.caption, "Uwaga");
    EXPECT_TRUE(warning.text.contains(QString::fromUtf8(c.messagePart)))
        << warning.text.toStdString();
    // Registers that convert are loaded; a failed load leaves the one old register in place.
    EXPECT_EQ(w.Session().Table().Count, c.expectedCount);
    // The tree always matches the register list that ended up in the session.
    EXPECT_EQ(Control<QTreeWidget>(w, "TreeView1")->topLevelItemCount(),
              w.Session().List().RegisterCount());
    if (c.listKept) {
        EXPECT_EQ(w.Session().List(), old);
        EXPECT_EQ(Control<QComboBox>(w, "ComboBox_MaxReadFreq")->currentIndex(), 3)
            << "the options stay too";
    }
    // Files that exist and are not empty are checked unchanged; a folder or empty file is skipped.
    if (!before.isEmpty()) {
        EXPECT_EQ(ReadFile(file), before) << "the file is left as it was";
    }
}

// 40 registers against a table of 36 report 4 skipped; with NodeNumbers at 2147483647 and 4
// sections present, the missing count is 2147483647 − 4 = 2147483643; 17 MiB exceeds the 16 MB
// limit; a count of 1 is the old register kept.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadProblem,
    ::testing::Values(
        LoadProblemCase{"LineThatDoesNotConvert", 3, 1, false, 3, "Rejestr 2"},
        LoadProblemCase{"MoreThanTheTableHolds", 40, -1, false, 36, "pominięto: 4"},
        LoadProblemCase{"Unreadable", 0, -1, true, 1, "Nie można odczytać"},
        LoadProblemCase{"RandomText", 0, -1, false, 1, "nie jest listą rejestrów", -1,
                        "Lorem ipsum dolor\nsit=amet\n\xFF\x00\x01", true},
        LoadProblemCase{"AnotherProgramsIni", 0, -1, false, 1, "nie jest listą rejestrów", -1,
                        "[General]\nGeometry=@ByteArray(1)\n[Options]\nTheme=dark\n", true},
        LoadProblemCase{"EmptyFile", 0, -1, false, 1, "lista.ini nie jest listą", -1, "", true},
        LoadProblemCase{"FewerSectionsThanNodeNumbers", 4, -1, false, 4, "nie ma sekcji 2147483643",
                        2147483647},
        LoadProblemCase{"TooLarge", 3, -1, false, 1, "najwyżej 16 MB", -1, nullptr, true,
                        17 * 1024 * 1024}),
    [](const auto& info) { return std::string(info.param.name); });

struct ListMessageCase {
    const char* name;
    Language language;
    bool save;
    const char* caption;
    // The expected text with the path filled in where %1 stands.
    const char* text; // %1: the path
};

class ListFileMessage : public Program, public ::testing::WithParamInterface<ListMessageCase> {};

// A folder where the list file should be: the box names the operation and the
// reason, wholly in the active language, its caption too.
TEST_P(ListFileMessage, IsWhollyInTheActiveLanguage) {
    const ListMessageCase& c = GetParam();
    auto program = Start();
    TFMain& w = program->Main();
    // The language is set before the box appears, so caption and text must both be in it.
    w.SetLanguage(c.language);
    const QString folder = dir.filePath("lista.ini");
    // A folder takes the place of the list file.
    ASSERT_TRUE(QDir().mkpath(folder));
    // Both dialogs return the folder, so a load or a save meets it.
    Part<TRegistersPage>(w).ChooseListFileToOpen = [&](const FileDialogRequest&) { return folder; };
    Part<TRegistersPage>(w).ChooseListFileToSave = [&](const FileDialogRequest&) { return folder; };
    WarningAnswer warning;
    // Saving or loading, as the case says.
    QTest::mouseClick(c.save ? Control<QPushButton>(w, "Btn_SaveList")
                             : Control<QPushButton>(w, "Btn_LoadList"),
                      Qt::LeftButton);
    ASSERT_TRUE(warning.Answered());
    EXPECT_EQ(warning.caption, QString::fromUtf8(c.caption));
    // The expected message carries the path in native separators.
    EXPECT_EQ(warning.text, QString::fromUtf8(c.text).arg(QDir::toNativeSeparators(folder)));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ListFileMessage,
    ::testing::Values(ListMessageCase{"LoadPolish", Language::Polish, false, "Uwaga",
                                      "Nie można odczytać pliku %1: to jest folder, a nie plik"},
                      ListMessageCase{"LoadEnglish", Language::English, false, "Warning",
                                      "Cannot read the file %1: it is a folder, not a file"},
                      ListMessageCase{"SavePolish", Language::Polish, true, "Uwaga",
                                      "Nie można zapisać pliku %1: to jest folder, a nie plik"},
                      ListMessageCase{"SaveEnglish", Language::English, true, "Warning",
                                      "Cannot write the file %1: it is a folder, not a file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Program, SavedListLoadsBackWithItsOptions) {
    auto program = Start();
    TFMain& w = program->Main();
    w.Session().List().Append(TestRegister("Kocioł", 2, 100, ValueType::Int, 1, "°C"));
    // A second register, of another value type.
    w.Session().List().Append(TestRegister("Pompa", 3, 7, ValueType::DWord, 0, "h"));
    Part<TRegistersPage>(w).ApplyRegisterList();
    // The option is saved in the list file along with the registers.
    Control<QComboBox>(w, "ComboBox_MaxReadFreq")->setCurrentIndex(4);
    const QString file = dir.filePath("kotlownia.ini");
    Part<TRegistersPage>(w).ChooseListFileToSave = [&](const FileDialogRequest&) { return file; };
    // Saving through the replaced dialog writes the list to the file.
    QTest::mouseClick(Control<QPushButton>(w, "Btn_SaveList"), Qt::LeftButton);

    // Kept for comparing after the reload.
    const RegisterList saved = w.Session().List();
    // The list is cleared and applied, so only the load can bring the registers back.
    w.Session().List().Clear();
    Part<TRegistersPage>(w).ApplyRegisterList();
    // The option is reset so the load must restore it.
    Control<QComboBox>(w, "ComboBox_MaxReadFreq")->setCurrentIndex(0);
    Part<TRegistersPage>(w).ChooseListFileToOpen = [&](const FileDialogRequest&) { return file; };
    // Loading the same file brings back the list and its options.
    QTest::mouseClick(Control<QPushButton>(w, "Btn_LoadList"), Qt::LeftButton);
    EXPECT_EQ(w.Session().List(), saved);
    EXPECT_EQ(w.Session().Table().Count, 2);
    // Only a prefix of the name is compared.
    EXPECT_EQ(w.Session().Table().Registers[1].Name.substr(0, 5), "Pompa");
    // The option saved with the list returns with it.
    EXPECT_EQ(Control<QComboBox>(w, "ComboBox_MaxReadFreq")->currentIndex(), 4);
    EXPECT_EQ(Control<QTreeWidget>(w, "TreeView1")->topLevelItemCount(), 2);
}

TEST_F(Program, DeletingRebuildsTheTableAndTheTree) {
    auto program = Start();
    TFMain& w = program->Main();
    // Three registers named A, B and C.
    for (const char* name : {"A", "B", "C"})
        w.Session().List().Append(TestRegister(name, 1, 0, ValueType::Word));
    Part<TRegistersPage>(w).ApplyRegisterList();

    // A child line of the second register selects it.
    Control<QTreeWidget>(w, "TreeView1")
        ->setCurrentItem(Control<QTreeWidget>(w, "TreeView1")->topLevelItem(1)->child(4));
    // The selected child line belongs to the second register, so B is deleted.
    QTest::mouseClick(Control<QPushButton>(w, "Btn_RegDelete"), Qt::LeftButton);
    ASSERT_EQ(w.Session().Table().Count, 2);
    // C moves up into the second place.
    EXPECT_EQ(w.Session().Table().Registers[1].Name.substr(0, 1), "C");
    EXPECT_EQ(Control<QTreeWidget>(w, "TreeView1")->topLevelItemCount(), 2);

    // The first register, A, is now selected.
    Control<QTreeWidget>(w, "TreeView1")
        ->setCurrentItem(Control<QTreeWidget>(w, "TreeView1")->topLevelItem(0));
    // The popup menu action deletes the selected register, as the button does.
    Control<QAction>(w, "Usu1")->trigger(); // the popup menu's "Usuń"
    ASSERT_EQ(w.Session().Table().Count, 1);
    // Only C is left.
    EXPECT_EQ(w.Session().Table().Registers[0].Name.substr(0, 1), "C");

    // Answers the confirmation by clicking its OK button.
    ModalAnswer ok([](QWidget* modal) {
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
    });
    // Deleting the whole list asks first.
    QTest::mouseClick(Control<QPushButton>(w, "Btn_DeleteList"), Qt::LeftButton);
    // The confirmation appeared.
    ASSERT_TRUE(ok.Answered());
    // The table, the list and the tree are all emptied.
    EXPECT_EQ(w.Session().Table().Count, 0);
    EXPECT_TRUE(w.Session().List().IsEmpty());
    EXPECT_EQ(Control<QTreeWidget>(w, "TreeView1")->topLevelItemCount(), 0);
}

} // namespace
