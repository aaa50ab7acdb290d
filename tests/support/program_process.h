// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own executable as a child process, as a user or a service
// starts it: on a configuration of its own (--config), on the offscreen
// platform, with a home folder of the test's, optionally under a file-size
// limit. Its standard error goes to a file the test reads; it is killed if a
// test leaves it running.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

class ProgramProcess {
public:
    ProgramProcess(const QString& program, const QString& config, const QString& scratch,
                   rlim_t fileSizeLimit = RLIM_INFINITY)
        : config_(config), errors_(scratch + "/stderr.txt") {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", scratch + "/home");
        env.insert("XDG_CONFIG_HOME", scratch + "/home/config");
        env.insert("XDG_DATA_HOME", scratch + "/home/data");
        process_.setProcessEnvironment(env);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(errors_);
        process_.setChildProcessModifier([fileSizeLimit] {
            // The dispositions and mask a login shell gives its children.
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGXFSZ})
                std::signal(signal, SIG_DFL);
            if (fileSizeLimit != RLIM_INFINITY) {
                const rlimit limit{fileSizeLimit, fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
        });
        process_.start(program, {"--config", config});
        process_.waitForStarted(10000);
    }
    ~ProgramProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool Running() const { return process_.state() == QProcess::Running; }
    QString LockPath() const { return config_ + ".lock"; }

    // Waits until the program holds its configuration and then waits for
    // something (the user, at a box or in its window): it takes hardly any
    // processor time for half a second. False after 30 s or when it ended.
    bool WaitUntilWaiting() {
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(LockPath())) {
            if (!Running() || waited.elapsed() > 30000) return false;
            QThread::msleep(20);
        }
        const long tenth = ::sysconf(_SC_CLK_TCK) / 10; // a tenth of a second of processor time
        long before = CpuTicks();
        while (Running() && waited.elapsed() < 30000) {
            QThread::msleep(500);
            const long now = CpuTicks();
            if (now - before <= tenth / 2) return true;
            before = now;
        }
        return false;
    }

    void Signal(int signal) { ::kill(static_cast<pid_t>(process_.processId()), signal); }
    // True when it ended by itself within `ms`.
    bool Ended(int ms) { return process_.waitForFinished(ms); }
    bool EndedNormally() const {
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }
    QString HowItEnded() const {
        return process_.exitStatus() == QProcess::CrashExit
                   ? QStringLiteral("killed by a signal")
                   : QStringLiteral("exit code %1").arg(process_.exitCode());
    }
    QString ErrorOutput() const {
        QFile file(errors_);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    // The processor time the program used so far, in clock ticks.
    long CpuTicks() const {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process_.processId()));
        if (!stat.open(QIODevice::ReadOnly)) return 0;
        const QByteArray text = stat.readAll();
        // After the command's name in parentheses: state is field 3, utime 14, stime 15.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        return fields.size() > 12 ? fields[11].toLong() + fields[12].toLong() : 0;
    }

    QString config_;
    QString errors_;
    QProcess process_;
};
