// SPDX-License-Identifier: GPL-3.0-or-later
// What `telmaro --demo` runs on: the runtime folder, where the simulator and
// the demo files are found, and the scratch folder's configuration and
// default project made from the demo files.
#include "app/demo_configuration.h"

#include "app/list_file.h"
#include "demo_config.h"
#include "support/qt_printers.h"
#include "visualisation/default_project_path.h"
#include "visualisation/project_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Parent folders are made first. The result is true only when the whole buffer was written.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty bytes.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr char PictureBytes[] = "\x89PNG\r\n\x1a\n the plant";
// The length is sizeof minus 1, so the terminating NUL is left out; giving it explicitly keeps
// every byte of the array.
const QByteArray Picture(PictureBytes, sizeof PictureBytes - 1);

// The demo files as the build writes them: the real demo list, and a project
// on a picture beside it.
void WriteDemoData(const QString& folder) {
    // The list comes from WriteDemoList. The project has one value display on register Poziom,
    // with its background named relative to the project, and the picture lies beside it.
    QString message;
    ASSERT_TRUE(WriteDemoList(QDir(folder).filePath("demo.ini"), message)) << message.toStdString();
    ASSERT_TRUE(WriteBytes(QDir(folder).filePath("demo.tvp"),
                           "[dispVAL0]\nposLeft=40\nposTop=50\nregisterName=Poziom\n"
                           "[Components]\nDispVAL_Count=1\n"
                           "[Window]\nWidth=800\nHeight=600\nImageBackground=demo.png\n"));
    ASSERT_TRUE(WriteBytes(QDir(folder).filePath("demo.png"), Picture));
}

struct RuntimeCase {
    const char* name;
    QString runtime; // "<tmp>" stands for an existing folder
    bool usesRuntime;
};

class RuntimeFolder : public ::testing::TestWithParam<RuntimeCase> {};

// Traced by the rows, the runtime folder is used only when absolute and existing, giving
// <runtime>/telmaro. Otherwise the result is <temp>/telmaro-<user>, e.g. /var/tmp/telmaro-jan when
// it is unset, relative or gone.
TEST_P(RuntimeFolder, IsTheUsersRuntimeFolderOrAFolderOfHisInTemp) {
    QTemporaryDir existing;
    QString runtime = GetParam().runtime;
    runtime.replace("<tmp>", existing.path());
    const QString folder = DemoRuntimeFolder({runtime, "/var/tmp", "jan"});
    EXPECT_EQ(folder, GetParam().usesRuntime ? existing.path() + "/telmaro"
                                             : QString("/var/tmp/telmaro-jan"));
}

INSTANTIATE_TEST_SUITE_P(Cases, RuntimeFolder,
                         ::testing::Values(RuntimeCase{"Set", "<tmp>", true},
                                           RuntimeCase{"Unset", "", false},
                                           RuntimeCase{"Relative", "run/user/1000", false},
                                           RuntimeCase{"Missing", "<tmp>/gone", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The simulator's path is the given program folder plus telmaro-bussim.
TEST(DemoFiles, TheSimulatorLiesBesideTheProgram) {
    EXPECT_EQ(BusSimulatorPath("/usr/bin"), "/usr/bin/telmaro-bussim");
    EXPECT_EQ(BusSimulatorPath("/home/jan/telmaro/build/src"),
              "/home/jan/telmaro/build/src/telmaro-bussim");
}

// An installed copy (share/telmaro/demo beside bin) and the build folder
// (demo/ beside the program); a folder with only one of the two files is none.
TEST(DemoFiles, AreFoundInstalledFirstThenBesideTheProgram) {
    // The first candidate is share/telmaro/demo under bin's parent; the second is demo under bin.
    // Find returns "" until one of them holds both demo.ini and demo.tvp. When both are complete,
    // the installed one wins.
    QTemporaryDir root;
    const QDir r(root.path());
    const QString bin = r.filePath("usr/bin");
    ASSERT_TRUE(r.mkpath("usr/bin"));
    EXPECT_EQ(DemoDataFolderCandidates(bin),
              QStringList({r.filePath("usr/share/telmaro/demo"), r.filePath("usr/bin/demo")}));
    EXPECT_EQ(FindDemoDataFolder(bin), "");

    ASSERT_TRUE(WriteBytes(r.filePath("usr/bin/demo/demo.ini"), "[Options]\n"));
    EXPECT_EQ(FindDemoDataFolder(bin), "") << "demo.tvp is missing";
    ASSERT_TRUE(WriteBytes(r.filePath("usr/bin/demo/demo.tvp"), "[Window]\n"));
    EXPECT_EQ(FindDemoDataFolder(bin), r.filePath("usr/bin/demo"));

    ASSERT_TRUE(WriteBytes(r.filePath("usr/share/telmaro/demo/demo.ini"), "[Options]\n"));
    ASSERT_TRUE(WriteBytes(r.filePath("usr/share/telmaro/demo/demo.tvp"), "[Window]\n"));
    EXPECT_EQ(FindDemoDataFolder(bin), r.filePath("usr/share/telmaro/demo"));
}

TEST(DemoFolder, HoldsTheDemoListConnectedToTheSimulatorInTheUsersLanguage) {
    QTemporaryDir data;
    QTemporaryDir scratch;
    WriteDemoData(data.path());
    const QString link = scratch.filePath("bus");
    // The last argument is the language written into the demo configuration; here 1, checked
    // below.
    const FileResult written = WriteDemoFolder(scratch.path(), data.path(), link, 1);
    ASSERT_TRUE(written.Ok) << written.Message().toStdString();

    const QString config = DemoConfigPath(scratch.path());
    EXPECT_EQ(config, scratch.filePath("config.ini"));
    ProgramSettings read;
    // The list and the settings are read from the same config.ini into one object.
    ASSERT_TRUE(ReadListFromFile(config, read, true).Ok());
    ASSERT_TRUE(ReadProgramSettings(config, read).Ok);
    EXPECT_EQ(read.List, DemoSettings(link).List);
    EXPECT_TRUE(read.AutoConnect);
    EXPECT_EQ(read.StoredConverterName, link);
    EXPECT_EQ(read.Baudrate, 4) << "115200, the simulator's wire";
    EXPECT_TRUE(read.AutoStartVisualisation);
    EXPECT_TRUE(read.MergeReads);
    EXPECT_TRUE(read.ReconnectOnReturn) << "the simulator's link may come back";
    EXPECT_EQ(read.Language, 1);
    // A recording started in the demo stays in its folder.
    EXPECT_EQ(read.SaveFileName, scratch.filePath("data.csv"));

    // The demo project is the default project beside that configuration,
    // with its picture.
    const QString project = DefaultProjectPathBeside(config);
    VisualisationProject loaded;
    ASSERT_TRUE(QFileInfo::exists(project));
    ASSERT_TRUE(LoadProjectFile(project, loaded).Ok);
    ASSERT_EQ(loaded.Widgets.size(), 1u);
    EXPECT_EQ(std::get<ProjectValue>(loaded.Widgets[0]).RegisterName, "Poziom");
    EXPECT_EQ(ReadBytes(BackgroundPathFor(project, loaded.ImageBackground)), Picture);
}

// The tools' demo configuration (`make run`) and the demo's agree on the bus.
TEST(DemoFolder, UsesTheBusSettingsOfTheDemoConfiguration) {
    // Both ways of setting the demo bus must agree on the five bus fields. The simulator is
    // started on the link with slaves 1 to 3 at 115200.
    ProgramSettings demo;
    UseDemoBus(demo, "/run/user/1000/telmaro/demo-7/bus");
    const ProgramSettings tools = DemoSettings("/run/user/1000/telmaro/demo-7/bus");
    EXPECT_EQ(demo.AutoConnect, tools.AutoConnect);
    EXPECT_EQ(demo.StoredConverterName, tools.StoredConverterName);
    EXPECT_EQ(demo.Baudrate, tools.Baudrate);
    EXPECT_EQ(demo.MaxReadFreq, tools.MaxReadFreq);
    EXPECT_EQ(demo.MergeReads, tools.MergeReads);
    EXPECT_EQ(BusSimulatorArguments("/x/bus"),
              QStringList({"--link", "/x/bus", "--slaves", "1-3", "--baud", "115200"}));
}

// An empty string means no change; the test checks the first character to decide.
struct BrokenDataCase {
    const char* name;
    const char* remove;  // a demo file taken away
    const char* replace; // or one whose content is spoiled
    const char* inPath;  // the file the failure names
};

class BrokenDemoData : public ::testing::TestWithParam<BrokenDataCase> {};

// The failure's Path must end with the named file, and its message must not be empty.
TEST_P(BrokenDemoData, FailsNamingTheFile) {
    const BrokenDataCase& k = GetParam();
    QTemporaryDir data;
    QTemporaryDir scratch;
    WriteDemoData(data.path());
    if (*k.remove) {
        ASSERT_TRUE(QFile::remove(data.filePath(k.remove)));
    }
    if (*k.replace) {
        ASSERT_TRUE(WriteBytes(data.filePath(k.replace), "any text at all\n"));
    }
    const FileResult written = WriteDemoFolder(scratch.path(), data.path(), "/dev/null", 0);
    EXPECT_FALSE(written.Ok);
    EXPECT_TRUE(written.Path.endsWith(k.inPath)) << written.Path.toStdString();
    EXPECT_FALSE(written.Message().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenDemoData,
                         ::testing::Values(BrokenDataCase{"NoList", "demo.ini", "", "demo.ini"},
                                           BrokenDataCase{"NotAList", "", "demo.ini", "demo.ini"},
                                           BrokenDataCase{"NoPicture", "demo.png", "", "demo.png"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The scratch path is an existing file, so no folder can be made there. The Write flag marks a
// failure to write rather than to read the demo data.
TEST(DemoFolder, AFolderThatCannotBeWrittenFailsTheWrite) {
    QTemporaryDir data;
    QTemporaryDir scratch;
    WriteDemoData(data.path());
    const QString blocked = scratch.filePath("file");
    ASSERT_TRUE(WriteBytes(blocked, "a file, not a folder"));
    const FileResult written = WriteDemoFolder(blocked, data.path(), "/dev/null", 0);
    EXPECT_FALSE(written.Ok);
    EXPECT_TRUE(written.Write);
}

// With no file the language is 0. Otherwise it is Language under [Options], and the file is left
// byte for byte as written.
TEST(UserLanguage, IsReadFromTheUsersConfigurationAndPolishWithoutOne) {
    QTemporaryDir home;
    const QString config = home.filePath("config.ini");
    EXPECT_EQ(UserLanguage(config), 0);
    ASSERT_TRUE(WriteBytes(config, "[Options]\nLanguage=1\n"));
    EXPECT_EQ(UserLanguage(config), 1);
    ASSERT_TRUE(WriteBytes(config, "[Options]\nLanguage=0\n"));
    EXPECT_EQ(UserLanguage(config), 0);
    EXPECT_EQ(ReadBytes(config), "[Options]\nLanguage=0\n") << "only read";
}

} // namespace
