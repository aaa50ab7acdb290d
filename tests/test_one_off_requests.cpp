// SPDX-License-Identifier: GPL-3.0-or-later
// One-off requests through the core session, between the poll cycle's reads,
// on the bus simulator: a read, a write's echo, a dead slave, exceptions, and
// no link. Outcomes arrive on the session's thread.
#include "app/core_session.h"
#include "numbers/number_format.h"
#include "registers/table_snapshot.h"
#include "support/bus_simulator_process.h"
#include "support/live_bus.h"
#include "support/program_config.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Reads the text a slot shows from a snapshot of the session's table, so the check sees what a
// view of the table would show; slot must lie within the table.
QString Shown(const CoreSession& session, int slot) {
    TableSnapshot snapshot;
    TakeTableSnapshot(session.Table(), snapshot);
    return QString::fromStdString(snapshot.Slots[size_t(slot)].ValueText);
}

class OneOffSession : public ::testing::Test {
protected:
    // argc and argv are members so that they outlive the QCoreApplication built from them. Members
    // are built in declaration order, so the application exists before the simulator process and
    // the session.
    int argc = 1;
    char name[8] = "one-off";
    char* argv[1] = {name};
    QCoreApplication app{argc, argv};
    // Slave 1 answers, 2 is dead, 3 answers every request with exception 4.
    BusSimulatorProcess sim{{"--baud", "115200", "--slaves", "1-3", "--silent", "2",
                             "--exception", "3"}};
    CoreSession session;

    void SetUp() override {
        ASSERT_TRUE(sim.Started());
        session.ChangeSettings([](ProgramSettings& s) { s.Baudrate = 4; });
        session.List().Append(TestRegister("Temperatura", 1, 0, ValueType::Word, 1));
        session.List().Append(TestRegister("Licznik", 1, 34, ValueType::DWord));
        session.ApplyRegisterList();
        session.Connect(QString::fromStdString(sim.DevicePath()));
        // A test begins only once slot 0 shows "30.0", so polling is running and the first
        // register has been read before any one-off request goes out.
        ASSERT_TRUE(LiveBus::WaitUntil([&] { return Shown(session, 0) == "30.0"; }));
    }

    // Sends `request` and waits for its outcome, taking the session's events.
    OneOffOutcome Send(OneOffRequest request) {
        // got stays empty until the callback runs; onCaller records whether it ran on the thread
        // that called SendOneOff.
        std::optional<OneOffOutcome> got;
        QThread* const caller = QThread::currentThread();
        bool onCaller = false;
        session.SendOneOff(std::move(request), &session, [&](const OneOffOutcome& o) {
            onCaller = QThread::currentThread() == caller;
            got = o;
        });
        // Checked straight after the call: the callback must not run from within SendOneOff, even
        // when the outcome is known at once.
        EXPECT_FALSE(got) << "never from within the call";
        EXPECT_TRUE(LiveBus::WaitUntil([&] {
            // processEvents inside the wait delivers the queued outcome to this thread; without it
            // got would never be set.
            QCoreApplication::processEvents();
            return got.has_value();
        }));
        EXPECT_TRUE(onCaller) << "handed over to the session's thread";
        // When the wait times out an empty outcome is returned, so the caller's checks fail
        // instead of the test crashing.
        return got.value_or(OneOffOutcome{});
    }
};

// Appends the frame's CRC as the two bytes the frames carry: the computed value's high byte first,
// then its low byte.
std::vector<uint8_t> WithCrc(std::vector<uint8_t> frame) {
    const uint16_t crc = CModbus::Crc16(frame.data(), frame.size());
    frame.push_back(uint8_t(crc >> 8));
    frame.push_back(uint8_t(crc & 0xFF));
    return frame;
}

TEST_F(OneOffSession, ReadsTwoRegistersBetweenPollsAndPollingGoesOn) {
    // Slave 1, function 3, address 22, two registers, a 200 ms time-out: the request frame is 1,
    // 3, 0, 22, 0, 2 plus CRC.
    OneOffRequest request = OneOffRequest::Read(1, 3, 22, 2, 200'000);
    request.Name = "Kolejność";
    const OneOffOutcome outcome = Send(request);
    ASSERT_EQ(outcome.Result, OneOffResult::Reply);
    EXPECT_EQ(outcome.Sent, WithCrc({1, 3, 0, 22, 0, 2}));
    EXPECT_EQ(outcome.ReadData(), (std::vector<uint8_t>{0x47, 0xF1, 0x20, 0x00}))
        << "123456.0 as the simulator keeps it at address 22 (ABCD)";

    // The poll cycle still reads its registers, and neither took the reply.
    session.TakePassCount();
    // TakePassCount returns the count and clears it, so the first call drops passes from before; a
    // later count above 0 proves a whole pass ended after the one-off.
    ASSERT_TRUE(LiveBus::WaitUntil([&] { return session.TakePassCount() > 0; }));
    EXPECT_EQ(Shown(session, 0), "30.0");

    // A few in a row, each answered.
    for (uint16_t address : {0, 4, 28}) {
        // Function 4 at three addresses, one register each: each reply carries two data bytes.
        const OneOffOutcome next = Send(OneOffRequest::Read(1, 4, address, 1, 200'000));
        EXPECT_EQ(next.Result, OneOffResult::Reply) << address;
        EXPECT_EQ(next.ReadData().size(), 2u);
    }
}

TEST_F(OneOffSession, AWriteIsAnsweredByItsEcho) {
    OneOffRequest write;
    write.Slave = 1;
    write.Pdu = {6, 0, 0, 0x01, 0x2C}; // 300 into the register the table polls
    // A function 6 write is answered by an echo of the request, so Reply must equal Sent byte for
    // byte.
    write.Expect = OneOffRequest::ReplyKind::Echo;
    write.TimeoutUs = 200'000;
    const OneOffOutcome outcome = Send(write);
    ASSERT_EQ(outcome.Result, OneOffResult::Reply);
    EXPECT_EQ(outcome.Reply, outcome.Sent);

    // Function 16's confirmation: slave, function, address, count, CRC.
    OneOffRequest block;
    block.Slave = 1;
    block.Pdu = {16, 0, 0, 0, 1, 2, 0x01, 0x2C};
    // Function 16's confirmation is not an echo, so its length, 8 bytes, is given instead.
    block.ReplyLength = 8;
    block.TimeoutUs = 200'000;
    const OneOffOutcome confirmed = Send(block);
    ASSERT_EQ(confirmed.Result, OneOffResult::Reply);
    EXPECT_EQ(confirmed.Reply, WithCrc({1, 16, 0, 0, 0, 1}));
    // The written 300 shows as 30.0 at one decimal place, the value the register already showed,
    // so the table looks unchanged.
    EXPECT_EQ(Shown(session, 0), "30.0");
}

TEST_F(OneOffSession, ADeadSlaveTimesOutAndExceptionsComeWithTheirCode) {
    // A 50 ms time-out keeps the wait for the dead slave short; Sent still holds the whole 8-byte
    // request though nothing came back.
    const OneOffOutcome dead = Send(OneOffRequest::Read(2, 3, 0, 2, 50'000));
    EXPECT_EQ(dead.Result, OneOffResult::Timeout);
    EXPECT_EQ(dead.Sent.size(), 8u);
    EXPECT_TRUE(dead.Reply.empty());

    const OneOffOutcome failing = Send(OneOffRequest::Read(3, 3, 0, 2, 200'000));
    EXPECT_EQ(failing.Result, OneOffResult::Exception);
    EXPECT_EQ(failing.ExceptionCode, 4);
    // An exception reply carries the function with its high bit set, 0x83, followed by the code,
    // 4.
    EXPECT_EQ(failing.Reply, WithCrc({3, 0x83, 4}));

    // Address 500 lies beyond the simulator's map, which it answers with exception 2.
    const OneOffOutcome pastTheMap = Send(OneOffRequest::Read(1, 3, 500, 2, 200'000));
    EXPECT_EQ(pastTheMap.Result, OneOffResult::Exception);
    EXPECT_EQ(pastTheMap.ExceptionCode, 2);

    // The polled slave went on answering throughout.
    EXPECT_EQ(Shown(session, 0), "30.0");
}

TEST_F(OneOffSession, WithoutALinkNothingIsSent) {
    // With polling stopped there is no link: the outcome is LinkGone and Sent stays empty.
    session.StopPolling();
    const OneOffOutcome outcome = Send(OneOffRequest::Read(1, 3, 0, 2, 200'000));
    EXPECT_EQ(outcome.Result, OneOffResult::LinkGone);
    EXPECT_TRUE(outcome.Sent.empty());

    // Slave 0 is the broadcast address; the request is Refused even once the link is back.
    OneOffRequest broadcast = OneOffRequest::Read(0, 3, 0, 2, 200'000);
    session.Connect(QString::fromStdString(sim.DevicePath()));
    EXPECT_EQ(Send(broadcast).Result, OneOffResult::Refused);
}

TEST_F(OneOffSession, AReceiverGoneTakesNothing) {
    bool called = false;
    {
        // The receiver is destroyed before its outcome can be delivered, so the callback must
        // never run.
        QObject receiver;
        session.SendOneOff(OneOffRequest::Read(1, 3, 0, 1, 200'000), &receiver,
                           [&](const OneOffOutcome&) { called = true; });
    }
    // A later request's outcome comes after the first one's.
    EXPECT_EQ(Send(OneOffRequest::Read(1, 3, 0, 1, 200'000)).Result, OneOffResult::Reply);
    // Outcomes arrive in order, so once the later request's outcome is in, the first's has been
    // handled; processEvents flushes anything still queued before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

} // namespace
