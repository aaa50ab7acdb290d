// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reads and all-or-nothing writes for the program's INI files.

#include "texts/message_table.h"

#include <QByteArray>
#include <QString>

// Why a file operation failed, in `language`: own words for the usual causes
// (no such file or folder, permission denied, a folder, disk full, read-only
// file system, the file-size limit), the system's text for the rest.
QString FileErrorReason(int error, Language language);
// The same for a reason given as the system's text (strerror or
// qt_error_string): the usual causes in own words, any other text as it is.
QString FileErrorReason(const QString& systemText, Language language);

// Outcome of a file operation; on failure, the file and the reason, for the user.
struct FileResult {
    bool Ok = true;
    bool Write = false; // a failed write (else a failed read)
    QString Path;
    int Error = 0;     // errno of the failure
    qint64 SizeMb = 0; // above 0: refused for its size, in MB (Error is then EFBIG)

    // The reason alone, in `language`.
    QString Reason(Language language = Language::Polish) const;
    // "Nie można zapisać pliku <path>: <reason>" ("odczytać" for a read), wholly
    // in `language`; empty when Ok.
    QString Message(Language language = Language::Polish) const;

    static FileResult Success() { return {}; }
    static FileResult ReadFailure(const QString& path, int error);
    static FileResult WriteFailure(const QString& path, int error);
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
