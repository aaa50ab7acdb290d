// SPDX-License-Identifier: GPL-3.0-or-later
// One-off requests in the poll cycle on the scripted line: a late reply to
// one is never a register's, a held slave's request waits for the hold, and
// a link gone ends those waiting.
#include "support/scripted_poll_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

constexpr int64_t Ms = 1000;

class PollOneOffTest : public ::testing::Test, protected ScriptedPollLine {
protected:
    std::optional<OneOffOutcome> outcome;

    void SetUp() override {
        poll.SetPreviewSink(&preview);
        link.Open("FT232R USB UART");
    }
    // One DWORD of `slave` at address 0 in slot 0.
    void PollOneRegister(int slave) {
        std::lock_guard guard(table.Lock);
        RegisterDefinition& reg = table.Registers[0];
        reg.Slave = slave;
        reg.Address = 0;
        reg.WordCount = 2;
        reg.ValType = static_cast<int32_t>(ValueType::DWord);
        reg.Name = "R0";
        table.Count = 1;
    }
    // Function 6: register 0 of slave 1 set to 1, its echo awaited 20 ms.
    static OneOffRequest WriteOneToRegisterZero() {
        OneOffRequest write;
        write.Slave = 1;
        write.Pdu = {6, 0, 0, 0, 1};
        write.Expect = OneOffRequest::ReplyKind::Echo;
        write.TimeoutUs = 20 * Ms;
        return write;
    }
    void Queue(const OneOffRequest& request) {
        poll.OneOffs().Add(request, [this](const OneOffOutcome& o) { outcome = o; });
    }
    size_t WritesOf(uint8_t function) const {
        const auto writes = driver.Writes();
        return size_t(std::count_if(writes.begin(), writes.end(), [&](const auto& w) {
            return w.bytes.size() > 1 && w.bytes[1] == function;
        }));
    }
};

TEST_F(PollOneOffTest, ALateReplyToAOneOffReadIsNeverARegistersValue) {
    PollOneRegister(1);
    Tick();
    const std::array<uint8_t, 4> polled{0, 100, 0, 101}; // the model's registers 0 and 1
    ASSERT_EQ(Slot(0).RawData, polled);
    // The one-off asks the very question the register asks; its answer comes
    // after its time-out, with data no register of the model holds.
    bool lateOnce = true;
    driver.SetResponder([&](const ByteVector& request) {
        FakeSerialDriver::Reply reply = slaves(request);
        if (lateOnce) {
            lateOnce = false;
            reply = {ModbusReply(1, 3, {0xDE, 0xAD, 0xBE, 0xEF}), 60 * Ms};
        }
        return reply;
    });
    Queue(OneOffRequest::Read(1, 3, 0, 2, 20 * Ms));
    Tick();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->Result, OneOffResult::Timeout);
    EXPECT_FALSE(outcome->Sent.empty());

    bool sawLate = false;
    for (int i = 0; i < 400; ++i) {
        Tick();
        const RegisterDefinition reg = Slot(0);
        ASSERT_NE(reg.RawData, (std::array<uint8_t, 4>{0xDE, 0xAD, 0xBE, 0xEF}))
            << "after " << i << " calls";
        EXPECT_EQ(reg.LateReplyMs, 0u) << "the late reply is the one-off's, not the register's";
        for (const auto& [kind, text] : preview.Take()) {
            if (kind != PreviewLineKind::RxLate) continue;
            sawLate = true;
            EXPECT_EQ(text.rfind("Slave 1 Rx:", 0), 0u) << "named for no register: " << text;
        }
    }
    EXPECT_TRUE(sawLate) << "shown as a late reply";
    EXPECT_EQ(Slot(0).RawData, polled) << "polling went on";
    EXPECT_EQ(Slot(0).TimeoutCount, 0u);
}

TEST_F(PollOneOffTest, AHeldSlavesRequestWaitsForTheHoldToEnd) {
    PollOneRegister(2);
    slaves.silent = {2};
    driver.RecordWrites(true);
    Tick(); // the register's read times out: slave 2 is held
    ASSERT_EQ(Slot(0).TimeoutCount, 1u);
    const int64_t heldUntil = poll.LateReplies().HeldUntilUs(2);
    ASSERT_GT(heldUntil, clock.MonotonicUs());

    OneOffRequest write = WriteOneToRegisterZero();
    write.Slave = 2;
    Queue(write);
    while (!outcome && clock.MonotonicUs() < heldUntil + 100 * Ms) {
        Tick();
        if (clock.MonotonicUs() < heldUntil) {
            ASSERT_EQ(WritesOf(6), 0u) << "sent while held";
        }
    }
    ASSERT_TRUE(outcome);
    EXPECT_EQ(WritesOf(6), 1u);
    EXPECT_EQ(outcome->Result, OneOffResult::Timeout);
}

TEST_F(PollOneOffTest, TheLinkGoneEndsTheWaitingRequests) {
    PollOneRegister(1);
    Tick();
    const size_t written = driver.WriteCount();
    Queue(OneOffRequest::Read(1, 3, 0, 2, 20 * Ms));
    driver.Unplug();
    Tick();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->Result, OneOffResult::LinkGone);
    EXPECT_TRUE(outcome->Sent.empty());
    EXPECT_EQ(driver.WriteCount(), written);
}

TEST_F(PollOneOffTest, AWrongEchoIsABadReply) {
    PollOneRegister(1);
    Tick();
    driver.SetResponder([&](const ByteVector& request) -> FakeSerialDriver::Reply {
        if (request[1] != 6) return slaves(request);
        return {WithModbusCrc({request[0], 6, 0, 0, 0, 2}), 1 * Ms}; // 2, not the 1 asked
    });
    Queue(WriteOneToRegisterZero());
    Tick();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->Result, OneOffResult::BadReply);
    EXPECT_EQ(outcome->Reply, WithModbusCrc({1, 6, 0, 0, 0, 2}));
}

// The thread that wrote the request may be held up before it looks at the
// clock again: the echo is on time all the same, measured from before the write.
TEST_F(PollOneOffTest, AnEchoAfterAWriteThatTookTimeIsTheAnswer) {
    PollOneRegister(1);
    Tick();
    driver.SetResponder([&](const ByteVector& request) -> FakeSerialDriver::Reply {
        if (request[1] != 6) return slaves(request);
        // The writing thread held up for 5 ms right after the write, while
        // the echo came 1 ms after the request's end.
        clock.Advance(5 * Ms);
        return {request, -4 * Ms};
    });
    Queue(WriteOneToRegisterZero());
    Tick();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->Result, OneOffResult::Reply);
}

TEST_F(PollOneOffTest, GoesOutWithAnEmptyTableAndBetweenPasses) {
    Queue(OneOffRequest::Read(1, 4, 7, 1, 20 * Ms));
    Tick();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->Result, OneOffResult::Reply);
    EXPECT_EQ(outcome->ReadData(), (std::vector<uint8_t>{0, 107}));

    // One pass a minute: the request does not wait for the next pass.
    PollOneRegister(1);
    poll.MaxReadFreq = 4;
    Tick();
    Tick();
    outcome.reset();
    Queue(OneOffRequest::Read(1, 3, 3, 1, 20 * Ms));
    Tick();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->Result, OneOffResult::Reply);
}

} // namespace
