// SPDX-License-Identifier: GPL-3.0-or-later
// `telmaro --demo`'s session: the bus simulator as a child process on a link
// in a private scratch folder with the demo's configuration, the registers of
// that configuration read over the link, and nothing left once it stops; a
// start that fails says why in both languages and leaves nothing either.
#include "app/demo_session.h"

#include "app/demo_configuration.h"
#include "app/list_file.h"
#include "demo_config.h"
#include "support/bus_simulator_process.h"
#include "support/live_bus.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool ProcessRuns(qint64 pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

int Mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// A program folder as the build lays it out: the simulator beside the
// program and the demo files in demo/.
class DemoSessionTest : public ::testing::Test {
public: // the failure cases below spoil the layout
    QTemporaryDir root;
    QString programDir = root.filePath("bin");
    QString runtime = root.filePath("run/telmaro");
    QString userConfig = root.filePath("home/config.ini");

    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(programDir));
        ASSERT_TRUE(QFile::link(QString::fromStdString(BusSimulatorProcess::ExecutablePath()),
                                QDir(programDir).filePath("telmaro-bussim")));
        const QDir demo(QDir(programDir).filePath("demo"));
        QString message;
        ASSERT_TRUE(QDir().mkpath(demo.path()));
        ASSERT_TRUE(WriteDemoList(demo.filePath("demo.ini"), message)) << message.toStdString();
        ASSERT_TRUE(WriteBytes(demo.filePath("demo.tvp"),
                               "[Window]\nWidth=800\nHeight=600\nImageBackground=demo.png\n"));
        ASSERT_TRUE(WriteBytes(demo.filePath("demo.png"), "picture"));
    }

protected:
    QStringList DemoFolders() const { return QDir(runtime).entryList({"demo-*"}, QDir::Dirs); }
};

TEST_F(DemoSessionTest, RunsTheSimulatorForTheDemoListAndLeavesNothingWhenStopped) {
    DemoSession demo;
    ASSERT_TRUE(demo.Start(programDir, runtime, userConfig))
        << demo.FailureText(Language::English).toStdString();
    EXPECT_TRUE(demo.FailureText(Language::English).isEmpty());
    EXPECT_EQ(demo.Folder(), QDir(runtime).filePath(QString("demo-%1").arg(getpid())));
    // Only the user may reach the simulator's device and the demo's files.
    EXPECT_EQ(Mode(runtime), 0700);
    EXPECT_EQ(Mode(demo.Folder()), 0700);
    EXPECT_EQ(demo.ConfigPath(), QDir(demo.Folder()).filePath("config.ini"));
    EXPECT_EQ(demo.LinkPath(), QDir(demo.Folder()).filePath("bus"));
    EXPECT_TRUE(QFileInfo(demo.LinkPath()).symLinkTarget().startsWith("/dev/pts/"));
    const qint64 simulator = demo.SimulatorPid();
    EXPECT_TRUE(ProcessRuns(simulator));
    EXPECT_EQ(demo.UserLanguage(), Language::Polish) << "no config.ini of the user's";

    // Every register of the demo's configuration is read over its link: the
    // simulator serves the slaves the list names at the speed it sets.
    ProgramSettings settings;
    LiveBus bus;
    ASSERT_TRUE(LoadListFile(demo.ConfigPath(), settings, bus.table).Ok());
    ASSERT_EQ(settings.StoredConverterName, demo.LinkPath());
    ASSERT_GT(bus.table.Count, 0);
    bus.Connect(settings.StoredConverterName.toStdString(), settings.Baudrate);
    const auto allRead = [&] {
        std::lock_guard guard(bus.table.Lock);
        for (int i = 0; i < bus.table.Count; ++i)
            if (bus.table.Registers[size_t(i)].ValueText.empty()) return false;
        return true;
    };
    EXPECT_TRUE(LiveBus::WaitUntil(allRead));
    for (int i = 0; i < bus.table.Count; ++i)
        EXPECT_EQ(bus.Slot(i).TimeoutCount, 0u) << bus.Slot(i).Name;
    bus.Disconnect();

    demo.Stop();
    EXPECT_FALSE(ProcessRuns(simulator));
    EXPECT_TRUE(DemoFolders().isEmpty());
    EXPECT_EQ(demo.SimulatorPid(), 0);
}

TEST_F(DemoSessionTest, SpeaksTheLanguageOfTheUsersConfiguration) {
    ASSERT_TRUE(WriteBytes(userConfig, "[Options]\nLanguage=1\n"));
    DemoSession demo;
    ASSERT_TRUE(demo.Start(programDir, runtime, userConfig));
    EXPECT_EQ(demo.UserLanguage(), Language::English);
    ProgramSettings settings;
    ASSERT_TRUE(ReadProgramSettings(demo.ConfigPath(), settings).Ok);
    EXPECT_EQ(settings.Language, 1);
}

TEST_F(DemoSessionTest, TheDestructorStopsTheSimulatorAndRemovesTheFolder) {
    qint64 simulator = 0;
    {
        DemoSession demo;
        ASSERT_TRUE(demo.Start(programDir, runtime, userConfig));
        simulator = demo.SimulatorPid();
    }
    EXPECT_FALSE(ProcessRuns(simulator));
    EXPECT_TRUE(DemoFolders().isEmpty());
}

struct FailureCase {
    const char* name;
    std::function<void(DemoSessionTest&)> spoil;
    const char* polish;  // part of the Polish text
    const char* english; // part of the English text
};

class DemoStartFailure : public DemoSessionTest,
                         public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DemoStartFailure, SaysWhyInBothLanguagesAndLeavesNothing) {
    GetParam().spoil(*this);
    DemoSession demo;
    EXPECT_FALSE(demo.Start(programDir, runtime, userConfig));
    const QString polish = demo.FailureText(Language::Polish);
    const QString english = demo.FailureText(Language::English);
    EXPECT_TRUE(polish.startsWith("Nie można uruchomić demo")) << polish.toStdString();
    EXPECT_TRUE(polish.contains(GetParam().polish)) << polish.toStdString();
    EXPECT_TRUE(english.startsWith("The demo cannot start")) << english.toStdString();
    EXPECT_TRUE(english.contains(GetParam().english)) << english.toStdString();
    EXPECT_TRUE(DemoFolders().isEmpty());
    EXPECT_EQ(demo.SimulatorPid(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DemoStartFailure,
    ::testing::Values(
        FailureCase{"NoSimulator",
                    [](DemoSessionTest& t) {
                        QFile::remove(QDir(t.programDir).filePath("telmaro-bussim"));
                    },
                    "nie znaleziono symulatora", "/bin/telmaro-bussim was not found"},
        FailureCase{
            "NoDemoFiles",
            [](DemoSessionTest& t) { QFile::remove(QDir(t.programDir).filePath("demo/demo.tvp")); },
            "/share/telmaro/demo", "/bin/demo"},
        // A simulator that cannot make its device says why on stderr.
        FailureCase{"SimulatorFails",
                    [](DemoSessionTest& t) {
                        const QString sim = QDir(t.programDir).filePath("telmaro-bussim");
                        QFile::remove(sim);
                        WriteBytes(sim, "#!/bin/sh\necho 'pseudo-terminal: No space left' >&2\n"
                                        "exit 1\n");
                        QFile::setPermissions(sim, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
                    },
                    "nie wystartował: pseudo-terminal: No space left",
                    "did not start: pseudo-terminal: No space left"},
        FailureCase{"RuntimeFolderIsAFile",
                    [](DemoSessionTest& t) { WriteBytes(t.runtime, "in the way"); }, "run/telmaro",
                    "run/telmaro"}),
    [](const auto& info) { return std::string(info.param.name); });

// Folders of demos that were killed are removed by the next demo; those of
// running processes, the demo's own and other names stay.
TEST(AbandonedDemoFolders, OnlyThoseOfEndedProcessesAreRemoved) {
    QTemporaryDir runtime;
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const QDir dir(runtime.path());
    const QStringList kept = {QString("demo-%1").arg(getpid()), QString("demo-%1").arg(getppid()),
                              "demo-x", "other"};
    for (const QString& name : kept + QStringList{QString("demo-%1").arg(ended)})
        ASSERT_TRUE(WriteBytes(dir.filePath(name + "/config.ini"), "[Options]\n"));
    RemoveAbandonedDemoFolders(runtime.path());
    QStringList left = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    left.sort();
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(left, expected);
}

} // namespace
