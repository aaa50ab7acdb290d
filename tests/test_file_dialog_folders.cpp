// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialogs start in the folder last used for their kind of file: the
// folder of each pick is kept per kind, across runs, beside config.ini. Each
// shows its own title, filters and default extension, and the real dialog is
// made of what its seam is given.
#include "app/ui/chart_page.h"
#include "app/ui/main_window.h"
#include "app/ui/recording_page.h"
#include "app/ui/registers_page.h"
#include "app/ui/settings_page.h"
#include "app/ui/telmaro_program.h"
#include "files/recent_folders.h"
#include "recording/ui/chart_widget.h"
#include "support/fake_serial_driver.h"
#include "support/fake_time_source.h"
#include "support/main_window_controls.h"
#include "support/message_box_recorder.h"
#include "support/modal_answer.h"
#include "support/qt_printers.h"
#include "visualisation/ui/visualisation_window.h"
#include "widgets/file_dialog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The project commands work while editing is unlocked.
QAction* Unlocked(TFVisualisation& window, QAction* action) {
    // The button toggles the lock, so it is clicked only while the window is locked. Clicking an
    // already unlocked window would lock it again.
    if (!window.EditUnlocked) window.SpeedBtn_BlockEdit->click();
    return action;
}

// What a dialog shows: the seam that stands for it is given all of it.
struct Shown {
    const char* objectName;
    bool save;
    const char* title;
    const char* filter;
    const char* suffix;
    bool askBeforeOverwrite;
    const char* proposed; // nullptr: the recording file's field
    // Whether the dialog shows a size grip, which IsMadeOfTheRequest compares with
    // isSizeGripEnabled.
    bool sizable;
};

struct DialogCase {
    const char* name;
    FileKind kind;
    // Returns a reference to the page's chooser member, so the test can replace the real dialog by
    // assigning a lambda to it.
    FileChooser& (*seam)(TelmaroProgram&);
    void (*open)(TelmaroProgram&); // what the user clicks
    // Only the file name is given here; the tests join it to the folder under test.
    const char* file;              // what the user picks
    Shown shown;
};

// One instance per dialog kind, listed in INSTANTIATE_TEST_SUITE_P below.
class DialogFolders : public ::testing::TestWithParam<DialogCase> {
protected:
    QTemporaryDir dir;
    FakeTimeSource clock;
    MessageBoxRecorder boxes; // a picked file that does not load says so; not the point here

    // Each call builds a new program on the same config.ini, so a second call stands for the next
    // run of the program.
    std::unique_ptr<TelmaroProgram> Start() {
        return std::make_unique<TelmaroProgram>(dir.filePath("config.ini"),
                                                std::make_unique<FakeSerialDriver>(clock));
    }
    // Creates the subfolder, then returns its absolute path, the form in which start folders are
    // compared.
    QString Folder(const char* name) {
        EXPECT_TRUE(QDir(dir.path()).mkpath(name));
        return QDir(dir.filePath(name)).absolutePath();
    }
    // Opens the case's dialog once: the seam notes the folder it was started
    // in and picks `pick` (empty: the user cancels).
    QString OpenDialog(TelmaroProgram& program, const QString& pick) {
        // The sentinel differs from "", so a click that never reaches the seam fails visibly and
        // is not mistaken for an empty start folder.
        QString startedIn = "<not opened>";
        // The seam runs inside the call to open below, while startedIn and pick are still alive.
        GetParam().seam(program) = [&](const FileDialogRequest& request) {
            startedIn = request.StartFolder;
            return pick;
        };
        GetParam().open(program);
        return startedIn;
    }
};

TEST_P(DialogFolders, ShowsItsTitleFiltersAndDefaultExtension) {
    const Shown& expected = GetParam().shown;
    auto program = Start();
    // The recording dialog proposes the text of this field, which is where the expected proposed
    // file comes from when proposed is nullptr.
    Control<QLineEdit>(program->Main(), "Edit_AcquisitionSaveFilePath")
        ->setText(dir.filePath("pomiary.csv"));
    std::optional<FileDialogRequest> shown;
    GetParam().seam(*program) = [&](const FileDialogRequest& request) {
        shown = request;
        return QString(); // cancelled
    };
    GetParam().open(*program);
    // The click must have reached the seam, otherwise there is nothing to check.
    ASSERT_TRUE(shown);
    EXPECT_STREQ(shown->Name, expected.objectName);
    EXPECT_EQ(shown->Save, expected.save);
    EXPECT_EQ(shown->Title, QString::fromUtf8(expected.title));
    EXPECT_EQ(shown->Filter, QString::fromUtf8(expected.filter));
    EXPECT_EQ(shown->DefaultSuffix, QString::fromUtf8(expected.suffix));
    // The overwrite question only means something for save dialogs.
    if (expected.save) {
        EXPECT_EQ(shown->AskBeforeOverwrite, expected.askBeforeOverwrite);
    }
    EXPECT_EQ(shown->ProposedFile, expected.proposed ? QString::fromUtf8(expected.proposed)
                                                     : dir.filePath("pomiary.csv"));
    EXPECT_EQ(shown->Sizable, expected.sizable);
}

TEST_P(DialogFolders, StartsInTheFolderLastUsedForItsKind) {
    const DialogCase& c = GetParam();
    const QString first = Folder("first"), second = Folder("second");
    {
        auto program = Start();
        // The first pick happens before anything is remembered, so the dialog starts in "" and
        // then remembers first.
        EXPECT_EQ(OpenDialog(*program, first + "/" + c.file), "") << "nothing used yet";
        EXPECT_EQ(OpenDialog(*program, QString()), first);
        // The cancel before this one left first in place. This pick then moves the remembered
        // folder to second.
        EXPECT_EQ(OpenDialog(*program, second + "/" + c.file), first) << "a cancel keeps it";
        EXPECT_EQ(OpenDialog(*program, QString()), second);
        // Per kind: the other kinds are not moved by this one.
        for (FileKind other : {FileKind::RegisterList, FileKind::Recording, FileKind::ChartPicture,
                               FileKind::Project, FileKind::Picture}) {
            // List open and list save share a kind, and so do chart picture and PDF printing; only
            // other kinds must stay unset.
            if (other != c.kind) {
                EXPECT_EQ(program->Folders().Folder(other), "");
            }
        }
    }
    // The next run starts where this one ended.
    auto next = Start();
    // The folder remembered by the first program is read back by a new one from the file beside
    // config.ini.
    EXPECT_EQ(OpenDialog(*next, QString()), second);
    // A folder that is gone is not offered.
    ASSERT_TRUE(QDir(second).removeRecursively());
    // Once the remembered folder is deleted, the dialog starts in "" instead.
    EXPECT_EQ(OpenDialog(*next, QString()), "");
}

// The last argument names each instance after its case, so a failure names the dialog.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DialogFolders,
    ::testing::Values(
        DialogCase{
            "ListOpen",
            FileKind::RegisterList,
            [](TelmaroProgram& p) -> FileChooser& {
                // Part returns the main window's registers page, which owns the choosers for list
                // files.
                return Part<TRegistersPage>(p.Main()).ChooseListFileToOpen;
            },
            [](TelmaroProgram& p) { Control<QPushButton>(p.Main(), "Btn_LoadList")->click(); },
            "lista.ini",
            {"OpenDialog1", false, "", "Modbus scada (*ini)", "ini", false, "", false}},
        DialogCase{
            "ListSave",
            FileKind::RegisterList,
            [](TelmaroProgram& p) -> FileChooser& {
                return Part<TRegistersPage>(p.Main()).ChooseListFileToSave;
            },
            [](TelmaroProgram& p) { Control<QPushButton>(p.Main(), "Btn_SaveList")->click(); },
            "lista.ini",
            {"SaveDialog1", true, "", "Modbus scada (*ini)", "ini", false, "", false}},
        DialogCase{
            "Recording",
            FileKind::Recording,
            [](TelmaroProgram& p) -> FileChooser& {
                return Part<TSettingsPage>(p.Main()).ChooseRecordingFile;
            },
            [](TelmaroProgram& p) {
                Control<QPushButton>(p.Main(), "Button_AcqustionSaveFilePath")->click();
            },
            "dane.csv",
            {"SaveDialog_AcquistionData", true, "", "CSV (*.csv)", "csv", false, nullptr, false}},
        DialogCase{"ChartPicture",
                   FileKind::ChartPicture,
                   [](TelmaroProgram& p) -> FileChooser& {
                       return Part<TChartPage>(p.Main()).ChooseImageFile;
                   },
                   [](TelmaroProgram& p) {
                       Control<QPushButton>(p.Main(), "Btn_SaveImageFromChart")->click();
                   },
                   "wykres.bmp",
                   {"SaveDialog2", true, "", "Bitmap (*.bmp)", "bmp", true, "", false}},
        DialogCase{
            "ProjectOpen",
            FileKind::Project,
            [](TelmaroProgram& p) -> FileChooser& { return p.Visualisation().ChooseProjectToOpen; },
            [](TelmaroProgram& p) {
                Unlocked(p.Visualisation(), p.Visualisation().Action_OpenProject)->trigger();
            },
            "hala.tvp",
            {"OpenDialogProject", false, "Plik projektu wizualizacji TELMARO",
             "Telmaro Visualisation Project (*tvp)", "tvp", true, "", true}},
        DialogCase{
            "ProjectSave",
            FileKind::Project,
            [](TelmaroProgram& p) -> FileChooser& { return p.Visualisation().ChooseProjectToSave; },
            [](TelmaroProgram& p) {
                Unlocked(p.Visualisation(), p.Visualisation().Action1_SaveProjectAs)->trigger();
            },
            "hala.tvp",
            {"SaveDialogProject", true, "", "Telmaro Visualisation Project (*tvp)", "tvp", false,
             "Project", false}},
        DialogCase{
            "Picture",
            FileKind::Picture,
            [](TelmaroProgram& p) -> FileChooser& { return p.Visualisation().ChoosePicture; },
            [](TelmaroProgram& p) {
                Unlocked(p.Visualisation(), p.Visualisation().Action_AddBackground)->trigger();
            },
            "tlo.bmp",
            {"OpenPictureDialog1", false, "",
             "Image (*.gif *.jpg *.jpeg *.bmp *.png);;Wszystkie pliki (*)", "", true, "", false}},
        // Printing without a printer: the chart goes into a PDF file.
        DialogCase{
            "PrintToPdf",
            FileKind::ChartPicture,
            [](TelmaroProgram& p) -> FileChooser& {
                TChartPage& page = Part<TChartPage>(p.Main());
                // Replacing the printer check makes printing fall back to saving a PDF file
                // through this chooser.
                page.PrinterInstalled = [] { return false; };
                return page.ChoosePdfFile;
            },
            [](TelmaroProgram& p) { Control<QPushButton>(p.Main(), "Btn_PrintChart")->click(); },
            "wykres.pdf",
            {"SavePdfDialog", true, "Nie ma zainstalowanej drukarki – zapisz wykres do pliku PDF",
             "PDF (*.pdf)", "pdf", true, "", false}}),
    [](const auto& info) { return std::string(info.param.name); });

// Opening and saving lists share one folder; projects likewise.
TEST(RecentFolders, OpenAndSaveOfOneKindShareTheirFolder) {
    QTemporaryDir dir;
    RecentFolders folders(dir.filePath(RecentFoldersFileName));
    QString startedIn;
    // Always picks a file in listy, so the list kind remembers that folder.
    const FileChooser save = [&](const FileDialogRequest&) { return dir.filePath("listy/a.ini"); };
    const FileChooser open = [&](const FileDialogRequest& request) {
        startedIn = request.StartFolder;
        return QString();
    };
    ASSERT_TRUE(QDir(dir.path()).mkpath("listy"));
    EXPECT_EQ(ChooseFile(&folders, FileKind::RegisterList, {}, save), dir.filePath("listy/a.ini"));
    ChooseFile(&folders, FileKind::RegisterList, {}, open);
    // The open started where the save ended, because both use the RegisterList kind.
    EXPECT_EQ(startedIn, QDir(dir.filePath("listy")).absolutePath());
    // No memory kept, no seam set: nothing breaks.
    EXPECT_EQ(ChooseFile(nullptr, FileKind::RegisterList, {}, save), dir.filePath("listy/a.ini"));
    // An empty chooser gives "" instead of a crash.
    EXPECT_EQ(ChooseFile(&folders, FileKind::RegisterList, {}, FileChooser()), "");
}

// The real dialog shows what the seams are given.
TEST(FileDialog, IsMadeOfTheRequest) {
    QTemporaryDir dir;
    struct Case {
        FileDialogRequest request;
        QFileDialog::AcceptMode accept;
        QFileDialog::FileMode mode;
    };
    // A save request with a start folder and a proposed name.
    FileDialogRequest save;
    save.Name = "SaveDialogProject";
    save.Save = true;
    save.Filter = "Telmaro Visualisation Project (*tvp)";
    save.DefaultSuffix = "tvp";
    save.ProposedFile = "Project";
    save.AskBeforeOverwrite = false;
    save.StartFolder = dir.path();
    // An open request with no start folder, so the folder is not checked for it.
    FileDialogRequest open;
    open.Name = "OpenPictureDialog1";
    open.Title = "Plik projektu wizualizacji TELMARO";
    open.Filter = "Image (*.gif *.bmp);;Wszystkie pliki (*)";
    open.Sizable = true;
    for (const Case& c : {Case{save, QFileDialog::AcceptSave, QFileDialog::AnyFile},
                          Case{open, QFileDialog::AcceptOpen, QFileDialog::ExistingFile}}) {
        bool seen = false;
        // Inspects the modal dialog while it is shown, then rejects it.
        ModalAnswer look([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            seen = true;
            EXPECT_EQ(dialog->objectName(), c.request.Name);
            if (!c.request.Title.isEmpty()) {
                EXPECT_EQ(dialog->windowTitle(), c.request.Title);
            }
            // Several filters in one string are split on ";;", as in the Picture case.
            EXPECT_EQ(dialog->nameFilters(), c.request.Filter.split(";;"));
            EXPECT_EQ(dialog->defaultSuffix(), c.request.DefaultSuffix);
            EXPECT_EQ(dialog->acceptMode(), c.accept);
            EXPECT_EQ(dialog->fileMode(), c.mode);
            // DontConfirmOverwrite is the opposite of AskBeforeOverwrite.
            EXPECT_EQ(dialog->testOption(QFileDialog::DontConfirmOverwrite),
                      !c.request.AskBeforeOverwrite);
            EXPECT_EQ(dialog->isSizeGripEnabled(), c.request.Sizable);
            if (c.request.Save) {
                EXPECT_EQ(QDir(dialog->directory()).absolutePath(),
                          QDir(dir.path()).absolutePath());
                // Only the start of the name is checked, since the dialog may add the default
                // suffix to the offered "Project".
                EXPECT_TRUE(
                    QFileInfo(dialog->selectedFiles().value(0)).fileName().startsWith("Project"))
                    << "the name offered";
            }
            dialog->reject();
        });
        // A rejected dialog gives "".
        EXPECT_EQ(RunFileDialog(nullptr, c.request), "") << "cancelled";
        // seen proves that RunFileDialog opened a modal QFileDialog and did not return without
        // one.
        EXPECT_TRUE(seen) << c.request.Name;
    }
}

// The folders live in their own file: config.ini is not written by a pick.
TEST(RecentFolders, KeptBesideConfigIniNotInIt) {
    QTemporaryDir dir;
    const QString config = dir.filePath("config.ini");
    // The folder file is named folders.ini and sits in config.ini's folder.
    EXPECT_EQ(RecentFoldersPathBeside(config), dir.filePath("folders.ini"));
    RecentFolders folders(RecentFoldersPathBeside(config));
    // Given a file path, Remember stores the folder that holds the file, not the file itself.
    folders.Remember(FileKind::Picture, dir.filePath("tlo.bmp"));
    // Remembering a folder never creates config.ini.
    EXPECT_FALSE(QFile::exists(config));
    QFile kept(dir.filePath("folders.ini"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(kept.readAll());
    EXPECT_TRUE(text.contains("[Folders]"));
    // The folder is written as an absolute path under a [Folders] key named after the kind.
    EXPECT_TRUE(text.contains("PictureFolder=" + QDir(dir.path()).absolutePath()))
        << text.toStdString();
}

} // namespace
