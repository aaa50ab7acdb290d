// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/demo_configuration.h"

#include "app/list_file.h"
#include "visualisation/default_project_path.h"
#include "visualisation/project_file.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <pwd.h>
#include <unistd.h>

namespace {

// Index of 115200 in the baud rate box ("9600" .. "115200") and of
// "10 / sek" in the poll rate box.
constexpr int DemoBaudrateIndex = 4;
constexpr int DemoMaxReadFreqIndex = 2;

// Without a passwd entry or name the numeric uid is used, so the folder name still differs per
// user.
QString UserName() {
    if (const passwd* user = getpwuid(getuid()); user && user->pw_name)
        return QString::fromLocal8Bit(user->pw_name);
    return QString::number(getuid());
}

// Both the list and the project must be regular files; a folder holding only one of them is passed
// over.
bool HoldsDemoFiles(const QString& folder) {
    const QDir dir(folder);
    return QFileInfo(dir.filePath(QLatin1String(DemoListFileName))).isFile() &&
           QFileInfo(dir.filePath(QLatin1String(DemoProjectFileName))).isFile();
}

} // namespace

// XDG_RUNTIME_DIR is used only when it is absolute and an existing folder; otherwise, for example,
// TempDir "/tmp" and UserName "1000" give "/tmp/telmaro-1000".
QString DemoRuntimeFolder(const DemoFolderInputs& inputs) {
    if (QDir::isAbsolutePath(inputs.XdgRuntimeDir) && QFileInfo(inputs.XdgRuntimeDir).isDir())
        return QDir(inputs.XdgRuntimeDir).filePath(QStringLiteral("telmaro"));
    return QDir(inputs.TempDir).filePath(QStringLiteral("telmaro-") + inputs.UserName);
}

QString DemoRuntimeFolder() {
    return DemoRuntimeFolder(
        {qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath(), UserName()});
}

QString BusSimulatorPath(const QString& executableDir) {
    return QDir(executableDir).filePath(QLatin1String(BusSimulatorName));
}

// The order decides the search: the cleaned share folder relative to the executable comes first,
// then a "demo" folder beside it.
QStringList DemoDataFolderCandidates(const QString& executableDir) {
    const QDir dir(executableDir);
    return {QDir::cleanPath(dir.filePath(QStringLiteral("../share/telmaro/demo"))),
            dir.filePath(QStringLiteral("demo"))};
}

// Empty when neither candidate holds both demo files.
QString FindDemoDataFolder(const QString& executableDir) {
    for (const QString& folder : DemoDataFolderCandidates(executableDir))
        if (HoldsDemoFiles(folder)) return folder;
    return {};
}

// The baud rate passed here must match the rate at DemoBaudrateIndex, or the program and the
// simulator talk at different speeds.
QStringList BusSimulatorArguments(const QString& linkPath) {
    return {QStringLiteral("--link"),   linkPath,
            QStringLiteral("--slaves"), QStringLiteral("1-3"),
            QStringLiteral("--baud"),   QStringLiteral("115200")};
}

// AutoConnect with StoredConverterName makes ConnectAtStart open the simulator's device; the
// selected name is set too, as Start copies the stored name into it when the configuration exists.
void UseDemoBus(ProgramSettings& settings, const QString& devicePath) {
    settings.AutoConnect = true;
    settings.SelectedConverterName = devicePath; // written as ConverterName
    settings.StoredConverterName = devicePath;
    settings.Baudrate = DemoBaudrateIndex;
    settings.MaxReadFreq = DemoMaxReadFreqIndex;
    settings.ChartTitle = QStringLiteral("Symulator magistrali");
    settings.AutoStartVisualisation = true;
    settings.MergeReads = true;
    settings.ReconnectOnReturn = true;
}

// A missing or unreadable file gives the default language, not whatever a partial read left in
// `settings`.
int UserLanguage(const QString& userConfigPath) {
    ProgramSettings settings;
    if (!QFileInfo(userConfigPath).isFile() || !ReadProgramSettings(userConfigPath, settings).Ok)
        return ProgramSettings().Language;
    return settings.Language;
}

QString DemoConfigPath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("config.ini"));
}

FileResult WriteDemoFolder(const QString& folder, const QString& dataFolder,
                           const QString& devicePath, int language) {
    const QDir data(dataFolder);
    const QString listPath = data.filePath(QLatin1String(DemoListFileName));
    // A missing list reports ENOENT; a list that reads but is no list or holds no register reports
    // EINVAL.
    if (!QFileInfo(listPath).isFile()) return FileResult::ReadFailure(listPath, ENOENT);
    ProgramSettings settings;
    const ListLoadResult list = ReadListFromFile(listPath, settings, true);
    if (!list.File.Ok) return list.File;
    if (list.NotAList || settings.List.RegisterCount() == 0)
        return FileResult::ReadFailure(listPath, EINVAL);
    UseDemoBus(settings, devicePath);
    settings.Language = language;

    const QString configPath = DemoConfigPath(folder);
    // The three writes are chained: the first failure skips the rest and is returned.
    FileResult written = SaveListFile(configPath, settings);
    if (written.Ok) written = WriteProgramSettings(configPath, settings);
    // A recording started in the demo goes with it, not into the start folder.
    if (written.Ok)
        written =
            SaveRecordingFileName(configPath, QDir(folder).filePath(QStringLiteral("data.csv")));
    if (!written.Ok) return written;

    // The program's own save makes the default project: the picture is copied
    // beside it under the name a default project gives it.
    const QString projectPath = data.filePath(QLatin1String(DemoProjectFileName));
    VisualisationProject project;
    const ProjectFileRead loaded = LoadProjectFile(projectPath, project);
    // A file that could not be read returns its own error; a project read but refused returns
    // EINVAL.
    if (!loaded.File.Ok) return loaded.File;
    // Our own project is far below the widget limit; a refused one is a broken install.
    if (!loaded.Ok) return FileResult::ReadFailure(projectPath, EINVAL);
    const QString picture = BackgroundPathFor(projectPath, project.ImageBackground);
    if (!QFileInfo(picture).isFile()) return FileResult::ReadFailure(picture, ENOENT);
    // The project is saved at the default project path beside the demo configuration, with the
    // picture found above.
    return SaveProjectFile(DefaultProjectPathBeside(configPath), project, picture);
}
