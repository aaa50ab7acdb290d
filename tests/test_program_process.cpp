// SPDX-License-Identifier: GPL-3.0-or-later
// The program's executable as a process, as a user, a logout or a service
// stop meets it: quit signals while a box waits for the user, recording into
// a file that reaches the file-size limit, a stored converter that is not
// attached, a --config file that is no configuration.
#include "support/bus_simulator_process.h"
#include "support/program_config.h"
#include "support/program_process.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <ostream>

namespace {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class ProgramAsProcess : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Config() const { return dir.filePath("config.ini"); }
    std::unique_ptr<ProgramProcess> Start(rlim_t fileSizeLimit = RLIM_INFINITY) {
        return std::make_unique<ProgramProcess>(TELMARO_PROGRAM, Config(), dir.path(),
                                                fileSizeLimit);
    }
};

// ---- Quit signals -------------------------------------------------------------

// What is open when the signal comes, and what the close may write.
enum class Opened {
    Nothing,       // the window, a valid configuration: written at the end
    CountBox,      // the box about NodeNumbers=2147483647: written at the end
    TooLargeBoxes, // the box about a 17 MB file, and at the end the box about not writing it
};

struct QuitCase {
    const char* name;
    Opened opened;
    int signal;
    bool twice; // a second signal while the program closes
};

void PrintTo(const QuitCase& c, std::ostream* out) {
    *out << c.name;
}

class QuitSignal : public ProgramAsProcess, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitSignal, EndsTheProgramWithTheSaveRulesOfAClose) {
    const QuitCase& c = GetParam();
    ProgramSettings settings;
    settings.List.Append(TestRegister("Kocioł", 1, 0, ValueType::Word));
    settings.ChartTitle = "Kotłownia";
    ASSERT_TRUE(WriteConfig(Config(), settings).Ok);
    QByteArray before = ReadFile(Config());
    if (c.opened == Opened::CountBox) {
        before.replace("NodeNumbers=1", "NodeNumbers=2147483647");
        WriteFile(Config(), before);
    } else if (c.opened == Opened::TooLargeBoxes) {
        // Larger than a configuration may be: read nowhere, written never.
        const QByteArray comment = "; " + QByteArray(1000, 'x') + "\n";
        before.reserve(17 * 1024 * 1024 + 2000);
        while (before.size() <= 17 * 1024 * 1024)
            before += comment;
        WriteFile(Config(), before);
    }

    auto program = Start();
    ASSERT_TRUE(program->WaitUntilWaiting()) << program->HowItEnded().toStdString();
    program->Signal(c.signal);
    if (c.twice) {
        QThread::msleep(50);
        program->Signal(SIGTERM);
    }
    ASSERT_TRUE(program->Ended(5000)) << "still running 5 s after the signal";
    EXPECT_TRUE(program->EndedNormally()) << program->HowItEnded().toStdString();
    EXPECT_FALSE(QFileInfo::exists(program->LockPath())) << "the lock is given back";

    const QByteArray after = ReadFile(Config());
    if (c.opened == Opened::TooLargeBoxes) {
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(QCryptographicHash::hash(after, QCryptographicHash::Md5),
                  QCryptographicHash::hash(before, QCryptographicHash::Md5))
            << "a file too large to read is never written";
        // Nobody answers a box on the way out: what it says goes to stderr.
        const QString errors = program->ErrorOutput();
        EXPECT_TRUE(errors.contains("Nie można zapisać pliku " + Config())) << errors.toStdString();
    } else {
        // Written as the window's close writes it.
        EXPECT_TRUE(after.contains("NodeNumbers=1\n")) << after.toStdString();
        EXPECT_TRUE(after.contains("Name=Kocioł")) << after.toStdString();
        EXPECT_TRUE(after.contains("Title=Kotłownia")) << after.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    WhileOpen, QuitSignal,
    ::testing::Values(QuitCase{"TermInTheWindow", Opened::Nothing, SIGTERM, false},
                      QuitCase{"TermAtTheCountBox", Opened::CountBox, SIGTERM, false},
                      QuitCase{"IntAtTheCountBox", Opened::CountBox, SIGINT, false},
                      QuitCase{"HupAtTheCountBox", Opened::CountBox, SIGHUP, false},
                      QuitCase{"TermAtTheSizeBox", Opened::TooLargeBoxes, SIGTERM, false},
                      QuitCase{"IntAtTheSizeBox", Opened::TooLargeBoxes, SIGINT, false},
                      QuitCase{"HupAtTheSizeBox", Opened::TooLargeBoxes, SIGHUP, false},
                      QuitCase{"TwiceAtTheSizeBox", Opened::TooLargeBoxes, SIGTERM, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The file-size limit ---------------------------------------------------------

// Recording at "Max." under `ulimit -f`: the file grows up to the limit and
// no further, never ends in part of a line, and the program goes on running
// and ends as usual, writing its configuration.
TEST_F(ProgramAsProcess, RecordingUpToTheFileSizeLimitKeepsTheProgramAndWholeLines) {
    BusSimulatorProcess sim({"--baud", "115200"});
    ASSERT_TRUE(sim.Started());
    const QString recording = dir.filePath("pomiary.csv");
    ProgramSettings settings;
    settings.List.Append(TestRegister("Temperatura", 1, 0, ValueType::Word));
    settings.AutoConnect = true;
    settings.SelectedConverterName = QString::fromStdString(sim.DevicePath());
    settings.Baudrate = 4; // 115200
    settings.AcquisitionEnable = true;
    settings.AcquisitionPeriod = 0; // "Max "
    settings.SaveFileName = recording;
    settings.SaveLp = true;
    settings.SaveTime = true;
    settings.SaveR[0] = true;
    ASSERT_TRUE(WriteConfig(Config(), settings).Ok);
    ASSERT_TRUE(SaveRecordingFileName(Config(), recording).Ok);
    const QDateTime configWritten = QFileInfo(Config()).lastModified();
    constexpr rlim_t limit = 4096; // far above the configuration's size

    auto program = Start(limit);
    // A line is some 25 bytes: the next would not fit.
    QElapsedTimer waited;
    waited.start();
    while (QFileInfo(recording).size() < static_cast<qint64>(limit) - 40 &&
           waited.elapsed() < 30000 && program->Running())
        QThread::msleep(50);
    QThread::msleep(1000); // lines keep coming and are left out
    ASSERT_TRUE(program->Running()) << program->HowItEnded().toStdString();
    program->Signal(SIGTERM);
    ASSERT_TRUE(program->Ended(5000));
    EXPECT_TRUE(program->EndedNormally()) << program->HowItEnded().toStdString();
    EXPECT_FALSE(QFileInfo::exists(program->LockPath()));
    EXPECT_GT(QFileInfo(Config()).lastModified(), configWritten)
        << "the configuration is written at the end";

    const QByteArray bytes = ReadFile(recording);
    EXPECT_GE(bytes.size(), static_cast<qint64>(limit) - 40);
    EXPECT_LE(bytes.size(), static_cast<qint64>(limit));
    ASSERT_TRUE(bytes.endsWith("\r\n")) << bytes.right(40).toStdString();
    const QRegularExpression whole("^[1-9][0-9]*;[0-9]+:[0-9]+:[0-9]+:[0-9]+;300;$");
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // after the last line end
    for (QByteArray line : lines) {
        ASSERT_TRUE(line.endsWith('\r'));
        line.chop(1);
        EXPECT_TRUE(whole.match(QString::fromUtf8(line)).hasMatch()) << line.toStdString();
    }
}

// ---- The stored converter --------------------------------------------------------

// Not attached at start, without automatic connection: after a start and
// an end the configuration names it still, whatever this computer has.
TEST_F(ProgramAsProcess, AStoredConverterThatIsNotAttachedIsWrittenBackUnchanged) {
    for (const char* name :
         {"/dev/ttyUSB97", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
          "USB-RS485 Kotłownia"}) {
        SCOPED_TRACE(name);
        ProgramSettings settings;
        settings.List.Append(TestRegister("Kocioł", 1, 0, ValueType::Word));
        settings.SelectedConverterName = QString::fromUtf8(name);
        ASSERT_TRUE(WriteConfig(Config(), settings).Ok);
        const QByteArray before = ReadFile(Config());

        auto program = Start();
        ASSERT_TRUE(program->WaitUntilWaiting()) << program->HowItEnded().toStdString();
        program->Signal(SIGTERM);
        ASSERT_TRUE(program->Ended(5000));
        EXPECT_TRUE(program->EndedNormally()) << program->HowItEnded().toStdString();

        ProgramSettings written;
        ASSERT_TRUE(ReadListFromFile(Config(), written, true).Ok());
        EXPECT_EQ(written.StoredConverterName, QString::fromUtf8(name));
        EXPECT_EQ(ReadFile(Config()), before) << "written back as it was";
    }
}

// ---- A file given as the configuration ------------------------------------------

struct GivenFile {
    const char* name;
    QByteArray bytes;
    bool configuration; // written at the end; any other file never is
};

void PrintTo(const GivenFile& c, std::ostream* out) {
    *out << c.name;
}

QByteArray Binary(int size) {
    QByteArray bytes(size, '\0');
    quint32 state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

class ConfigurationFile : public ProgramAsProcess,
                          public ::testing::WithParamInterface<GivenFile> {};

TEST_P(ConfigurationFile, IsWrittenOnlyWhenItIsOne) {
    const GivenFile& c = GetParam();
    WriteFile(Config(), c.bytes);
    const QDateTime before = QFileInfo(Config()).lastModified();

    auto program = Start();
    ASSERT_TRUE(program->WaitUntilWaiting()) << program->HowItEnded().toStdString();
    program->Signal(SIGTERM);
    ASSERT_TRUE(program->Ended(5000));
    EXPECT_TRUE(program->EndedNormally()) << program->HowItEnded().toStdString();
    EXPECT_FALSE(QFileInfo::exists(program->LockPath()));

    const QByteArray after = ReadFile(Config());
    if (c.configuration) {
        EXPECT_GT(QFileInfo(Config()).lastModified(), before) << "written at the end";
        EXPECT_TRUE(after.startsWith(c.bytes)) << after.toStdString();
        EXPECT_TRUE(after.contains("[Display_HEX]")) << after.toStdString();
    } else {
        EXPECT_EQ(after.size(), c.bytes.size());
        EXPECT_TRUE(after == c.bytes) << "the file's bytes are as they were";
        EXPECT_EQ(QFileInfo(Config()).lastModified(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Given, ConfigurationFile,
    ::testing::Values(GivenFile{"Binary", Binary(65536), false},
                      GivenFile{"TextWithoutSections", "Notatki z hali 2\npompa 3 do wymiany\n",
                                false},
                      GivenFile{"Configuration", "[Options]\nNodeNumbers=0\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
