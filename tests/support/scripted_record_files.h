// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recording file system in memory for tests: opens that are refused, a
// write that fails part-way, writes that stall until released, and what
// happened (contents, opens, closes, write sizes). Any thread; the files it
// hands out keep its state alive, so a writer left behind by a test is safe.

#include "recording/record_file.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class ScriptedRecordFiles final : public RecordFileSystem {
public:
    // --- scripting
    // Opens fail with `reason` until called with an empty reason.
    void RefuseOpens(std::string reason) {
        std::lock_guard guard(s_->lock);
        s_->refusal = std::move(reason);
    }
    // The next write takes `bytes` bytes, then fails with `reason`.
    void FailNextWriteAfter(size_t bytes, std::string reason) {
        std::lock_guard guard(s_->lock);
        s_->failAfter = bytes;
        s_->failReason = std::move(reason);
    }
    // While on, every write waits before it takes anything.
    void StallWrites(bool on) {
        {
            std::lock_guard guard(s_->lock);
            s_->stall = on;
        }
        s_->changed.notify_all();
    }
    // Waits until a write is stalled; false after `limit` (a guard against a hang).
    bool WaitUntilStalled(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(s_->lock);
        return s_->changed.wait_for(lock, limit, [&] { return s_->stalledWrites > 0; });
    }

    // --- observations
    std::string Contents(const std::string& path) const {
        std::lock_guard guard(s_->lock);
        const auto it = s_->files.find(path);
        return it == s_->files.end() ? std::string() : it->second;
    }
    bool Exists(const std::string& path) const {
        std::lock_guard guard(s_->lock);
        return s_->files.count(path) > 0;
    }
    int Opens() const {
        std::lock_guard guard(s_->lock);
        return s_->opens;
    }
    int OpenNow() const {
        std::lock_guard guard(s_->lock);
        return s_->openNow;
    }
    std::vector<size_t> WriteSizes() const {
        std::lock_guard guard(s_->lock);
        return s_->writeSizes;
    }

    std::unique_ptr<RecordFile> Open(const std::string& path, Mode mode,
                                     std::string& error) override {
        std::lock_guard guard(s_->lock);
        if (!s_->refusal.empty()) {
            error = s_->refusal;
            return nullptr;
        }
        std::string& contents = s_->files[path];
        if (mode == Mode::Empty) contents.clear();
        ++s_->opens;
        ++s_->openNow;
        return std::make_unique<File>(s_, path);
    }

private:
    struct Shared {
        mutable std::mutex lock;
        std::condition_variable changed;
        std::map<std::string, std::string> files;
        std::string refusal;
        size_t failAfter = SIZE_MAX;
        std::string failReason;
        bool stall = false;
        int stalledWrites = 0;
        int opens = 0;
        int openNow = 0;
        std::vector<size_t> writeSizes;
    };

    class File final : public RecordFile {
    public:
        File(std::shared_ptr<Shared> s, std::string path)
            : s_(std::move(s)), path_(std::move(path)) {}
        ~File() override {
            if (open_) {
                std::lock_guard guard(s_->lock);
                --s_->openNow;
            }
        }
        bool Size(uint64_t& size, std::string&) override {
            std::lock_guard guard(s_->lock);
            size = s_->files[path_].size();
            return true;
        }
        size_t Write(std::string_view bytes, std::string& error) override {
            std::unique_lock lock(s_->lock);
            if (s_->stall) {
                ++s_->stalledWrites;
                s_->changed.notify_all();
                s_->changed.wait(lock, [&] { return !s_->stall; });
                --s_->stalledWrites;
            }
            s_->writeSizes.push_back(bytes.size());
            size_t taken = bytes.size();
            if (s_->failAfter != SIZE_MAX) {
                taken = std::min(taken, s_->failAfter);
                error = s_->failReason;
                s_->failAfter = SIZE_MAX;
            }
            s_->files[path_].append(bytes.substr(0, taken));
            return taken;
        }
        bool Truncate(uint64_t size, std::string&) override {
            std::lock_guard guard(s_->lock);
            s_->files[path_].resize(size);
            return true;
        }
        bool Close(std::string&) override {
            std::lock_guard guard(s_->lock);
            if (open_) --s_->openNow;
            open_ = false;
            return true;
        }

    private:
        std::shared_ptr<Shared> s_;
        std::string path_;
        bool open_ = true;
    };

    std::shared_ptr<Shared> s_ = std::make_shared<Shared>();
};
