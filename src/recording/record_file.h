// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recording file as the writer thread sees it: a small interface, so a
// test can put a file in its place that stalls or fails half-way.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class RecordFile {
public:
    virtual ~RecordFile() = default;
    // The file's size in bytes now; false with `error` when it cannot be told.
    virtual bool Size(uint64_t& size, std::string& error) = 0;
    // Appends `bytes`, in one system write where the system takes it whole, so
    // a reader of the growing file sees whole lines. Returns how many bytes
    // went in; fewer than asked means a failure described in `error`.
    virtual size_t Write(std::string_view bytes, std::string& error) = 0;
    // Cuts the file back to `size` bytes.
    virtual bool Truncate(uint64_t size, std::string& error) = 0;
    // Closes it; a network file system may report a lost write only here.
    virtual bool Close(std::string& error) = 0;
};

class RecordFileSystem {
public:
    enum class Mode {
        Append, // created when missing
        Empty,  // created when missing, emptied when present
    };
    virtual ~RecordFileSystem() = default;
    // nullptr with `error` when the file cannot be opened. A relative path is
    // taken relative to the current directory.
    virtual std::unique_ptr<RecordFile> Open(const std::string& path, Mode mode,
                                             std::string& error) = 0;
};

// The real files: open(2), write(2), ftruncate(2), close(2).
class PosixRecordFileSystem final : public RecordFileSystem {
public:
    std::unique_ptr<RecordFile> Open(const std::string& path, Mode mode,
                                     std::string& error) override;
};
