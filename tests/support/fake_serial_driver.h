// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scripted serial line for tests (unit and UI): converters to list, opens
// that fail for a given reason, a responder that answers each written frame
// after a delay (or stays silent), stray bytes, read errors and a device that
// disappears. Time is a FakeTimeSource: a read that waits moves it on to the
// last byte taken or to its time-out, so tests see exact bus timing. Frames
// take their wire time at the baud rate set (10 bits a byte): a reply begins
// its delay after the request has left the wire, and its bytes follow one
// another as they would on the bus.
// All members are guarded by one mutex; CancelReads may come from any thread.

#include "link/serial_driver.h"
#include "support/fake_time_source.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

using ByteVector = std::vector<uint8_t>;

// Appends the CRC-16/MODBUS (low byte first).
ByteVector WithModbusCrc(ByteVector frame);
// A normal read reply: slave, function, byte count, data, CRC.
ByteVector ModbusReply(uint8_t slave, uint8_t function, const ByteVector& data);

class FakeSerialDriver final : public SerialDriver {
public:
    struct Reply {
        ByteVector bytes;       // empty: the slave stays silent
        int64_t delayUs = 1000; // from the end of the request on the wire to the reply's start
    };
    using Responder = std::function<Reply(const ByteVector& request)>;

    struct Written {
        ByteVector bytes;
        int64_t atUs;
    };

    explicit FakeSerialDriver(FakeTimeSource& clock) : clock_(clock) {}

    // --- scripting (call from the test thread) ---
    void SetDevices(std::vector<std::string> descriptions);
    void SetListStatus(DriverStatus status);
    void RefuseOpens(OpenFailure::Reason reason, int error); // Reason::None accepts again
    void FailConfiguration(DriverStatus status);             // the baud rate call fails
    void SetResponder(Responder responder);
    // Bytes that arrive from `atUs` on, each `spacingUs` after the one before.
    void QueueIncoming(const ByteVector& bytes, int64_t atUs, int64_t spacingUs = 0);
    // The next `count` reads that wait (time-out above 0, not drains) fail.
    void FailReads(int count, DriverStatus status = StatusIoError);
    void Unplug(); // the open handle breaks for good; nothing is listed or opened
    // The open handle breaks for good with `error` (the device stays listed).
    void BreakLine(int error);
    void Replug(); // listed and openable again (the broken handle stays broken)
    void RecordWrites(bool on);

    // --- observations ---
    std::vector<Written> Writes() const;
    size_t WriteCount() const;
    int OpenCount() const;
    int CloseCount() const;
    bool IsOpen() const;
    uint32_t BaudRate() const;
    bool LineConfigured() const; // 8N1 and no flow control were set

    // --- SerialDriver ---
    uint32_t DeviceCount(std::string_view description) override;
    DriverStatus DeviceDescriptions(std::vector<std::string>& out) override;
    DriverStatus OpenByDescription(std::string_view description, SerialHandle& handle,
                                   OpenFailure& failure) override;
    DriverStatus SetBaudRate(SerialHandle handle, uint32_t baudRate) override;
    DriverStatus SetLineFormat8N1(SerialHandle handle) override;
    DriverStatus SetNoFlowControl(SerialHandle handle) override;
    DriverStatus SetReadTimeout(SerialHandle handle, uint32_t timeoutUs) override;
    DriverStatus Purge(SerialHandle handle) override;
    DriverStatus QueryStatus(SerialHandle handle, uint32_t& rxQueue, uint32_t& txQueue,
                             uint32_t& eventStatus) override;
    DriverStatus Write(SerialHandle handle, const uint8_t* bytes, uint32_t count,
                       uint32_t& written) override;
    DriverStatus Read(SerialHandle handle, uint8_t* buffer, uint32_t count,
                      uint32_t& read) override;
    DriverStatus Close(SerialHandle handle) override;
    OpenFailure LastFailure(SerialHandle handle) override;
    void CancelReads(bool on) override;

    static constexpr SerialHandle TheHandle = 3;

private:
    struct Incoming {
        int64_t atUs;
        uint8_t byte;
    };
    bool Usable(SerialHandle handle) const { return handle == TheHandle && open_; }

    FakeTimeSource& clock_;
    mutable std::mutex mutex_;
    std::vector<std::string> devices_ = {"FT232R USB UART"};
    DriverStatus listStatus_ = StatusOk;
    OpenFailure refusal_;
    DriverStatus configStatus_ = StatusOk;
    Responder responder_;
    std::deque<Incoming> incoming_;
    int failReads_ = 0;
    DriverStatus failReadStatus_ = StatusIoError;
    bool unplugged_ = false;
    bool handleDead_ = false;
    int deadError_ = 0; // why the handle broke
    bool cancelled_ = false;
    bool recordWrites_ = true;
    std::vector<Written> writes_;
    size_t writeCount_ = 0;
    bool open_ = false;
    bool eightN1_ = false;
    bool noFlow_ = false;
    int opens_ = 0;
    int closes_ = 0;
    uint32_t baudRate_ = 0;
    uint32_t readTimeoutUs_ = 0;
};
