// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One configuration, one owner: a running copy of the program holds a lock
// file beside its config.ini ("config.ini.lock") for as long as it runs. A
// second copy started on the same file finds it held, runs without writing
// the file, and tells the user. A lock left by a copy that crashed names a
// process that no longer runs and is taken over.

#include <QString>

#include <memory>

class QLockFile;

class ConfigLock {
public:
    // Tries to take the lock of the configuration at `configPath`, creating
    // its folder if need be.
    explicit ConfigLock(const QString& configPath);
    ~ConfigLock();
    ConfigLock(const ConfigLock&) = delete;
    ConfigLock& operator=(const ConfigLock&) = delete;

    // False only when another running copy holds the configuration. A lock
    // that cannot be made at all (a read-only folder) leaves this copy the
    // owner: the save at exit then fails on its own and says why.
    bool Owned() const { return !heldByOther_; }
    // The process holding it when not Owned (0 if the lock file does not say).
    qint64 HolderPid() const { return holderPid_; }
    static QString LockPathFor(const QString& configPath);

private:
    std::unique_ptr<QLockFile> lock_;
    bool heldByOther_ = false;
    qint64 holderPid_ = 0;
};
