// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Serial ports through termios: ports listed from sysfs, opened exclusively
// in the driver's low-latency mode where it has one, raw 8N1 without flow
// control, reads that wait with ppoll() and can be cancelled from another
// thread through an eventfd.

#include "link/serial_driver.h"
#include "link/serial_low_latency.h"
#include "link/serial_port_listing.h"

#include <array>
#include <atomic>

class PosixSerialDriver final : public SerialDriver {
public:
    explicit PosixSerialDriver(SerialPortRoots roots = {},
                               SerialInfoCalls serialInfo = SerialInfoCalls::System());
    ~PosixSerialDriver() override;
    PosixSerialDriver(const PosixSerialDriver&) = delete;
    PosixSerialDriver& operator=(const PosixSerialDriver&) = delete;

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
    ConverterLatency Latency(SerialHandle handle) override;

private:
    struct Port {
        int fd = -1;
        uint32_t readTimeoutUs = 0;
        bool lowLatencySet = false; // switched on at open, off again at close
        std::string device;  // the path opened
        int failedErrno = 0; // of the last failure; ENODEV for a hang-up
        LowLatencyMode lowLatency = LowLatencyMode::Unknown; // as found after the open
    };
    // Keeps why the port failed and returns StatusIoError.
    static DriverStatus Failed(Port& port, int error);
    static constexpr size_t MaxPorts = 8;

    Port* Find(SerialHandle handle);
    void CloseFd(Port& port);
    DriverStatus WaitReadable(int fd, int64_t deadlineNs);

    SerialPortRoots roots_;
    SerialInfoCalls serialInfo_;
    std::array<Port, MaxPorts> ports_{}; // a handle is an index here
    int wakeFd_ = -1;                    // eventfd, readable while reads are cancelled
    std::atomic<bool> cancelled_{false};
};
