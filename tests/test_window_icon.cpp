// SPDX-License-Identifier: GPL-3.0-or-later
// The window and tray icon is the one the desktop's menu shows: the icon
// theme's "telmaro" where it is installed, else the same picture built into
// the program.
#include "app/ui/main_window.h"
#include "app/ui/telmaro_program.h"
#include "link/ui/transmission_preview.h"
#include "support/fake_serial_driver.h"
#include "support/fake_time_source.h"
#include "support/main_window_controls.h"
#include "visualisation/ui/visualisation_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QSystemTrayIcon>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QImage At32(const QIcon& icon) {
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

class WindowIcon : public ::testing::Test {
protected:
    QTemporaryDir themes;
    QTemporaryDir home;
    FakeTimeSource clock;
    QStringList searchPaths = QIcon::themeSearchPaths();
    QString themeName = QIcon::themeName();

    void SetUp() override {
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName("hicolor");
    }
    void TearDown() override {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);
    }

    // An installed icon of our own at 32 x 32: one colour all over.
    void InstallIcon(const QColor& colour) {
        const QDir hicolor(themes.filePath("hicolor"));
        ASSERT_TRUE(hicolor.mkpath("32x32/apps"));
        QFile index(hicolor.filePath("index.theme"));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Hicolor\nDirectories=32x32/apps\n\n"
                    "[32x32/apps]\nSize=32\nType=Fixed\n");
        index.close();
        QImage picture(32, 32, QImage::Format_ARGB32_Premultiplied);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(hicolor.filePath("32x32/apps/telmaro.png")));
    }

    // The icon of the main window, its tray icon and every other window.
    void ExpectEverywhere(const QImage& expected) {
        TelmaroProgram program(home.filePath("config.ini"),
                               std::make_unique<FakeSerialDriver>(clock));
        ASSERT_FALSE(program.Main().windowIcon().isNull());
        EXPECT_EQ(At32(program.Main().windowIcon()), expected);
        EXPECT_EQ(At32(program.Main().findChild<QSystemTrayIcon*>("TrayIcon1")->icon()), expected);
        EXPECT_EQ(At32(program.Visualisation().windowIcon()), expected);
        EXPECT_EQ(At32(program.Preview().windowIcon()), expected);
    }
};

TEST_F(WindowIcon, TheBuiltInPictureWhereTheThemeHasNone) {
    const QImage builtIn(":/telmaro/32x32/telmaro.png");
    ASSERT_FALSE(builtIn.isNull()) << "the installed icon's bitmaps are in the resources";
    ExpectEverywhere(builtIn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST_F(WindowIcon, TheThemesIconWhereInstalled) {
    InstallIcon(QColor(200, 30, 40));
    QImage installed(32, 32, QImage::Format_ARGB32_Premultiplied);
    installed.fill(QColor(200, 30, 40));
    ExpectEverywhere(installed);
}

} // namespace
