// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/record_file.h"

#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The C library's words: the same whatever language the window shows, so the
// window can still tell the usual causes apart when it words them.
std::string SystemReason(int error) {
    // strerror's text is copied into the returned string at once, so a later strerror call for
    // another error cannot change a reason already handed out.
    return std::strerror(error);
}

// Owns the descriptor that Open returned; the destructor closes it only while Close has not
// already set fd_ to -1.
class PosixRecordFile final : public RecordFile {
public:
    explicit PosixRecordFile(int fd) : fd_(fd) {}
    ~PosixRecordFile() override {
        if (fd_ >= 0) ::close(fd_);
    }

    bool Size(uint64_t& size, std::string& error) override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) {
            error = SystemReason(errno);
            return false;
        }
        size = static_cast<uint64_t>(st.st_size);
        return true;
    }

    // Loops until every byte is in: after a short write of 100 of 300 bytes the next call starts
    // at byte 100. EINTR retries, and a write that takes nothing is worded as ENOSPC because errno
    // is not set then. The count returned lets the caller cut the file back.
    size_t Write(std::string_view bytes, std::string& error) override {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                error = SystemReason(errno);
                break;
            }
            if (n == 0) {
                error = SystemReason(ENOSPC);
                break;
            }
            done += static_cast<size_t>(n);
        }
        return done;
    }

    bool Truncate(uint64_t size, std::string& error) override {
        while (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
            if (errno == EINTR) continue;
            error = SystemReason(errno);
            return false;
        }
        return true;
    }

    // fd_ goes to -1 before close, so neither a second Close nor the destructor closes the number
    // again after it may have been reused; EINTR counts as success.
    bool Close(std::string& error) override {
        const int fd = fd_;
        fd_ = -1;
        // Linux releases the descriptor even when close reports an error: never retry.
        if (::close(fd) != 0 && errno != EINTR) {
            error = SystemReason(errno);
            return false;
        }
        return true;
    }

private:
    int fd_;
};

} // namespace

std::unique_ptr<RecordFile> PosixRecordFileSystem::Open(const std::string& path, Mode mode,
                                                        std::string& error) {
    // O_APPEND puts each write at the current end; O_TRUNC empties the file for Mode::Empty;
    // O_CLOEXEC keeps the descriptor out of child processes; 0666 is narrowed by the umask.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Mode::Append ? O_APPEND : O_TRUNC);
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = SystemReason(errno);
        return nullptr;
    }
    return std::make_unique<PosixRecordFile>(fd);
}
