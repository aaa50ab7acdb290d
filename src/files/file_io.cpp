// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Built on first use and then shared by every reason and message below.
const MessageTable& Texts() {
    static const MessageTable table(MainMessages::Entries());
    return table;
}

// Opens a new file beside `target` that nobody else can have opened.
int CreateTemporaryBeside(const QString& target, QString& tempPath, int& error) {
    // Each attempt names the file target.tmp plus a random 32-bit number in eight hex digits.
    // O_EXCL fails with EEXIST when that name is taken, and only that error leads to another try;
    // after 16 taken names the result is -1 with EEXIST in error.
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempPath = target + QStringLiteral(".tmp%1").arg(QRandomGenerator::global()->generate(), 8,
                                                         16, QLatin1Char('0'));
        const int fd = ::open(QFile::encodeName(tempPath).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        error = errno;
        if (error != EEXIST) return -1;
    }
    return -1;
}

bool WriteAll(int fd, const QByteArray& bytes, int& error) {
    const char* data = bytes.constData();
    auto left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        // A write of 0 bytes for a non-zero count makes no progress; it is counted as a full disk
        // so the loop cannot spin.
        if (written == 0) {
            error = ENOSPC;
            return false;
        }
        // After a partial write the rest is written again from where it stopped.
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

QString FileErrorReason(int error, Language language) {
    switch (error) {
    case ENOENT:
        return Texts().Text(MainMessages::ReasonNoSuchFile, language);
    case EACCES:
    case EPERM:
        return Texts().Text(MainMessages::ReasonPermissionDenied, language);
    case EISDIR:
        return Texts().Text(MainMessages::ReasonIsFolder, language);
    case ENOSPC:
    case EDQUOT:
        return Texts().Text(MainMessages::ReasonDiskFull, language);
    case EROFS:
        return Texts().Text(MainMessages::ReasonReadOnlyFileSystem, language);
    case EFBIG:
        return Texts().Text(MainMessages::ReasonFileSizeLimit, language);
    default:
        return qt_error_string(error);
    }
}

QString FileErrorReason(const QString& systemText, Language language) {
    // Both the C library's text and Qt's text for each listed errno are compared, since the caller
    // may hold either; the first match is turned into the program's own wording.
    for (const int error : {ENOENT, EACCES, EPERM, EISDIR, ENOSPC, EDQUOT, EROFS, EFBIG})
        if (systemText == QString::fromLocal8Bit(std::strerror(error)) ||
            systemText == qt_error_string(error))
            return FileErrorReason(error, language);
    return systemText;
}

QString FileResult::Reason(Language language) const {
    if (Ok) return {};
    // SizeMb is set only by the size refusal in ReadWholeFile; the message gives that size and the
    // limit, 16 MB.
    if (SizeMb > 0)
        return Texts()
            .Text(MainMessages::ReasonFileTooLarge, language)
            .arg(SizeMb)
            .arg(MaxProgramFileBytes / (1024 * 1024));
    return FileErrorReason(Error, language);
}

QString FileResult::Message(Language language) const {
    if (Ok) return {};
    return Texts()
        .Text(Write ? MainMessages::FileWriteFailed : MainMessages::FileReadFailed, language)
        .arg(QDir::toNativeSeparators(Path), Reason(language));
}

FileResult FileResult::ReadFailure(const QString& path, int error) {
    FileResult r;
    r.Ok = false;
    r.Path = path;
    r.Error = error;
    return r;
}

FileResult FileResult::WriteFailure(const QString& path, int error) {
    FileResult r = ReadFailure(path, error);
    r.Write = true;
    return r;
}

FileResult ReadWholeFile(const QString& path, QByteArray& bytes) {
    bytes.clear();
    const QFileInfo info(path);
    if (!info.exists()) // also a link to a file not yet written
        return FileResult::Success();
    if (info.isDir()) return FileResult::ReadFailure(path, EISDIR);
    // Plain system calls: the reason of a failure is their errno.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FileResult::ReadFailure(path, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return FileResult::ReadFailure(path, error);
    }
    if (st.st_size > MaxProgramFileBytes) {
        ::close(fd);
        FileResult tooLarge = FileResult::ReadFailure(path, EFBIG);
        // Rounded up to whole MB: a file one byte over 16 MB gives (16777217 + 1048575) / 1048576
        // = 17.
        tooLarge.SizeMb = (st.st_size + 1024 * 1024 - 1) / (1024 * 1024);
        return tooLarge;
    }
    // The buffer starts at the fstat size. An empty file still enters the loop, which grows the
    // buffer by 4096 and meets end of file at once.
    bytes.resize(static_cast<qsizetype>(st.st_size));
    qsizetype done = 0;
    for (;;) {
        if (done == bytes.size()) bytes.resize(done + 4096); // the file may have grown since fstat
        const ssize_t n = ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            bytes.clear();
            return FileResult::ReadFailure(path, error);
        }
        if (n == 0) break;
        done += n;
        if (done > MaxProgramFileBytes) break;
    }
    ::close(fd);
    // Drops the spare room the loop added, leaving exactly the bytes read.
    bytes.resize(done);
    return FileResult::Success();
}

FileResult WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    // Replace the file a link points to, not the link.
    QString target = path;
    const QFileInfo info(path);
    // An existing target is resolved through every link to its real path; a dangling link gives
    // the path it names, so the new file is created there.
    if (info.isSymLink()) target = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();

    // A file made read-only stays as it is, although the rename could replace it.
    const QByteArray targetName = QFile::encodeName(target);
    // Only an existing file is tested for write access, and the errno of that failed test becomes
    // the reason.
    if (::access(targetName.constData(), F_OK) == 0 && ::access(targetName.constData(), W_OK) != 0)
        return FileResult::WriteFailure(path, errno);

    // A first save into the user's configuration folder may have to create it.
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo::exists(folder)) {
        // errno is cleared first, so a mkpath failure that sets none reports ENOENT rather than an
        // older value.
        errno = 0;
        if (!QDir().mkpath(folder))
            return FileResult::WriteFailure(path, errno != 0 ? errno : ENOENT);
    }

    int error = 0;
    QString tempPath;
    // The temporary sits in the target's folder, so the rename stays within one file system and
    // replaces the file in one step.
    const int fd = CreateTemporaryBeside(target, tempPath, error);
    if (fd < 0) return FileResult::WriteFailure(path, error);

    struct stat old {};
    bool ok = true;
    // An existing file's mode, with its setuid, setgid and sticky bits, goes onto the temporary;
    // for a new file the temporary keeps 0666 as reduced by the umask.
    if (::stat(targetName.constData(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) {
        ok = false;
        error = errno;
    }
    ok = ok && WriteAll(fd, bytes, error);
    // The data must be on disk before the rename, or a crash could leave the name pointing at an
    // incomplete file.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    const QByteArray tempName = QFile::encodeName(tempPath);
    // Each step runs only while every step before it succeeded, so error holds the errno of the
    // first failure.
    if (ok && ::rename(tempName.constData(), targetName.constData()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(tempName.constData());
        return FileResult::WriteFailure(path, error);
    }
    return FileResult::Success();
}
