// SPDX-License-Identifier: GPL-3.0-or-later
// Writing values end to end: the core session, the poll cycle and the bus
// simulator on a pseudo-terminal. A write confirmed and read back equal, one
// the slave refuses with an exception, one to a slave that never answers, one
// the device confirms but does not keep, registers that may not be written,
// a second write while one is under way, and the link closed mid-write; each
// with its frame-monitor line and its line of writes.csv.
#include "app/core_session.h"
#include "app/register_writer.h"
#include "app/write_log.h"
#include "link/frame_preview_queue.h"
#include "registers/register_write_keys.h"
#include "registers/table_snapshot.h"
#include "support/bus_simulator_process.h"
#include "support/program_config.h"
#include "support/qt_printers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Spins the Qt event loop in 5 ms slices until the condition holds, so queued signals from the
// session and its poll cycle get delivered while waiting; returns false once more than limitMs has
// passed without it.
bool WaitFor(const std::function<bool()>& condition, int limitMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Each value is the index of a register in the order SetUp appends them, so this list and the Add
// calls must be changed together.
enum Slot { Setpoint, Real, Ignoring, ReadOnly, Input, Refusing, Silent };

class WriteE2e : public ::testing::Test {
protected:
    // argc and argv are declared before app because members are built in declaration order, and
    // QCoreApplication keeps using them for its whole life.
    int argc = 1;
    char name[4] = "e2e";
    char* argv[1] = {name};
    QCoreApplication app{argc, argv};
    QTemporaryDir dir;
    // Slave 2 answers with exceptions, slave 3 never answers, and writes to register 44 are
    // acknowledged but not kept; the Refusing, Silent and Ignoring slots rely on exactly these
    // settings.
    BusSimulatorProcess sim{{"--baud", "115200", "--slaves", "1-3", "--exception", "2",
                             "--silent", "3", "--ignore-writes", "44", "--verbose"}};
    // Optional, so the session is built only after SetUp has written the configuration file it
    // reads.
    std::optional<CoreSession> session;
    FramePreviewQueue monitor;
    // Filled by the writer's finished signal, one entry per completed write, in the order they
    // complete.
    std::vector<WriteOutcome> outcomes;

    // Appends one register to the list, then stores its write permission and optional limits under
    // the index it has just been given, RegisterCount() - 1.
    void Add(ProgramSettings& s, RegisterLineGroup lines, bool writable,
             std::optional<double> lower = {}, std::optional<double> upper = {}) {
        // Time enough for a loaded machine: no case here is about speed.
        lines[4] = QStringLiteral("Timeout: 500");
        s.List.Append(lines);
        RegisterDefinition reg;
        reg.WriteAllowed = writable;
        reg.WriteMin = lower;
        reg.WriteMax = upper;
        StoreWriteKeys(reg, s.List, s.List.RegisterCount() - 1);
    }

    void SetUp() override {
        ASSERT_TRUE(sim.Started());
        ProgramSettings s;
        // The converter name is the simulator's pseudo-terminal path, and the same name is later
        // given to Connect.
        s.SelectedConverterName = QString::fromStdString(sim.DevicePath());
        s.Baudrate = 4; // 115200
        Add(s, TestRegister("Nastawa", 1, 40, ValueType::Word, 1, "°C"), true, 0.0, 500.0);
        Add(s, TestRegister("Nastawa REAL", 1, 42, ValueType::Real, 2), true);
        Add(s, TestRegister("Nie trzyma", 1, 44, ValueType::Word), true);
        Add(s, TestRegister("Tylko odczyt", 1, 0, ValueType::Word), false);
        Add(s, TestRegister("Wejście", 1, 46, ValueType::Word, 0, "", RegisterKind::Input), true);
        Add(s, TestRegister("Odmawia", 2, 40, ValueType::Word), true);
        Add(s, TestRegister("Milczy", 3, 40, ValueType::Word), true);
        ASSERT_TRUE(WriteConfig(dir.filePath("config.ini"), s).Ok);
        session.emplace(dir.filePath("config.ini"));
        session->Start();
        // A point separator makes the table show "31.6", the text the first test compares against.
        session->Poll().DecimalSeparator = '.';
        // Active, so the frame lines are kept for MonitorLines to read.
        monitor.SetActive(true);
        session->SetFramePreview(&monitor);
        // Connected before any write, so every outcome lands in outcomes.
        QObject::connect(&session->Writer(), &RegisterWriter::finished,
                         [this](const WriteOutcome& o) { outcomes.push_back(o); });
        session->Connect(s.SelectedConverterName);
        // Tests run only once the link reports online; if the wait fails, SetUp stops with an
        // assertion.
        ASSERT_TRUE(WaitFor([&] { return session->Link().Online.load() == 1; }));
    }
    void TearDown() override {
        // A failed assertion in SetUp can leave session empty, hence the check.
        if (session) session->StopPolling();
    }

    // Proposes and sends `typed` to `slot`; waits for the end of that write.
    WriteOutcome Write(int slot, const QString& typed) {
        const WriteProposal p = session->Writer().Propose(slot, typed);
        EXPECT_TRUE(p.Ok()) << p.Refusal.toStdString();
        // The count taken before sending lets the wait ignore outcomes of earlier writes.
        const size_t before = outcomes.size();
        // An empty string from Send means the write was accepted; otherwise Send returns the
        // refusal text.
        EXPECT_EQ(session->Writer().Send(p), QString());
        EXPECT_TRUE(WaitFor([&] { return outcomes.size() > before; }));
        // On time-out a default WriteOutcome is returned, so the caller's checks fail instead of
        // reading past the vector.
        return outcomes.size() > before ? outcomes.back() : WriteOutcome{};
    }

    std::vector<std::string> MonitorLines() {
        std::vector<std::string> lines;
        for (const PreviewLine& line : monitor.Take(0).Lines) lines.push_back(line.Text);
        return lines;
    }

    // Reads writes.csv beside the configuration file; a missing file gives an empty list, and
    // lines are split on CRLF with empty ones dropped.
    QStringList LogLines() const {
        QFile file(WriteLogPath(dir.filePath("config.ini")));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    }
};

// True when any line contains part as a substring, so monitor lines can be matched by a
// distinctive middle piece.
bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(WriteE2e, AConfirmedWriteReadBackEqualIsWrittenAndLogged) {
    // "31,57" written with a comma is accepted and rounded to one decimal, 31.6; the word 013C is
    // 316, so the value goes out scaled by ten, and the frame begins slave 01, function 06,
    // address 0028 (40), word 013C.
    const WriteProposal p = session->Writer().Propose(Setpoint, "31,57");
    ASSERT_TRUE(p.Ok());
    EXPECT_EQ(p.NewValue, "31.6 °C");
    EXPECT_EQ(p.WordsText, "013C");
    EXPECT_EQ(p.FrameText.left(18), "01 06 00 28 01 3C ");

    const WriteOutcome o = Write(Setpoint, "31,57");
    EXPECT_TRUE(o.Written) << o.Message.toStdString();
    EXPECT_EQ(o.Message, "Nastawa: zapisano 31.6 °C.");
    // The poll cycle reads the new value too.
    EXPECT_TRUE(WaitFor([&] {
        TableSnapshot snapshot;
        TakeTableSnapshot(session->Table(), snapshot);
        return snapshot.Slots[Setpoint].ValueText == "31.6";
    }));

    // Two registers by function 16.
    const WriteOutcome real = Write(Real, "-12.5");
    EXPECT_TRUE(real.Written) << real.Message.toStdString();

    // The monitor must show both the writer's summary line and the request frame exactly as
    // proposed.
    const std::vector<std::string> lines = MonitorLines();
    EXPECT_TRUE(Contains(lines, "ZAPIS Nastawa = 31.6 °C: Nastawa: zapisano 31.6 °C."));
    EXPECT_TRUE(Contains(lines, p.FrameText.toStdString())) << "the request as sent";
    const QStringList log = LogLines();
    ASSERT_EQ(log.size(), 3); // heading and two writes
    EXPECT_EQ(log[0], WriteLogHeading().trimmed());
    // ";Nastawa;1;40;" pins the name, slave and address fields; the line then ends with value,
    // words and message.
    EXPECT_TRUE(log[1].contains(";Nastawa;1;40;")) << log[1].toStdString();
    EXPECT_TRUE(log[1].endsWith(";31.6 °C;013C;Nastawa: zapisano 31.6 °C.")) << log[1].toStdString();
    EXPECT_TRUE(log[2].contains(";Nastawa REAL;1;42;")) << log[2].toStdString();
    EXPECT_EQ(real.LogError, QString());
}

// The write itself goes on; the outcome says the log did not get its line.
TEST_F(WriteE2e, ALogThatCannotBeWrittenIsToldWithTheOutcome) {
    const QString path = WriteLogPath(dir.filePath("config.ini"));
    ASSERT_TRUE(QDir().mkpath(path)); // a folder where the file should be
    const WriteOutcome o = Write(Setpoint, "12");
    EXPECT_TRUE(o.Written) << o.Message.toStdString();
    // Either separator style is accepted, since the message may give the path in native form.
    EXPECT_TRUE(o.LogError.contains(QDir::toNativeSeparators(path)) || o.LogError.contains(path))
        << o.LogError.toStdString();
    // With the folder removed, the log file can be created again for the next write.
    ASSERT_TRUE(QDir(path).removeRecursively());
    const WriteOutcome next = Write(Setpoint, "13");
    EXPECT_EQ(next.LogError, QString()) << "the next line went in";
    // The heading plus the line of the second write; the first write left no line.
    EXPECT_EQ(LogLines().size(), 2);
}

TEST_F(WriteE2e, ADeviceThatDoesNotKeepTheValueIsToldWithWhatCameBack) {
    // Register 44 is the one the simulator acknowledges but does not store, so the read-back gives
    // 0 and Written stays false.
    const WriteOutcome o = Write(Ignoring, "777");
    EXPECT_FALSE(o.Written);
    EXPECT_EQ(o.Message, "Nie trzyma: urządzenie potwierdziło zapis, ale odczytano 0 zamiast 777.");
    // After the switch the message text follows the language, while the register name stays as
    // configured.
    session->SetLanguage(Language::English);
    const WriteOutcome again = Write(Ignoring, "778");
    EXPECT_EQ(again.Message,
              "Nie trzyma: the device confirmed the write, but 0 was read back instead of 778.");
}

TEST_F(WriteE2e, AnExceptionIsShownWithItsMeaning) {
    // Slave 2 answers with an exception; the message carries its code, and the log still gets a
    // line ending with that same message.
    const WriteOutcome o = Write(Refusing, "5");
    EXPECT_FALSE(o.Written);
    EXPECT_EQ(o.Message, "Odmawia: urządzenie odrzuciło zapis, wyjątek 4 (błąd urządzenia).");
    const QStringList log = LogLines();
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[1].endsWith(";" + o.Message));
}

TEST_F(WriteE2e, ASilentSlaveEndsAfterTheTimeOutWithTheReason) {
    const WriteOutcome o = Write(Silent, "5");
    EXPECT_FALSE(o.Written);
    // Its reads time out as well, so it may still be held when the write comes.
    EXPECT_TRUE(o.Message == "Milczy: brak odpowiedzi w ciągu 515 ms; zapis niepotwierdzony." ||
                o.Message.startsWith("Milczy: urządzenie wciąż nie odpowiadało"))
        << o.Message.toStdString();
}

TEST_F(WriteE2e, RegistersNotOpenToWritingAreRefusedAndNothingIsSent) {
    RegisterWriter& writer = session->Writer();
    EXPECT_EQ(writer.RefusalOf(ReadOnly),
              "Ten rejestr nie pozwala na zapis: zaznacz „Zapis dozwolony” w jego ustawieniach.");
    EXPECT_EQ(writer.RefusalOf(Input), "Zapisać można tylko rejestr typu HOLDING (funkcja 3).");
    EXPECT_EQ(writer.RefusalOf(Setpoint), QString());
    const WriteProposal above = writer.Propose(Setpoint, "500.1");
    EXPECT_EQ(above.Refusal, "Wartość jest powyżej górnej granicy zapisu (500).");
    // Given a refused proposal, Send returns the refusal and sends nothing.
    EXPECT_EQ(writer.Send(above), above.Refusal);
    EXPECT_EQ(writer.Propose(Setpoint, "dwa").Refusal, "„dwa” nie jest liczbą.");
    session->SetLanguage(Language::English);
    EXPECT_EQ(writer.RefusalOf(ReadOnly),
              "This register does not allow writing: tick \"Writing allowed\" in its settings.");
    EXPECT_EQ(writer.Propose(Setpoint, "-1").Refusal,
              "The value is below the lower write limit (0).");
    EXPECT_EQ(writer.Propose(Setpoint, "nan").Refusal,
              "The value is not a finite number (NaN or infinity).");
    // A value outside what the REAL type can hold is refused when the proposal is made.
    EXPECT_EQ(writer.Propose(Real, "1e39").Refusal,
              "The value does not fit the range of the type REAL.");
    // Lets any queued finished signal arrive before checking that none came.
    QCoreApplication::processEvents();
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(LogLines().isEmpty()) << "nothing went out, nothing is logged";
}

TEST_F(WriteE2e, ASecondWriteWhileOneIsUnderWayIsRefusedAndABrokenLinkIsNotRetried) {
    RegisterWriter& writer = session->Writer();
    const WriteProposal p = writer.Propose(Setpoint, "40");
    ASSERT_EQ(writer.Send(p), QString());
    // The first write is still pending because nothing was awaited, so a second Send to the same
    // register is refused with the name of the write under way.
    EXPECT_EQ(writer.Send(writer.Propose(Setpoint, "41")),
              "Zapis do rejestru Nastawa jeszcze trwa.");
    session->StopPolling(); // the link goes while the write waits for the bus
    // Either way, the first write still ends with an outcome.
    ASSERT_TRUE(WaitFor([&] { return !outcomes.empty(); }));
    EXPECT_TRUE(
        outcomes.back().Message.startsWith("Nastawa: połączenie przerwane w trakcie zapisu") ||
        outcomes.back().Message.startsWith("Nastawa: zapisano")) // it may have gone out first
        << outcomes.back().Message.toStdString();
    // With the link closed, a new Send is refused before anything goes out.
    EXPECT_EQ(writer.Send(writer.Propose(Setpoint, "42")),
              "Brak połączenia z konwerterem: nic nie wysłano.");
}

} // namespace
