// SPDX-License-Identifier: GPL-3.0-or-later
// The lock beside config.ini within one process: the tests of two real
// copies (test_config_owner) cover processes; these cover the lock's own rules.
#include "app/config_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <utime.h>

namespace {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(ConfigLock, OneOwnerAtATimeAndTheLockGoesWithIt) {
    QTemporaryDir dir;
    const QString config = dir.filePath("config.ini");
    auto first = std::make_unique<ConfigLock>(config);
    EXPECT_TRUE(first->Owned());
    EXPECT_TRUE(QFileInfo::exists(config + ".lock"));
    {
        const ConfigLock second(config);
        EXPECT_FALSE(second.Owned());
        EXPECT_EQ(second.HolderPid(), QCoreApplication::applicationPid());
    }
    EXPECT_TRUE(QFileInfo::exists(config + ".lock")) << "the second copy leaves it alone";
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(config + ".lock"));
    EXPECT_TRUE(ConfigLock(config).Owned());
}

TEST(ConfigLock, AnotherConfigurationIsAnotherOwner) {
    QTemporaryDir dir;
    const ConfigLock one(dir.filePath("bus1.ini"));
    const ConfigLock two(dir.filePath("bus2.ini"));
    EXPECT_TRUE(one.Owned());
    EXPECT_TRUE(two.Owned());
}

TEST(ConfigLock, TheFolderOfAFirstConfigurationIsCreated) {
    QTemporaryDir dir;
    const QString config = dir.filePath("telmaro/config.ini"); // as under ~/.config at first start
    const ConfigLock lock(config);
    EXPECT_TRUE(lock.Owned());
    EXPECT_TRUE(QFileInfo::exists(config + ".lock"));
}

// A copy may run for months: however old its lock file, a lock of a running
// copy is never taken over, or two copies would write one config.ini. Held
// as a running copy holds it, and as only its file, which is what a second
// copy finds where the system's own locks do not hold (a network folder).
TEST(ConfigLock, ALockOfARunningCopyIsNotTakenOverHoweverOld) {
    for (const bool fileOnly : {false, true}) {
        SCOPED_TRACE(fileOnly ? "the lock file only" : "held");
        QTemporaryDir dir;
        const QString config = dir.filePath("config.ini");
        const QString lockPath = config + ".lock";
        auto running = std::make_unique<ConfigLock>(config);
        ASSERT_TRUE(running->Owned());
        const QByteArray contents = ReadFile(lockPath);
        if (fileOnly) {
            running.reset();
            ASSERT_FALSE(QFileInfo::exists(lockPath));
            QFile file(lockPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(contents), contents.size());
        }
        for (const time_t age : {31, 3600, 90 * 24 * 3600}) {
            SCOPED_TRACE(age);
            const time_t then = std::time(nullptr) - age;
            const utimbuf dated{then, then};
            ASSERT_EQ(::utime(QFile::encodeName(lockPath).constData(), &dated), 0);
            const ConfigLock second(config);
            EXPECT_FALSE(second.Owned());
            EXPECT_EQ(second.HolderPid(), QCoreApplication::applicationPid());
            EXPECT_EQ(ReadFile(lockPath), contents) << "left as it was";
        }
    }
}

// A lock file that names a process that no longer runs (a crash) is taken over.
TEST(ConfigLock, ALockOfAProcessThatIsGoneIsTakenOver) {
    QTemporaryDir dir;
    const QString config = dir.filePath("config.ini");
    QFile stale(config + ".lock");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("999999\nTELMARO\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    const ConfigLock lock(config);
    EXPECT_TRUE(lock.Owned());
}

} // namespace
