// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_serial_driver.h"

#include "link/bus_timing.h"
#include "link/modbus_codec.h"

#include <algorithm>
#include <cerrno>

ByteVector WithModbusCrc(ByteVector frame) {
    // The CRC covers every byte already in the frame, so this must be called on the finished frame
    // body.
    const uint16_t crc = CModbus::Crc16(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    return frame;
}

ByteVector ModbusReply(uint8_t slave, uint8_t function, const ByteVector& data) {
    // For a two-register read, data holds 4 bytes and the frame is 3 + 4 + 2 = 9 bytes.
    ByteVector frame = {slave, function, static_cast<uint8_t>(data.size())};
    frame.insert(frame.end(), data.begin(), data.end());
    return WithModbusCrc(std::move(frame));
}

void FakeSerialDriver::SetDevices(std::vector<std::string> descriptions) {
    std::lock_guard guard(mutex_);
    devices_ = std::move(descriptions);
}

void FakeSerialDriver::SetListStatus(DriverStatus status) {
    std::lock_guard guard(mutex_);
    listStatus_ = status;
}

void FakeSerialDriver::RefuseOpens(OpenFailure::Reason reason, int error) {
    std::lock_guard guard(mutex_);
    // Every open returns this refusal until RefuseOpens is called with Reason::None.
    refusal_ = OpenFailure{reason, error, "/dev/ttyFAKE0"};
}

void FakeSerialDriver::FailConfiguration(DriverStatus status) {
    std::lock_guard guard(mutex_);
    configStatus_ = status;
}

void FakeSerialDriver::SetResponder(Responder responder) {
    std::lock_guard guard(mutex_);
    responder_ = std::move(responder);
}

void FakeSerialDriver::QueueIncoming(const ByteVector& bytes, int64_t atUs, int64_t spacingUs) {
    std::lock_guard guard(mutex_);
    // Each byte gets its own arrival time: {a, b, c} at 100 with spacing 10 arrive at 100, 110 and
    // 120. The stable sort merges them by time into what is already queued, keeping equal times in
    // queue order, so Read can take bytes from the front.
    for (uint8_t b : bytes) {
        incoming_.push_back({atUs, b});
        atUs += spacingUs;
    }
    std::stable_sort(incoming_.begin(), incoming_.end(),
                     [](const Incoming& a, const Incoming& b) { return a.atUs < b.atUs; });
}

void FakeSerialDriver::FailReads(int count, DriverStatus status) {
    std::lock_guard guard(mutex_);
    failReads_ = count;
    failReadStatus_ = status;
}

void FakeSerialDriver::Unplug() {
    std::lock_guard guard(mutex_);
    unplugged_ = true;
    // Only an open handle is marked broken, and only Close clears the mark, so Replug alone does
    // not restore I/O.
    handleDead_ = open_; // an unplugged device's handle stays broken after replugging
    deadError_ = ENODEV;
}

void FakeSerialDriver::BreakLine(int error) {
    std::lock_guard guard(mutex_);
    handleDead_ = open_;
    deadError_ = error;
}

OpenFailure FakeSerialDriver::LastFailure(SerialHandle handle) {
    std::lock_guard guard(mutex_);
    OpenFailure failure;
    // With no usable handle, or a healthy one, the default OpenFailure is returned. ENODEV, which
    // Unplug sets, maps to NotFound; any other BreakLine error maps to Other.
    if (!Usable(handle) || !handleDead_) return failure;
    failure.error = deadError_;
    failure.reason =
        deadError_ == ENODEV ? OpenFailure::Reason::NotFound : OpenFailure::Reason::Other;
    return failure;
}

void FakeSerialDriver::Replug() {
    std::lock_guard guard(mutex_);
    unplugged_ = false;
}

void FakeSerialDriver::RecordWrites(bool on) {
    std::lock_guard guard(mutex_);
    recordWrites_ = on;
}

std::vector<FakeSerialDriver::Written> FakeSerialDriver::Writes() const {
    std::lock_guard guard(mutex_);
    return writes_;
}

size_t FakeSerialDriver::WriteCount() const {
    std::lock_guard guard(mutex_);
    return writeCount_;
}

int FakeSerialDriver::OpenCount() const {
    std::lock_guard guard(mutex_);
    return opens_;
}

int FakeSerialDriver::CloseCount() const {
    std::lock_guard guard(mutex_);
    return closes_;
}

bool FakeSerialDriver::IsOpen() const {
    std::lock_guard guard(mutex_);
    return open_;
}

uint32_t FakeSerialDriver::BaudRate() const {
    std::lock_guard guard(mutex_);
    return baudRate_;
}

bool FakeSerialDriver::LineConfigured() const {
    std::lock_guard guard(mutex_);
    return eightN1_ && noFlow_;
}

uint32_t FakeSerialDriver::DeviceCount(std::string_view description) {
    std::lock_guard guard(mutex_);
    if (unplugged_) return 0;
    const bool listed = std::find(devices_.begin(), devices_.end(), description) != devices_.end();
    const bool path = !description.empty() && description.front() == '/';
    // Counts the listed converters, plus one for an unlisted description starting with '/',
    // because OpenByDescription accepts any such path. Two listed devices and "/dev/ttyUSB0" give
    // 3; while unplugged, 0.
    return static_cast<uint32_t>(devices_.size()) + (!listed && path);
}

DriverStatus FakeSerialDriver::DeviceDescriptions(std::vector<std::string>& out) {
    std::lock_guard guard(mutex_);
    if (listStatus_ == StatusOk) out = devices_;
    return listStatus_;
}

DriverStatus FakeSerialDriver::OpenByDescription(std::string_view description, SerialHandle& handle,
                                                 OpenFailure& failure) {
    std::lock_guard guard(mutex_);
    handle = InvalidSerialHandle;
    failure = {};
    const bool known = std::find(devices_.begin(), devices_.end(), description) != devices_.end() ||
                       (!description.empty() && description.front() == '/');
    // A scripted refusal comes before every other check.
    if (refusal_.reason != OpenFailure::Reason::None) {
        failure = refusal_;
        return StatusDeviceNotOpened;
    }
    if (!known || unplugged_ || open_) {
        // Only one handle can be open at a time: a second open reports Busy, while unknown or
        // unplugged devices report NotFound.
        failure.reason = open_ ? OpenFailure::Reason::Busy : OpenFailure::Reason::NotFound;
        return StatusDeviceNotOpened;
    }
    open_ = true;
    // Each open starts unconfigured, so LineConfigured is true only after this open's own 8N1 and
    // flow-control calls.
    eightN1_ = noFlow_ = false;
    ++opens_;
    handle = TheHandle;
    return StatusOk;
}

DriverStatus FakeSerialDriver::SetBaudRate(SerialHandle handle, uint32_t baudRate) {
    std::lock_guard guard(mutex_);
    if (!Usable(handle)) return StatusInvalidHandle;
    // A scripted failure leaves the previous baud rate in place.
    if (configStatus_ != StatusOk) return configStatus_;
    baudRate_ = baudRate;
    return StatusOk;
}

DriverStatus FakeSerialDriver::SetLineFormat8N1(SerialHandle handle) {
    std::lock_guard guard(mutex_);
    if (!Usable(handle)) return StatusInvalidHandle;
    eightN1_ = true;
    return StatusOk;
}

DriverStatus FakeSerialDriver::SetNoFlowControl(SerialHandle handle) {
    std::lock_guard guard(mutex_);
    if (!Usable(handle)) return StatusInvalidHandle;
    noFlow_ = true;
    return StatusOk;
}

DriverStatus FakeSerialDriver::SetReadTimeout(SerialHandle handle, uint32_t timeoutUs) {
    std::lock_guard guard(mutex_);
    if (!Usable(handle)) return StatusInvalidHandle;
    readTimeoutUs_ = timeoutUs;
    return StatusOk;
}

DriverStatus FakeSerialDriver::Purge(SerialHandle handle) {
    std::lock_guard guard(mutex_);
    if (!Usable(handle)) return StatusInvalidHandle;
    const int64_t now = clock_.MonotonicUs();
    // Only bytes whose arrival time has passed are dropped. Bytes still on their way, such as a
    // reply queued for later, survive the purge and arrive afterwards.
    std::erase_if(incoming_, [now](const Incoming& in) { return in.atUs <= now; });
    return StatusOk;
}

DriverStatus FakeSerialDriver::QueryStatus(SerialHandle handle, uint32_t& rxQueue,
                                           uint32_t& txQueue, uint32_t& eventStatus) {
    std::lock_guard guard(mutex_);
    if (!Usable(handle)) return StatusInvalidHandle;
    if (handleDead_) return StatusIoError;
    const int64_t now = clock_.MonotonicUs();
    // Counts only the bytes that have arrived by the current fake time, not everything queued.
    rxQueue = static_cast<uint32_t>(std::count_if(
        incoming_.begin(), incoming_.end(), [now](const Incoming& in) { return in.atUs <= now; }));
    txQueue = 0;
    eventStatus = 0;
    return StatusOk;
}

DriverStatus FakeSerialDriver::Write(SerialHandle handle, const uint8_t* bytes, uint32_t count,
                                     uint32_t& written) {
    written = 0;
    Responder responder;
    ByteVector request(bytes, bytes + count);
    int64_t byteUs = 0;
    {
        std::lock_guard guard(mutex_);
        if (!Usable(handle)) return StatusInvalidHandle;
        if (handleDead_) return StatusIoError;
        written = count;
        ++writeCount_;
        if (recordWrites_) writes_.push_back({request, clock_.MonotonicUs()});
        // The responder is copied under the lock and called after the lock is released. It may
        // call QueueIncoming, which takes the same non-recursive mutex.
        responder = responder_;
        byteUs = WireTimeUs(1, baudRate_);
    }
    if (responder) {
        const Reply reply = responder(request);
        // A byte has arrived once its last bit has.
        const int64_t requestEnd = clock_.MonotonicUs() + int64_t(count) * byteUs;
        if (!reply.bytes.empty())
            QueueIncoming(reply.bytes, requestEnd + reply.delayUs + byteUs, byteUs);
    }
    return StatusOk;
}

DriverStatus FakeSerialDriver::Read(SerialHandle handle, uint8_t* buffer, uint32_t count,
                                    uint32_t& read) {
    std::lock_guard guard(mutex_);
    read = 0;
    if (!Usable(handle)) return StatusInvalidHandle;
    // Cancellation is checked before a broken handle, so a cancelled read reports
    // StatusInterrupted even on a dead line.
    if (cancelled_) return StatusInterrupted;
    if (handleDead_) return StatusIoError;
    // Only reads with a time-out above 0 use up a scripted failure; drains with time-out 0 pass
    // through.
    if (failReads_ > 0 && readTimeoutUs_ > 0) {
        --failReads_;
        return failReadStatus_;
    }
    const int64_t deadline = clock_.MonotonicUs() + readTimeoutUs_;
    // The clock moves to each byte's arrival as the byte is taken; AdvanceTo never goes back, so
    // bytes that are already due leave it as it is. If fewer than count bytes arrive by the
    // deadline, the clock ends at the deadline, as with a real timed-out read.
    while (read < count && !incoming_.empty() && incoming_.front().atUs <= deadline) {
        clock_.AdvanceTo(incoming_.front().atUs);
        buffer[read++] = incoming_.front().byte;
        incoming_.pop_front();
    }
    if (read < count) clock_.AdvanceTo(deadline);
    return StatusOk;
}

DriverStatus FakeSerialDriver::Close(SerialHandle handle) {
    std::lock_guard guard(mutex_);
    if (!Usable(handle)) return StatusInvalidHandle;
    // Clearing the broken state lets the next open get a working handle. Queued incoming bytes are
    // kept.
    open_ = false;
    handleDead_ = false;
    ++closes_;
    return StatusOk;
}

void FakeSerialDriver::CancelReads(bool on) {
    std::lock_guard guard(mutex_);
    // While on, every read on a usable handle returns StatusInterrupted.
    cancelled_ = on;
}
