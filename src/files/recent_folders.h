#pragma once
// The folder last used for each kind of file, so that a file dialog opens
// where the user was the last time, as desktop programs do. Kept in their own
// small INI file beside config.ini ("folders.ini", section [Folders]): not in
// config.ini itself, whose one owner writes it at exit only, while a folder
// is remembered the moment the user picks a file (a second copy of the
// program on the same configuration may do so too: the last pick wins, which
// is what "last used" means). A file that cannot be read or written costs the
// memory only, never the operation.

#include <QString>

#include <array>
#include <functional>

enum class FileKind {
    RegisterList, // register-list files of the "Lista" group (open and save)
    Recording,    // the recording (CSV) file
    ChartPicture, // the chart saved as a picture
    Project,      // visualisation projects (open and save)
    Picture,      // the visualisation's background picture
};

inline constexpr const char* RecentFoldersFileName = "folders.ini";

// folders.ini in the folder of `configPath`.
QString RecentFoldersPathBeside(const QString& configPath);

class RecentFolders {
public:
    // Reads the folders kept in `storePath` (none when it is missing).
    explicit RecentFolders(QString storePath);

    // The folder of the last file of `kind`; empty when there was none yet or
    // the folder is gone.
    QString Folder(FileKind kind) const;
    // Remembers the folder of `chosenPath` for `kind` and writes it at once.
    void Remember(FileKind kind, const QString& chosenPath);

private:
    static constexpr size_t KindCount = 5;
    QString storePath_;
    std::array<QString, KindCount> folders_;
};

// A file dialog behind a seam: given the folder to start in (empty: the
// dialog's own choice), it returns the chosen path, empty when cancelled.
using FileChooser = std::function<QString(const QString& startFolder)>;

// Runs `choose` in the folder last used for `kind` and remembers the folder
// of what was chosen. `folders` may be null (nothing remembered); an unset
// `choose` chooses nothing.
QString ChooseFile(RecentFolders* folders, FileKind kind, const FileChooser& choose);
