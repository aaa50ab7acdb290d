// SPDX-License-Identifier: GPL-3.0-or-later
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

// What a file dialog shows: the seam that stands for the dialog gets it, the
// real dialog (widgets/file_dialog.h) is made from it.
struct FileDialogRequest {
    const char* Name = "";          // the dialog's object name
    bool Save = false;              // a save dialog; else an open dialog of existing files
    QString Title;                  // empty: the system's
    QString Filter;                 // name filters, ";;" between two
    QString DefaultSuffix;          // added to a name typed without one; empty: none
    QString ProposedFile;           // the name offered at first; empty: none
    bool AskBeforeOverwrite = true; // a save dialog asks before an existing file is taken
    bool Sizable = false;           // shows a size grip
    QString StartFolder;            // empty: the dialog's own choice (ChooseFile sets it)
};

// A file dialog behind a seam: it returns the chosen path, empty when cancelled.
using FileChooser = std::function<QString(const FileDialogRequest& request)>;

// Runs `choose` with `request` in the folder last used for `kind` and
// remembers the folder of what was chosen. `folders` may be null (nothing
// remembered); an unset `choose` chooses nothing.
QString ChooseFile(RecentFolders* folders, FileKind kind, FileDialogRequest request,
                   const FileChooser& choose);
