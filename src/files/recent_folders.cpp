// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/recent_folders.h"

#include "files/ini_file.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString Section = QStringLiteral("Folders");

// The key of each kind, in FileKind order.
const char* const Keys[] = {"RegisterListFolder", "RecordingFolder", "ChartPictureFolder",
                            "ProjectFolder", "PictureFolder"};

// A FileKind value indexes both Keys and folders_, so the enum's order must match Keys; the
// static_assert checks only the count.
size_t IndexOf(FileKind kind) {
    return static_cast<size_t>(kind);
}

} // namespace

QString RecentFoldersPathBeside(const QString& configPath) {
    return QFileInfo(configPath).absoluteDir().filePath(QString::fromLatin1(RecentFoldersFileName));
}

RecentFolders::RecentFolders(QString storePath) : storePath_(std::move(storePath)) {
    static_assert(std::size(Keys) == KindCount);
    IniFile ini;
    // A failed read leaves every folder empty, as a missing file does.
    if (!IniFile::Load(storePath_, ini).Ok) return;
    for (size_t i = 0; i < KindCount; ++i)
        folders_[i] = ini.ReadString(Section, QString::fromLatin1(Keys[i]), QString());
}

QString RecentFolders::Folder(FileKind kind) const {
    const QString& folder = folders_[IndexOf(kind)];
    // A kept folder that was deleted or is no longer a folder leaves the start folder to the
    // dialog.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RecentFolders::Remember(FileKind kind, const QString& chosenPath) {
    if (chosenPath.isEmpty()) return;
    // The folder of the file, made absolute: /data/run.csv gives /data.
    const QString folder = QFileInfo(chosenPath).absolutePath();
    QString& kept = folders_[IndexOf(kind)];
    if (kept == folder) return;
    kept = folder;
    // Written at once; a refused write only loses the memory.
    IniFile::Update(storePath_, [&](IniFile& ini) {
        ini.WriteString(Section, QString::fromLatin1(Keys[IndexOf(kind)]), folder);
    });
}

QString ChooseFile(RecentFolders* folders, FileKind kind, FileDialogRequest request,
                   const FileChooser& choose) {
    if (!choose) return {};
    // request is taken by value, so any StartFolder the caller set is replaced here.
    request.StartFolder = folders ? folders->Folder(kind) : QString();
    const QString path = choose(request);
    // A cancelled dialog returns empty and leaves the remembered folder as it was.
    if (folders && !path.isEmpty()) folders->Remember(kind, path);
    return path;
}
