// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/config_lock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

QString ConfigLock::LockPathFor(const QString& configPath) {
    return configPath + QStringLiteral(".lock");
}

ConfigLock::ConfigLock(const QString& configPath)
    : lock_(std::make_unique<QLockFile>(LockPathFor(configPath))) {
    QDir().mkpath(QFileInfo(configPath).absolutePath());
    // Never stale by age: a copy may run for months. A lock whose process is
    // gone (a crash, a kill) is still recognised as stale and taken over.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) return;
    if (lock_->error() != QLockFile::LockFailedError) return;
    heldByOther_ = true;
    QString host, application;
    lock_->getLockInfo(&holderPid_, &host, &application);
}

ConfigLock::~ConfigLock() = default; // QLockFile removes the file it holds
