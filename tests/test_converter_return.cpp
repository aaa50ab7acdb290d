// SPDX-License-Identifier: GPL-3.0-or-later
// Reconnecting when the converter comes back, without a bus: which breaks
// mean the converter went away, the watch that looks for it, the texts of
// the gap, and the setting as config.ini keeps it.
#include "app/converter_return_texts.h"
#include "app/converter_return_watch.h"
#include "app/demo_configuration.h"
#include "app/program_settings.h"
#include "files/ini_file.h"
#include "link/converter_loss.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

// Runs the event loop until `condition` holds or `ms` have passed.
bool RunEventsUntil(const std::function<bool()>& condition, int ms) {
    // The condition is checked once more after the loop, so one that became true during the last
    // pass is still reported. Each pass waits at most 50 ms for events, so the deadline can be
    // passed by about that much.
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return condition();
}

// One row of the table: the failure's reason and errno, and whether ConverterWentAway should treat
// it as the converter gone. The name becomes the suffix of the test's name.
struct BreakCase {
    const char* name;
    OpenFailure::Reason reason;
    int error;
    bool wentAway;
};

class BreakKind : public ::testing::TestWithParam<BreakCase> {};

// By the table, NotFound counts as gone whatever the errno, even 0. Other counts only with EIO,
// ENODEV or ENXIO. Busy and PermissionDenied never count, so a timed-out write or an unknown error
// is not waited for.
TEST_P(BreakKind, OnlyAVanishedDeviceIsWaitedFor) {
    const BreakCase& c = GetParam();
    OpenFailure failure;
    failure.reason = c.reason;
    failure.error = c.error;
    EXPECT_EQ(ConverterWentAway(failure), c.wentAway);
}

// The generator turns each row's name into the test name, so names must be unique and usable as
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, BreakKind,
    ::testing::Values(BreakCase{"HangUp", OpenFailure::Reason::NotFound, ENODEV, true},
                      BreakCase{"NotFoundWithoutErrno", OpenFailure::Reason::NotFound, 0, true},
                      BreakCase{"UsbRemovedEio", OpenFailure::Reason::Other, EIO, true},
                      BreakCase{"NoSuchDevice", OpenFailure::Reason::Other, ENODEV, true},
                      BreakCase{"NoSuchAddress", OpenFailure::Reason::Other, ENXIO, true},
                      BreakCase{"WriteStuck", OpenFailure::Reason::Other, ETIMEDOUT, false},
                      BreakCase{"UnknownError", OpenFailure::Reason::Other, 0, false},
                      BreakCase{"Busy", OpenFailure::Reason::Busy, EBUSY, false},
                      BreakCase{"Permission", OpenFailure::Reason::PermissionDenied, EACCES,
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

// Members are initialised in declaration order, so the application exists before the watch is
// built. The name buffer of 6 holds "watch" and its terminator.
class Watch : public ::testing::Test {
protected:
    int argc = 1;
    char name[6] = "watch";
    char* argv[1] = {name};
    QCoreApplication app{argc, argv};

    // These are the answers the two callbacks give; tests flip them to play the converter
    // appearing and then opening.
    bool attached = false;
    bool opens = false;
    QStringList looked; // names asked for
    QStringList reopened;
    // The first callback is the look, logged in looked and answering attached. The second is the
    // reopen, logged in reopened and answering opens.
    ConverterReturnWatch watch{[this](const QString& n) {
                                   looked << n;
                                   return attached;
                               },
                               [this](const QString& n) {
                                   reopened << n;
                                   return opens;
                               }};
};

// Traced here: a look while not attached opens nothing. Once attached, every Check tries a reopen,
// so two Checks make 2 failed tries and no signal. The third try succeeds, emits returned once and
// ends the wait. A later Check leaves the count at 3.
TEST_F(Watch, ReopensOnlyOnceTheConverterIsThereAndUntilItOpens) {
    QList<QList<QDateTime>> returned;
    QObject::connect(&watch, &ConverterReturnWatch::returned,
                     [&](const QDateTime& l, const QDateTime& s, const QDateTime& b) {
                         returned.append({l, s, b});
                     });
    // Five seconds in the past, so the first time reported cannot be confused with times the watch
    // stamps itself.
    const QDateTime lost = QDateTime::currentDateTime().addSecs(-5);
    watch.Start("FT232R USB UART", lost);
    EXPECT_TRUE(watch.Waiting());

    watch.Check();
    EXPECT_EQ(looked, QStringList{"FT232R USB UART"});
    EXPECT_TRUE(reopened.isEmpty()) << "not attached: nothing is opened";

    // There, but it does not open yet (udev still at it): tried at the next look.
    attached = true;
    watch.Check();
    watch.Check();
    EXPECT_EQ(reopened.size(), 2);
    EXPECT_TRUE(watch.Waiting());
    EXPECT_EQ(returned.count(), 0);

    opens = true;
    const QDateTime beforeOpen = QDateTime::currentDateTime();
    watch.Check();
    EXPECT_FALSE(watch.Waiting());
    ASSERT_EQ(returned.count(), 1);
    const QList<QDateTime> times = returned.takeFirst();
    EXPECT_EQ(times[0], lost);
    // times[1] comes from the look that first found the converter attached, before beforeOpen.
    // times[2] comes from the successful reopen, at or after it.
    EXPECT_LE(times[1], beforeOpen) << "seen back at the first look that found it";
    EXPECT_GE(times[2], beforeOpen);

    watch.Check();
    EXPECT_EQ(reopened.size(), 3) << "no look once it is back";
}

// Stop reports true only while a wait was running. After it, Check does not even look, although
// the converter would be there and open.
TEST_F(Watch, StopEndsTheLooks) {
    watch.Start("/dev/serial/by-id/usb-FTDI-if00-port0", QDateTime::currentDateTime());
    EXPECT_TRUE(watch.Stop());
    EXPECT_FALSE(watch.Stop()) << "was not waiting any more";
    attached = opens = true;
    watch.Check();
    EXPECT_TRUE(looked.isEmpty());
}

// Start arms periodic looks on its own. After the first look, running the loop for two intervals
// allows at most 3 more looks. For example, an interval of 1 s over 2 s gives about 2, plus one at
// the edge, which shows the looks run on a timer and not in a busy loop.
TEST_F(Watch, LooksAtItsIntervalNotInALoop) {
    watch.Start("/dev/ttyUSB0", QDateTime::currentDateTime());
    ASSERT_TRUE(RunEventsUntil([&] { return !looked.isEmpty(); }, 10000));
    const qsizetype first = looked.size();
    RunEventsUntil([] { return false; }, int(ConverterReturnWatch::CheckInterval.count()) * 2);
    // A slow machine looks fewer times, never more.
    EXPECT_LE(looked.size() - first, 3);
}

// Same day: 23:59:58.250 to 23:59:59.750 is a 1.5 s gap, shown as times only and starting "(1".
// Across midnight, to 00:00:01.250 is 3 s, and both dates appear. startsWith leaves the rest of
// the duration text free.
TEST(ConverterReturnTexts, TheGapGivesBothTimesAndTheDatesOnlyAcrossMidnight) {
    const QDateTime lost(QDate(2026, 12, 13), QTime(23, 59, 58, 250));
    const QDateTime sameDay(QDate(2026, 12, 13), QTime(23, 59, 59, 750));
    const QDateTime nextDay(QDate(2026, 12, 14), QTime(0, 0, 1, 250));
    const QString gap = LinkGapText(lost, sameDay, Language::Polish);
    EXPECT_TRUE(gap.startsWith("Przerwa w połączeniu: 23:59:58.250 – 23:59:59.750 (1"))
        << gap.toStdString();
    EXPECT_TRUE(LinkGapText(lost, nextDay, Language::English)
                    .startsWith("Connection gap: 2026-12-13 23:59:58.250 – 2026-12-14 00:00:01.250 (3"));
}

// The setting as config.ini keeps it: on for a new configuration, off for
// one written before the key, and the key written only once set.
class ReconnectSetting : public ::testing::Test {
protected:
    // Each test gets a fresh empty folder, so config.ini does not exist until a test writes it.
    QTemporaryDir dir;
    QString Path() const { return dir.filePath("config.ini"); }
    // A missing file reads as empty bytes, so comparisons work before the first write.
    QByteArray Bytes() const {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Writes the text as given, CRLF endings included.
    void Store(const char* text) {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The value is preset to false, so a true result can come only from ReadProgramSettings. The
    // read must also succeed.
    bool Read() const {
        ProgramSettings s;
        s.ReconnectOnReturn = false;
        EXPECT_TRUE(ReadProgramSettings(Path(), s).Ok);
        return s.ReconnectOnReturn;
    }
};

// With no file at all, the setting reads as on.
TEST_F(ReconnectSetting, ANewConfigurationReconnects) {
    EXPECT_TRUE(Read());
}

struct StoredCase {
    const char* name;
    const char* text;
    bool on;
};

class StoredReconnect : public ReconnectSetting,
                        public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredReconnect, ReadsAsStored) {
    Store(GetParam().text);
    EXPECT_EQ(Read(), GetParam().on);
}

// A file with [Options] but no key reads as off, and so does an empty file. Only a missing file
// counts as a new configuration. Explicit values read as stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredReconnect,
    ::testing::Values(StoredCase{"WrittenBeforeTheKey", "[Options]\r\nAutoConnect=1\r\n", false},
                      StoredCase{"Empty", "", false},
                      StoredCase{"On", "[Options]\r\nReconnectOnReturn=1\r\n", true},
                      StoredCase{"Off", "[Options]\r\nReconnectOnReturn=0\r\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Settings as constructed write no key, and writing twice gives identical bytes. Once turned on
// the key is written, and turning it off again writes "=0".
TEST_F(ReconnectSetting, AFileWithoutTheKeyIsWrittenAsBeforeUntilItIsOn) {
    ProgramSettings s;
    ASSERT_TRUE(WriteProgramSettings(Path(), s).Ok);
    const QByteArray off = Bytes();
    EXPECT_FALSE(off.contains("ReconnectOnReturn"));
    ASSERT_TRUE(WriteProgramSettings(Path(), s).Ok);
    EXPECT_EQ(Bytes(), off);

    s.ReconnectOnReturn = true;
    ASSERT_TRUE(WriteProgramSettings(Path(), s).Ok);
    EXPECT_TRUE(Read());
    // Turned off again, it stays off rather than reading as a new configuration.
    s.ReconnectOnReturn = false;
    ASSERT_TRUE(WriteProgramSettings(Path(), s).Ok);
    EXPECT_TRUE(Bytes().contains("ReconnectOnReturn=0"));
    EXPECT_FALSE(Read());
}

// UseDemoBus alone turns the reconnect on.
TEST(DemoReconnect, TheDemoConfigurationReconnects) {
    ProgramSettings s;
    UseDemoBus(s, "/run/user/1000/telmaro/demo-1/bus");
    EXPECT_TRUE(s.ReconnectOnReturn);
}

} // namespace
