// The file dialogs start in the folder last used for their kind of file: the
// folder of each pick is kept per kind, across runs, beside config.ini.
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
#include "support/qt_printers.h"
#include "visualisation/ui/visualisation_window.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The project commands work while editing is unlocked.
QAction* Unlocked(TFVisualisation& window, QAction* action) {
    if (!window.EditUnlocked) window.SpeedBtn_BlockEdit->click();
    return action;
}

struct DialogCase {
    const char* name;
    FileKind kind;
    FileChooser& (*seam)(TelmaroProgram&);
    void (*open)(TelmaroProgram&); // what the user clicks
    const char* file;              // what the user picks
};

class DialogFolders : public ::testing::TestWithParam<DialogCase> {
protected:
    QTemporaryDir dir;
    FakeTimeSource clock;
    MessageBoxRecorder boxes; // a picked file that does not load says so; not the point here

    std::unique_ptr<TelmaroProgram> Start() {
        return std::make_unique<TelmaroProgram>(dir.filePath("config.ini"),
                                                std::make_unique<FakeSerialDriver>(clock));
    }
    QString Folder(const char* name) {
        EXPECT_TRUE(QDir(dir.path()).mkpath(name));
        return QDir(dir.filePath(name)).absolutePath();
    }
    // Opens the case's dialog once: the seam notes the folder it was started
    // in and picks `pick` (empty: the user cancels).
    QString OpenDialog(TelmaroProgram& program, const QString& pick) {
        QString startedIn = "<not opened>";
        GetParam().seam(program) = [&](const QString& folder) {
            startedIn = folder;
            return pick;
        };
        GetParam().open(program);
        return startedIn;
    }
};

TEST_P(DialogFolders, StartsInTheFolderLastUsedForItsKind) {
    const DialogCase& c = GetParam();
    const QString first = Folder("first"), second = Folder("second");
    {
        auto program = Start();
        EXPECT_EQ(OpenDialog(*program, first + "/" + c.file), "") << "nothing used yet";
        EXPECT_EQ(OpenDialog(*program, QString()), first);
        EXPECT_EQ(OpenDialog(*program, second + "/" + c.file), first) << "a cancel keeps it";
        EXPECT_EQ(OpenDialog(*program, QString()), second);
        // Per kind: the other kinds are not moved by this one.
        for (FileKind other : {FileKind::RegisterList, FileKind::Recording, FileKind::ChartPicture,
                               FileKind::Project, FileKind::Picture}) {
            if (other != c.kind) {
                EXPECT_EQ(program->Folders().Folder(other), "");
            }
        }
    }
    // The next run starts where this one ended.
    auto next = Start();
    EXPECT_EQ(OpenDialog(*next, QString()), second);
    // A folder that is gone is not offered.
    ASSERT_TRUE(QDir(second).removeRecursively());
    EXPECT_EQ(OpenDialog(*next, QString()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DialogFolders,
    ::testing::Values(
        DialogCase{
            "ListOpen", FileKind::RegisterList,
            [](TelmaroProgram& p) -> FileChooser& {
                return Part<TRegistersPage>(p.Main()).ChooseListFileToOpen;
            },
            [](TelmaroProgram& p) { Control<QPushButton>(p.Main(), "Btn_LoadList")->click(); },
            "lista.ini"},
        DialogCase{
            "ListSave", FileKind::RegisterList,
            [](TelmaroProgram& p) -> FileChooser& {
                return Part<TRegistersPage>(p.Main()).ChooseListFileToSave;
            },
            [](TelmaroProgram& p) { Control<QPushButton>(p.Main(), "Btn_SaveList")->click(); },
            "lista.ini"},
        DialogCase{"Recording", FileKind::Recording,
                   [](TelmaroProgram& p) -> FileChooser& {
                       return Part<TSettingsPage>(p.Main()).ChooseRecordingFile;
                   },
                   [](TelmaroProgram& p) {
                       Control<QPushButton>(p.Main(), "Button_AcqustionSaveFilePath")->click();
                   },
                   "dane.csv"},
        DialogCase{"ChartPicture", FileKind::ChartPicture,
                   [](TelmaroProgram& p) -> FileChooser& {
                       return Part<TChartPage>(p.Main()).ChooseImageFile;
                   },
                   [](TelmaroProgram& p) {
                       Control<QPushButton>(p.Main(), "Btn_SaveImageFromChart")->click();
                   },
                   "wykres.bmp"},
        DialogCase{
            "ProjectOpen", FileKind::Project,
            [](TelmaroProgram& p) -> FileChooser& { return p.Visualisation().ChooseProjectToOpen; },
            [](TelmaroProgram& p) {
                Unlocked(p.Visualisation(), p.Visualisation().Action_OpenProject)->trigger();
            },
            "hala.tvp"},
        DialogCase{
            "ProjectSave", FileKind::Project,
            [](TelmaroProgram& p) -> FileChooser& { return p.Visualisation().ChooseProjectToSave; },
            [](TelmaroProgram& p) {
                Unlocked(p.Visualisation(), p.Visualisation().Action1_SaveProjectAs)->trigger();
            },
            "hala.tvp"},
        DialogCase{
            "Picture", FileKind::Picture,
            [](TelmaroProgram& p) -> FileChooser& { return p.Visualisation().ChoosePicture; },
            [](TelmaroProgram& p) {
                Unlocked(p.Visualisation(), p.Visualisation().Action_AddBackground)->trigger();
            },
            "tlo.bmp"}),
    [](const auto& info) { return std::string(info.param.name); });

// Opening and saving lists share one folder; projects likewise.
TEST(RecentFolders, OpenAndSaveOfOneKindShareTheirFolder) {
    QTemporaryDir dir;
    RecentFolders folders(dir.filePath(RecentFoldersFileName));
    QString startedIn;
    const FileChooser save = [&](const QString&) { return dir.filePath("listy/a.ini"); };
    const FileChooser open = [&](const QString& folder) {
        startedIn = folder;
        return QString();
    };
    ASSERT_TRUE(QDir(dir.path()).mkpath("listy"));
    EXPECT_EQ(ChooseFile(&folders, FileKind::RegisterList, save), dir.filePath("listy/a.ini"));
    ChooseFile(&folders, FileKind::RegisterList, open);
    EXPECT_EQ(startedIn, QDir(dir.filePath("listy")).absolutePath());
    // No memory kept, no seam set: nothing breaks.
    EXPECT_EQ(ChooseFile(nullptr, FileKind::RegisterList, save), dir.filePath("listy/a.ini"));
    EXPECT_EQ(ChooseFile(&folders, FileKind::RegisterList, FileChooser()), "");
}

// The folders live in their own file: config.ini is not written by a pick.
TEST(RecentFolders, KeptBesideConfigIniNotInIt) {
    QTemporaryDir dir;
    const QString config = dir.filePath("config.ini");
    EXPECT_EQ(RecentFoldersPathBeside(config), dir.filePath("folders.ini"));
    RecentFolders folders(RecentFoldersPathBeside(config));
    folders.Remember(FileKind::Picture, dir.filePath("tlo.bmp"));
    EXPECT_FALSE(QFile::exists(config));
    QFile kept(dir.filePath("folders.ini"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(kept.readAll());
    EXPECT_TRUE(text.contains("[Folders]"));
    EXPECT_TRUE(text.contains("PictureFolder=" + QDir(dir.path()).absolutePath()))
        << text.toStdString();
}

} // namespace
