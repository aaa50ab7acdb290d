// The lock beside config.ini within one process: the tests of two real
// copies (test_config_owner) cover processes; these cover the lock's own rules.
#include "app/config_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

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
