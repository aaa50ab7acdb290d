// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/reply_fuzz_target.h"

#include "link/bus_timing.h"
#include "link/late_replies.h"
#include "support/modbus_slave_model.h"
#include "support/poll_on_fake_line.h"

#include <algorithm>
#include <mutex>

namespace {

constexpr int64_t Ms = 1000;
// The latest a reply may be whole after its request has left the wire: the
// read time-out, the first late-reply window, less its own wire time.
constexpr int64_t LatestUs = 20 * Ms + LateReplyGuard::FirstLateWindowUs - 3 * Ms;

// The slaves' registers: s * 100 + a, so a value shows which register it came from.
ByteVector AnswerTo(const ByteVector& request) {
    return ModbusSlaveModel{}(request).bytes;
}

// Reads the input a byte at a time; 0 once it is used up.
class Script {
public:
    Script(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Done() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

struct Run : PollOnFakeLine {
    bool verifiable = true; // no raw bytes on the line that could pass for a reply
};

// What the slaves do with one request, as the script says.
FakeSerialDriver::Reply Respond(Run& run, Script& script, const ByteVector& request) {
    if (script.Done() || request.size() != 8) return {};
    const uint8_t mode = script.Byte();
    // Delays reach past the read time-out (20 ms) into the window after it in
    // which a late reply is caught the first time; a reply whole only later
    // may by design pass for the answer to the slave's next request.
    const int64_t delayUs = int64_t(script.Byte() | script.Byte() << 8) % LatestUs;
    ByteVector reply = AnswerTo(request);
    switch (mode % 8) {
    case 0: // in time or late, whole
    case 1:
        return {reply, delayUs};
    case 2: // silent
        return {};
    case 3: // an exception
        return {WithModbusCrc({request[0], static_cast<uint8_t>(request[1] | 0x80), 2}), delayUs};
    case 4: { // spoiled
        reply[script.Byte() % reply.size()] ^= static_cast<uint8_t>(script.Byte() | 1);
        return {reply, delayUs};
    }
    case 5: { // in two pieces, the second one later, but whole within the window
        const size_t cut = 1 + script.Byte() % (reply.size() - 1);
        const int64_t byteUs = WireTimeUs(1, 115200);
        const int64_t pause = int64_t(script.Byte()) * Ms % (LatestUs - delayUs);
        const int64_t restAt = run.clock.MonotonicUs() + 8 * byteUs + delayUs + pause;
        run.driver.QueueIncoming(ByteVector(reply.begin() + long(cut), reply.end()), restAt,
                                 byteUs);
        reply.resize(cut);
        return {reply, delayUs};
    }
    case 6: { // raw bytes on the line, then the reply
        ByteVector raw(script.Byte() % 24);
        for (uint8_t& b : raw)
            b = script.Byte();
        // Noise that happens to hold a frame, or to make one with the reply's
        // bytes, is a reply like any other: from here on only robustness counts.
        run.verifiable = false;
        run.driver.QueueIncoming(raw, run.clock.MonotonicUs() + int64_t(script.Byte()) * 100);
        return {reply, delayUs};
    }
    default: { // a frame of a device not in the table, then the reply
        ByteVector other = request;
        other[0] = static_cast<uint8_t>(4 + script.Byte() % 4);
        other[5] = static_cast<uint8_t>(1 + (script.Byte() & 1));
        const ByteVector frame =
            script.Byte() & 1 ? AnswerTo(other) : WithModbusCrc({other[0], 0x83, 2});
        run.driver.QueueIncoming(frame, run.clock.MonotonicUs() + delayUs / 2,
                                 WireTimeUs(1, 115200));
        return {reply, delayUs};
    }
    }
}

// Every value shown is its own register's: the raw bytes of each slot that
// has one are those of its slave and address.
std::string CheckCredits(Run& run) {
    std::lock_guard guard(run.table.Lock);
    for (int slot = 0; slot < run.table.Count; ++slot) {
        const RegisterDefinition& reg = run.table.Registers[size_t(slot)];
        if (reg.ValueText.empty()) continue;
        for (int word = 0; word < reg.WordCount; ++word) {
            const uint16_t expected = ModbusSlaveModel::ValueOf(reg.Slave, reg.Address + word);
            const uint16_t got = static_cast<uint16_t>(reg.RawData[size_t(2 * word)] << 8 |
                                                       reg.RawData[size_t(2 * word + 1)]);
            if (got != expected)
                return "slot " + std::to_string(slot) + " holds " + std::to_string(got) +
                       ", a value of another register (" + std::to_string(expected) + " expected)";
        }
    }
    return {};
}

} // namespace

std::string CheckReplyInput(const uint8_t* data, size_t size) {
    Script script(data, size);
    Run run;
    run.poll.SetPreviewSink(&run.preview);
    const uint8_t setup = script.Byte();
    run.poll.MaxReadFreq = setup % 3; // "Max.", 25 and 10 a second
    run.preview.active = (setup & 0x80) != 0;
    {
        // Registers of one slave and one length differ only in their values,
        // so a reply credited to its neighbour shows; a third slave has one.
        struct Slot {
            int slave, address, valType;
        };
        const Slot slots[] = {{1, 0, 0},  {1, 1, 0},  {1, 10, 1}, {2, 0, 0},
                              {2, 20, 4}, {2, 22, 1}, {3, 5, 0}};
        std::lock_guard guard(run.table.Lock);
        for (const Slot& s : slots) {
            RegisterDefinition& reg = run.table.Registers[size_t(run.table.Count++)];
            reg.Slave = s.slave;
            reg.Address = s.address;
            reg.ValType = s.valType;
            reg.WordCount = WordCountOf(s.valType);
            reg.Timeout = 5;
            reg.Name = "R" + std::to_string(run.table.Count - 1);
        }
    }
    run.driver.SetResponder(
        [&](const ByteVector& request) { return Respond(run, script, request); });
    run.link.Open("FT232R USB UART");

    // Polls until the script is used up and a while after, so late replies
    // and the holds they cause run their course.
    int64_t quietUntil = INT64_MAX;
    for (int call = 0; call < 3000; ++call) {
        run.clock.Advance(std::max<int64_t>(1 * Ms, run.poll.NextCallDelay().count()));
        run.poll.MainTimerTimer();
        if (run.verifiable)
            if (std::string failure = CheckCredits(run); !failure.empty()) return failure;
        run.preview.Take();
        if (script.Done() && quietUntil == INT64_MAX)
            quietUntil = run.clock.MonotonicUs() + 400 * Ms;
        if (run.clock.MonotonicUs() > quietUntil) break;
    }
    if (run.link.Online != 1) return "the link went down";
    return {};
}
