// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/demo_session.h"

#include "app/demo_configuration.h"
#include "files/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Bounds each wait in StartSimulator separately: once for the process to start, then once for
// every waitForReadyRead until a whole line has arrived, so the total can run past five seconds.
constexpr int SimulatorStartMs = 5000; // until it has printed its device
constexpr int SimulatorStopMs = 2000;  // from SIGTERM to its exit
// Scratch folders are named this prefix plus the owning process id, e.g. demo-4321;
// RemoveAbandonedDemoFolders parses that number back to see whether the owner still runs.
const QLatin1String FolderPrefix("demo-");

// Built on first use and shared by every failure_ closure, which only runs later, when FailureText
// is asked for.
const MessageTable& Messages() {
    static const MessageTable table(MainMessages::Entries());
    return table;
}

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A folder only this user may enter: the simulator's link and the demo's
// files lie in it.
bool IsPrivateFolderOfUser(const QString& folder) {
    // A symbolic link, a folder owned by another user, or a failed chmod all give false; setting
    // the mode is a side effect, so a folder that passes is left owner-only (0700).
    const QFileInfo info(folder);
    return info.isDir() && !info.isSymLink() && info.ownerId() == getuid() &&
           QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner);
}

} // namespace

void RemoveAbandonedDemoFolders(const QString& runtimeFolder) {
    const QDir dir(runtimeFolder);
    // Only names with the prefix are looked at, and the rest must parse as a positive id other
    // than this process's own, so "demo-abc" or "demo-0" are skipped.
    for (const QString& name : dir.entryList({FolderPrefix + QLatin1Char('*')}, QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = name.mid(FolderPrefix.size()).toLongLong(&ok);
        if (!ok || pid <= 0 || pid == getpid()) continue;
        // Gone for good only when no process has that number; a reused
        // number keeps a stale folder, never removes a live one.
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QDir(dir.filePath(name)).removeRecursively();
    }
}

DemoSession::DemoSession() = default;

// Stopping here means the simulator child and the scratch folder never outlive the session object.
DemoSession::~DemoSession() {
    Stop();
}

QString DemoSession::ConfigPath() const {
    return folder_.isEmpty() ? QString() : DemoConfigPath(folder_);
}

QString DemoSession::LinkPath() const {
    return folder_.isEmpty() ? QString() : QDir(folder_).filePath(QStringLiteral("bus"));
}

// 0 before Start, and after Stop, when no QProcess exists.
qint64 DemoSession::SimulatorPid() const {
    return simulator_ ? simulator_->processId() : 0;
}

// failure_ holds a closure rather than text, so the reason is rendered in whichever language the
// caller asks for at display time.
QString DemoSession::FailureText(Language language) const {
    return failure_ ? failure_(language) : QString();
}

bool DemoSession::Start(const QString& executableDir, const QString& runtimeFolder,
                        const QString& userConfigPath) {
    // Only the value 1 gives English; 0 or any other value from the user's file gives Polish.
    // WriteDemoFolder then gets 1 or 0 back from this choice.
    language_ = ::UserLanguage(userConfigPath) == 1 ? Language::English : Language::Polish;
    const QString simulator = BusSimulatorPath(executableDir);
    // The simulator and the demo data are checked before anything is created on disk, so these two
    // failures need no Stop.
    if (!QFileInfo(simulator).isExecutable()) {
        failure_ = [simulator](Language l) {
            return Messages().Text(MainMessages::DemoSimulatorMissing, l).arg(Native(simulator));
        };
        return false;
    }
    const QString data = FindDemoDataFolder(executableDir);
    if (data.isEmpty()) {
        // The message names the first two candidates, the installed data folder and the copy
        // beside the program; value() gives an empty string for a missing one.
        const QStringList looked = DemoDataFolderCandidates(executableDir);
        failure_ = [looked](Language l) {
            return Messages()
                .Text(MainMessages::DemoFilesMissing, l)
                .arg(Native(looked.value(0)), Native(looked.value(1)));
        };
        return false;
    }
    // The folder must exist first because it is the simulator's working folder and holds its link.
    // Stop on failure ends a half-started simulator and removes a folder already made.
    if (!MakeFolder(runtimeFolder) || !StartSimulator(simulator)) {
        Stop();
        return false;
    }
    // Written only once the simulator has printed its device and its link exists, so the
    // configuration names a device that is there.
    const FileResult written =
        WriteDemoFolder(folder_, data, LinkPath(), language_ == Language::English ? 1 : 0);
    if (!written.Ok) {
        failure_ = [written](Language l) {
            return Messages().Text(MainMessages::DemoFolderFailed, l).arg(written.Message(l));
        };
        Stop();
        return false;
    }
    return true;
}

bool DemoSession::MakeFolder(const QString& runtimeFolder) {
    // Stores the message and returns false, so each check below ends in a single return. ENOTDIR
    // is reported when mkpath fails on a path that exists as something other than a folder.
    const auto failed = [this](const QString& path, int error) {
        const FileResult result = FileResult::WriteFailure(path, error);
        failure_ = [result](Language l) {
            return Messages().Text(MainMessages::DemoFolderFailed, l).arg(result.Message(l));
        };
        return false;
    };
    if (!QDir().mkpath(runtimeFolder))
        return failed(runtimeFolder, QFileInfo::exists(runtimeFolder) ? ENOTDIR : EACCES);
    // In /tmp another user could have made it first.
    if (!IsPrivateFolderOfUser(runtimeFolder)) return failed(runtimeFolder, EACCES);
    // Runs after the ownership check, so only folders inside this user's own runtime folder are
    // removed.
    RemoveAbandonedDemoFolders(runtimeFolder);
    const QString folder =
        QDir(runtimeFolder).filePath(FolderPrefix + QString::number(qint64(getpid())));
    // A folder of this number is left from an earlier process.
    QDir(folder).removeRecursively();
    // mkdir, unlike mkpath, fails when something has appeared at the name since the removal; the
    // check then makes it owner-only.
    if (!QDir().mkdir(folder) || !IsPrivateFolderOfUser(folder)) return failed(folder, EACCES);
    folder_ = folder;
    return true;
}

bool DemoSession::StartSimulator(const QString& program) {
    // A fresh QProcess for each start; assigning destroys any earlier one.
    simulator_ = std::make_unique<QProcess>();
    simulator_->setProgram(program);
    simulator_->setArguments(BusSimulatorArguments(LinkPath()));
    simulator_->setWorkingDirectory(folder_);
    const pid_t parent = getpid();
    // The modifier runs in the child between fork and exec; the parent id is taken before the fork
    // so the child can compare it with getppid.
    simulator_->setChildProcessModifier([parent] {
        // The simulator ends with the program, also when it is killed or
        // crashes; a program gone before this line is caught by the check.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
    });
    // Read-only: the simulator's output is read and nothing is sent to its input.
    simulator_->start(QIODevice::ReadOnly);
    // It prints its device once the pseudo-terminal and the link are there.
    bool ready = simulator_->waitForStarted(SimulatorStartMs);
    // Waits until one complete line is buffered; a timeout or the simulator's exit makes
    // waitForReadyRead false and ends the loop.
    while (ready && !simulator_->canReadLine())
        ready = simulator_->waitForReadyRead(SimulatorStartMs);
    // Both a printed line and the link on disk are needed; a line without the link counts as a
    // failed start.
    if (ready && QFileInfo(LinkPath()).exists()) return true;

    // The simulator's own error output is preferred; QProcess's errorString is used only when it
    // printed nothing, as when it could not be executed.
    const QString said = QString::fromLocal8Bit(simulator_->readAllStandardError()).trimmed();
    const QString reason = !said.isEmpty() ? said : simulator_->errorString();
    failure_ = [program, reason](Language l) {
        return Messages().Text(MainMessages::DemoSimulatorFailed, l).arg(Native(program), reason);
    };
    return false;
}

void DemoSession::Stop() {
    // SIGTERM first so the simulator can remove its link; kill only after two seconds without
    // exit, so Stop waits at most about four seconds.
    if (simulator_ && simulator_->state() != QProcess::NotRunning) {
        simulator_->terminate();
        if (!simulator_->waitForFinished(SimulatorStopMs)) {
            simulator_->kill();
            simulator_->waitForFinished(SimulatorStopMs);
        }
    }
    simulator_.reset();
    if (!folder_.isEmpty()) QDir(folder_).removeRecursively();
    // Cleared so a second Stop, such as the destructor's after an explicit one, removes nothing
    // and ConfigPath and LinkPath return empty.
    folder_.clear();
}
