/*
 * Reads program files whole and replaces them by writing a temporary file beside the target and
 * renaming it over. FileResult carries each outcome: whether it succeeded, whether a read or a
 * write failed, the path and the system's reason, which Message joins into one Polish sentence.
 * ReadWholeFile treats a missing file as empty and refuses folders and files over
 * MaxProgramFileBytes. WriteFileAtomically resolves a symbolic link to its target, refuses a
 * read-only file and creates a missing folder. It then creates, writes, syncs, closes and renames
 * the temporary file, unlinking it on any failure.
 */
#include "app/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemReason(int error) { return qt_error_string(error); }

// Opens a new file beside `target` that nobody else can have opened.
int CreateTemporaryBeside(const QString& target, QString& tempPath, int& error) {
    // Up to 16 tries, each with a new random eight-hex-digit suffix, e.g. config.ini.tmp0a1b2c3d.
    // Only EEXIST leads to another try; any other error returns at once with errno in `error`, and
    // after 16 collisions `error` holds EEXIST.
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempPath = target + QStringLiteral(".tmp%1")
                                .arg(QRandomGenerator::global()->generate(), 8, 16,
                                     QLatin1Char('0'));
        // O_EXCL makes the open fail instead of reusing an existing file, and O_CLOEXEC keeps the
        // descriptor out of child processes; the 0666 mode is reduced by the umask.
        const int fd = ::open(QFile::encodeName(tempPath).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        error = errno;
        if (error != EEXIST)
            return -1;
    }
    return -1;
}

bool WriteAll(int fd, const QByteArray& bytes, int& error) {
    const char* data = bytes.constData();
    auto left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop advances by what was written; EINTR
        // is retried, and a return of 0 is reported as ENOSPC so the loop cannot spin.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        if (written == 0) {
            error = ENOSPC;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

QString FileResult::Message() const {
    if (Ok)
        return {};
    return (Write ? QStringLiteral("Nie można zapisać pliku %1: %2")
                  : QStringLiteral("Nie można odczytać pliku %1: %2"))
        .arg(QDir::toNativeSeparators(Path), Reason);
}

FileResult FileResult::ReadFailure(const QString& path, const QString& reason) {
    FileResult r;
    r.Ok = false;
    r.Path = path;
    r.Reason = reason;
    return r;
}

FileResult FileResult::WriteFailure(const QString& path, const QString& reason) {
    // Identical to a read failure except for the flag, so both carry Ok false, the path and the
    // reason.
    FileResult r = ReadFailure(path, reason);
    r.Write = true;
    return r;
}

FileResult ReadWholeFile(const QString& path, QByteArray& bytes) {
    bytes.clear();
    const QFileInfo info(path);
    // A missing file gives success with empty bytes, so a first run reads the same as an empty
    // file.
    if (!info.exists()) // also a link to a file not yet written
        return FileResult::Success();
    if (info.isDir())
        return FileResult::ReadFailure(path, qt_error_string(EISDIR));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::ReadFailure(path, file.errorString());
    // The size is checked before anything is read; the reported size is rounded up, e.g. 16 MB
    // plus one byte shows as 17 MB.
    if (file.size() > MaxProgramFileBytes)
        return FileResult::ReadFailure(
            path, QStringLiteral("plik ma %1 MB, a pliki programu mogą mieć najwyżej %2 MB")
                      .arg((file.size() + 1024 * 1024 - 1) / (1024 * 1024))
                      .arg(MaxProgramFileBytes / (1024 * 1024)));
    bytes = file.readAll();
    // Partial content is dropped on a read error, so callers never parse half a file.
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        return FileResult::ReadFailure(path, file.errorString());
    }
    return FileResult::Success();
}

FileResult WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    // Replace the file a link points to, not the link.
    QString target = path;
    const QFileInfo info(path);
    // For a dangling link symLinkTarget names the file to create; otherwise canonicalFilePath
    // follows every link in the chain.
    if (info.isSymLink())
        target = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();

    // A file made read-only stays as it is, although the rename could replace it.
    const QByteArray targetName = QFile::encodeName(target);
    // Only an existing file without write permission is refused; a missing target fails the first
    // access and goes on to be created. The reason comes from the second access.
    if (::access(targetName.constData(), F_OK) == 0 && ::access(targetName.constData(), W_OK) != 0)
        return FileResult::WriteFailure(path, SystemReason(errno));

    // A first save into the user's configuration folder may have to create it.
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo::exists(folder)) {
        // errno is cleared because mkpath need not set it; ENOENT is reported when it stays 0.
        errno = 0;
        if (!QDir().mkpath(folder))
            return FileResult::WriteFailure(path, SystemReason(errno != 0 ? errno : ENOENT));
    }

    int error = 0;
    QString tempPath;
    const int fd = CreateTemporaryBeside(target, tempPath, error);
    if (fd < 0)
        return FileResult::WriteFailure(path, SystemReason(error));

    struct stat old {};
    bool ok = true;
    // Only when the target already exists does the temporary file take its permission bits,
    // setuid, setgid and sticky included; a new file keeps its creation mode.
    if (::stat(targetName.constData(), &old) == 0 &&
        ::fchmod(fd, old.st_mode & 07777) != 0) {
        ok = false;
        error = errno;
    }
    // Each step runs only if all before it succeeded, so `error` holds the errno of the first
    // failure. The descriptor is always closed, but a close error counts only when nothing failed
    // earlier.
    ok = ok && WriteAll(fd, bytes, error);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    const QByteArray tempName = QFile::encodeName(tempPath);
    // The temporary file lies in the target's folder, so the rename swaps the whole file in one
    // step: readers see the old file or the new one.
    if (ok && ::rename(tempName.constData(), targetName.constData()) != 0) {
        ok = false;
        error = errno;
    }
    // On any failure the temporary file is removed and the target is left as it was.
    if (!ok) {
        ::unlink(tempName.constData());
        return FileResult::WriteFailure(path, SystemReason(error));
    }
    return FileResult::Success();
}
