// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The converter driver as the link sees it: exactly the calls CFtdi and the
// poll cycle make, so the link runs on real serial ports (PosixSerialDriver)
// and on a scripted line in the tests (FakeSerialDriver).

#include "link/converter_latency.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Results of driver calls. 0 is success; 2 (device not found) has a meaning
// of its own in the link's state machine; the numbers follow the converter
// driver the link was first written for.
enum DriverStatus : uint32_t {
    StatusOk = 0,
    StatusInvalidHandle = 1,
    StatusDeviceNotFound = 2,
    StatusDeviceNotOpened = 3,
    StatusIoError = 4,
    StatusInvalidParameter = 6,
    StatusInvalidBaudRate = 7,
    // A read given up because CancelReads asked for it (the poll timer is stopping).
    StatusInterrupted = 100,
};

using SerialHandle = int;
constexpr SerialHandle InvalidSerialHandle = -1;

// Why an open failed, for the user: the link itself only knows "not opened".
struct OpenFailure {
    enum class Reason { None, NoDevice, NotFound, PermissionDenied, Busy, ConfigurationFailed, Other };
    Reason reason = Reason::None;
    int error = 0;      // errno of the failing system call, 0 if none
    std::string device; // the device path tried, empty if none was found
};

// One line of text for a tooltip, e.g. "permission denied on /dev/ttyUSB0: ...".
std::string DescribeOpenFailure(const OpenFailure& failure);

class SerialDriver {
public:
    virtual ~SerialDriver() = default;

    // Number of attached converters. A description that names an existing
    // character device (a path) counts as one more when it is not listed, so a
    // pseudo-terminal or a /dev/serial/by-id link can be opened by its path.
    virtual uint32_t DeviceCount(std::string_view description) = 0;
    // What the converter list offers, in list order: each attached converter's
    // description, and after it any other name that opens it (a stable path).
    virtual DriverStatus DeviceDescriptions(std::vector<std::string>& out) = 0;
    // Opens the first converter with this description (or the device at this path).
    virtual DriverStatus OpenByDescription(std::string_view description, SerialHandle& handle,
                                           OpenFailure& failure) = 0;
    virtual DriverStatus SetBaudRate(SerialHandle handle, uint32_t baudRate) = 0;
    // 8 data bits, 1 stop bit, no parity.
    virtual DriverStatus SetLineFormat8N1(SerialHandle handle) = 0;
    virtual DriverStatus SetNoFlowControl(SerialHandle handle) = 0;
    // Time-out of the following reads in microseconds; 0 takes what is queued without waiting.
    virtual DriverStatus SetReadTimeout(SerialHandle handle, uint32_t timeoutUs) = 0;
    // Empties both queues.
    virtual DriverStatus Purge(SerialHandle handle) = 0;
    // Cheap check that the device still works; fails once it is gone.
    virtual DriverStatus QueryStatus(SerialHandle handle, uint32_t& rxQueue, uint32_t& txQueue,
                                     uint32_t& eventStatus) = 0;
    virtual DriverStatus Write(SerialHandle handle, const uint8_t* bytes, uint32_t count,
                               uint32_t& written) = 0;
    // Returns when `count` bytes have arrived or the read time-out has passed;
    // `read` tells how many were delivered.
    virtual DriverStatus Read(SerialHandle handle, uint8_t* buffer, uint32_t count,
                              uint32_t& read) = 0;
    virtual DriverStatus Close(SerialHandle handle) = 0;

    // Why the port at `handle` stopped working (its status query, a write or
    // a read failed), for the user: NotFound when the device is gone
    // (unplugged, hung up), Other with the errno otherwise; Reason::None when
    // nothing failed. Called on the thread that saw the failure.
    virtual OpenFailure LastFailure(SerialHandle handle) {
        (void)handle;
        return {};
    }

    // While on, every read returns StatusInterrupted at once, including one
    // that is waiting now. Safe from any thread; lets the GUI stop the poll
    // thread without waiting out a slow register's time-out.
    virtual void CancelReads(bool on) = 0;

    // How quickly the converter at `handle` hands replies over, as far as is
    // known (nothing, by default). Reads only what the open found and sysfs:
    // safe on the GUI thread while the poll thread uses the handle.
    virtual ConverterLatency Latency(SerialHandle handle) {
        (void)handle;
        return {};
    }
};
