// SPDX-License-Identifier: GPL-3.0-or-later
// Two copies of the program on one config.ini, as two real processes: the
// first owns the file; the second says so, shows it in its caption and
// writes nothing at exit. A copy that crashed leaves a lock the next one takes over.
#include "app/config_lock.h"
#include "app/program_settings.h"
#include "files/ini_file.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

class ProgramCopy {
public:
    explicit ProgramCopy(const QString& config) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(TELMARO_PROGRAM_COPY, {config});
    }
    ~ProgramCopy() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // The first line starting with `prefix` (without it), waiting up to 20 s;
    // every line read on the way is kept.
    QString WaitFor(const QString& prefix) {
        for (int waited = 0; waited < 200;) {
            while (process_.canReadLine()) {
                const QString line = QString::fromUtf8(process_.readLine()).chopped(1);
                lines_ << line;
                if (line.startsWith(prefix)) return line.mid(prefix.size());
            }
            if (!process_.waitForReadyRead(100)) ++waited;
        }
        ADD_FAILURE() << "no line \"" << prefix.toStdString()
                      << "\"; got: " << lines_.join(" / ").toStdString();
        return {};
    }
    QStringList Lines() const { return lines_; }

    void Close(const QString& chartTitle) {
        process_.write(("close " + chartTitle + "\n").toUtf8());
        WaitFor("closed");
        EXPECT_TRUE(process_.waitForFinished(10000));
        EXPECT_EQ(process_.exitCode(), 0);
    }
    void Crash() {
        process_.kill(); // SIGKILL: no clean-up of any kind
        process_.waitForFinished(5000);
    }
    qint64 Pid() const { return process_.processId(); }

private:
    QProcess process_;
    QStringList lines_;
};

class TwoCopies : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Config() const { return dir.filePath("config.ini"); }
    QString ChartTitleInFile() const {
        ProgramSettings settings;
        EXPECT_TRUE(ReadProgramSettings(Config(), settings).Ok);
        return settings.ChartTitle;
    }
};

TEST_F(TwoCopies, TheSecondSaysSoAndDoesNotWriteTheFirstsConfiguration) {
    ProgramCopy first(Config());
    ASSERT_TRUE(first.WaitFor("started ").startsWith("1 ")) << "the first copy owns it";
    EXPECT_TRUE(QFileInfo::exists(ConfigLock::LockPathFor(Config())));

    ProgramCopy second(Config());
    const QString started = second.WaitFor("started ");
    EXPECT_TRUE(started.startsWith("0 ")) << started.toStdString();
    EXPECT_TRUE(started.endsWith("[konfiguracja w innej kopii, bez zapisu]"))
        << "its caption says so: " << started.toStdString();
    const QStringList boxes = second.Lines().filter("box ");
    ASSERT_EQ(boxes.size(), 1) << second.Lines().join(" / ").toStdString();
    EXPECT_TRUE(boxes[0].startsWith("box Uwaga|Plik konfiguracji")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QString("(proces %1)").arg(first.Pid())))
        << boxes[0].toStdString();

    // Closed first, the second copy writes nothing; the owner's save stands.
    second.Close("Z drugiej kopii");
    EXPECT_FALSE(QFileInfo::exists(Config())) << "the second copy wrote config.ini";
    first.Close("Z pierwszej kopii");
    EXPECT_EQ(ChartTitleInFile(), "Z pierwszej kopii");
    EXPECT_FALSE(QFileInfo::exists(ConfigLock::LockPathFor(Config())));

    // Closed last, it still does not win; it speaks the language chosen.
    ASSERT_TRUE(IniFile::Update(Config(), [](IniFile& ini) {
                    ini.WriteInteger(u"Options", u"Language", 1);
                }).Ok);
    ProgramCopy owner(Config());
    ASSERT_TRUE(owner.WaitFor("started ").startsWith("1 "));
    ProgramCopy late(Config());
    const QString lateStart = late.WaitFor("started ");
    EXPECT_TRUE(lateStart.startsWith("0 TELMARO  version:  "));
    EXPECT_TRUE(lateStart.endsWith("[configuration held by another copy, not saved]"))
        << lateStart.toStdString();
    EXPECT_EQ(late.Lines().filter("box Warning|The configuration file ").size(), 1)
        << late.Lines().join(" / ").toStdString();
    owner.Close("Właściciel");
    late.Close("Zamknięta ostatnia");
    EXPECT_EQ(ChartTitleInFile(), "Właściciel");
}

TEST_F(TwoCopies, ALockLeftByACrashedCopyIsTakenOver) {
    ProgramCopy crashed(Config());
    ASSERT_TRUE(crashed.WaitFor("started ").startsWith("1 "));
    crashed.Crash();
    ASSERT_TRUE(QFileInfo::exists(ConfigLock::LockPathFor(Config()))) << "left behind";

    ProgramCopy next(Config());
    const QString started = next.WaitFor("started ");
    EXPECT_TRUE(started.startsWith("1 ")) << started.toStdString();
    EXPECT_FALSE(started.contains("[")) << started.toStdString();
    EXPECT_TRUE(next.Lines().filter("box ").isEmpty()) << next.Lines().join(" / ").toStdString();
    next.Close("Po awarii");
    EXPECT_EQ(ChartTitleInFile(), "Po awarii");
}

} // namespace
