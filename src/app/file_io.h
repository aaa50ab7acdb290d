#pragma once
// Whole-file reads and all-or-nothing writes for the program's INI files.

#include <QByteArray>
#include <QString>

// Outcome of a file operation; on failure, the file and the reason, for the user.
struct FileResult {
    bool Ok = true;
    bool Write = false; // a failed write (else a failed read)
    QString Path;
    QString Reason; // the system's words, e.g. "Permission denied"

    // "Nie można zapisać pliku <path>: <reason>" ("odczytać" for a read); empty when Ok.
    QString Message() const;

    static FileResult Success() { return {}; }
    static FileResult ReadFailure(const QString& path, const QString& reason);
    static FileResult WriteFailure(const QString& path, const QString& reason);
};

// No list, config.ini or project needs more than a few kilobytes: a larger
// file is some other file, and reading it would only stall the program.
inline constexpr qint64 MaxProgramFileBytes = 16 * 1024 * 1024;

// Reads the whole file. A file that does not exist reads as empty and is no
// error; one that exists but cannot be read is, and so is one larger than
// MaxProgramFileBytes, which is not read at all (and so, through
// IniFile::Update, never written either).
FileResult ReadWholeFile(const QString& path, QByteArray& bytes);

// Writes `bytes` to a new file beside `path` and renames it over `path`, so the
// file on disk is either the old one or the whole new one. A missing parent
// folder is created. A read-only file is refused, not replaced. An existing
// file keeps its permissions, and a symbolic
// link is written through to the file it names. Every write, the flush to disk
// and the rename are checked; a short write is a failure, never a shorter file.
FileResult WriteFileAtomically(const QString& path, const QByteArray& bytes);
