// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/posix_serial_driver.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

bool IsCharacterDevice(std::string_view path) {
    struct stat st {};
    return !path.empty() && path.front() == '/' && ::stat(std::string(path).c_str(), &st) == 0 &&
           S_ISCHR(st.st_mode);
}

OpenFailure::Reason ReasonOf(int error) {
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return OpenFailure::Reason::NotFound;
    case EACCES:
    case EPERM:
        return OpenFailure::Reason::PermissionDenied;
    case EBUSY:
    case EWOULDBLOCK:
        return OpenFailure::Reason::Busy;
    default:
        return OpenFailure::Reason::Other;
    }
}

speed_t SpeedOf(uint32_t baudRate) {
    switch (baudRate) {
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B0;
    }
}

// Reads the port's settings, lets `change` alter them (false: it could not)
// and writes them back.
template <class Change> DriverStatus ChangeSettings(int fd, Change change) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0 || !change(tio) || ::tcsetattr(fd, TCSANOW, &tio) != 0)
        return StatusIoError;
    return StatusOk;
}

} // namespace

PosixSerialDriver::PosixSerialDriver(SerialPortRoots roots, SerialInfoCalls serialInfo)
    : roots_(std::move(roots)), serialInfo_(std::move(serialInfo)),
      wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

PosixSerialDriver::~PosixSerialDriver() {
    for (Port& port : ports_)
        if (port.fd >= 0)
            CloseFd(port);
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

PosixSerialDriver::Port* PosixSerialDriver::Find(SerialHandle handle) {
    if (handle < 0 || static_cast<size_t>(handle) >= MaxPorts || ports_[size_t(handle)].fd < 0)
        return nullptr;
    return &ports_[size_t(handle)];
}

uint32_t PosixSerialDriver::DeviceCount(std::string_view description) {
    const auto ports = ListSerialPorts(roots_);
    const bool listed = std::any_of(ports.begin(), ports.end(), [&](const SerialPortInfo& p) {
        return p.description == description || p.devicePath == description ||
               p.byIdPath == description;
    });
    return static_cast<uint32_t>(ports.size()) + (!listed && IsCharacterDevice(description));
}

DriverStatus PosixSerialDriver::DeviceDescriptions(std::vector<std::string>& out) {
    out.clear();
    // Each converter by its product text (what stored configurations name),
    // then by its stable by-id path.
    for (SerialPortInfo& port : ListSerialPorts(roots_)) {
        out.push_back(std::move(port.description));
        if (!port.byIdPath.empty())
            out.push_back(std::move(port.byIdPath));
    }
    return StatusOk;
}

DriverStatus PosixSerialDriver::OpenByDescription(std::string_view description,
                                                  SerialHandle& handle, OpenFailure& failure) {
    handle = InvalidSerialHandle;
    failure = {};
    for (const SerialPortInfo& port : ListSerialPorts(roots_)) {
        if (port.description == description) {
            failure.device = port.devicePath;
            break;
        }
    }
    if (failure.device.empty() && IsCharacterDevice(description))
        failure.device = description;
    if (failure.device.empty()) {
        failure.reason = OpenFailure::Reason::NotFound;
        failure.error = ENOENT;
        return StatusDeviceNotOpened;
    }

    const auto slot = std::find_if(ports_.begin(), ports_.end(), [](const Port& p) { return p.fd < 0; });
    if (slot == ports_.end()) {
        failure.reason = OpenFailure::Reason::Other;
        failure.error = EMFILE;
        return StatusDeviceNotOpened;
    }
    const int fd = ::open(failure.device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // TIOCEXCL keeps other programs out; the lock also catches a second open by
    // root (which TIOCEXCL lets through) or by another TELMARO.
    int error = fd < 0 ? errno : 0;
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        error = EBUSY;
    if (fd >= 0 && error == 0 && ::ioctl(fd, TIOCEXCL) != 0)
        error = errno;
    if (error != 0) {
        if (fd >= 0)
            ::close(fd);
        failure.reason = ReasonOf(error);
        failure.error = error;
        return StatusDeviceNotOpened;
    }
    // Without it a USB converter holds every reply for its latency timer.
    *slot = Port{fd, 0, RequestLowLatency(fd, serialInfo_), failure.device, 0,
                 ReadLowLatency(fd, serialInfo_)};
    handle = static_cast<SerialHandle>(slot - ports_.begin());
    return StatusOk;
}

DriverStatus PosixSerialDriver::SetBaudRate(SerialHandle handle, uint32_t baudRate) {
    Port* port = Find(handle);
    if (!port)
        return StatusInvalidHandle;
    const speed_t speed = SpeedOf(baudRate);
    if (speed == B0)
        return StatusInvalidBaudRate;
    return ChangeSettings(port->fd, [speed](termios& tio) {
        return ::cfsetispeed(&tio, speed) == 0 && ::cfsetospeed(&tio, speed) == 0;
    });
}

DriverStatus PosixSerialDriver::SetLineFormat8N1(SerialHandle handle) {
    Port* port = Find(handle);
    if (!port)
        return StatusInvalidHandle;
    return ChangeSettings(port->fd, [](termios& tio) {
        const speed_t in = ::cfgetispeed(&tio);
        const speed_t out = ::cfgetospeed(&tio);
        ::cfmakeraw(&tio); // 8 bits, no parity, no echo, no translation
        tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB);
        tio.c_cflag |= CLOCAL | CREAD;
        // With O_NONBLOCK, VMIN 1 makes an empty read fail with EAGAIN, so that a
        // read of 0 bytes means a hang-up (VMIN 0 would return 0 for both).
        tio.c_cc[VMIN] = 1;
        tio.c_cc[VTIME] = 0;
        ::cfsetispeed(&tio, in);
        ::cfsetospeed(&tio, out);
        return true;
    });
}

DriverStatus PosixSerialDriver::SetNoFlowControl(SerialHandle handle) {
    Port* port = Find(handle);
    if (!port)
        return StatusInvalidHandle;
    return ChangeSettings(port->fd, [](termios& tio) {
        tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
        tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
        return true;
    });
}

DriverStatus PosixSerialDriver::SetReadTimeout(SerialHandle handle, uint32_t timeoutUs) {
    Port* port = Find(handle);
    if (!port)
        return StatusInvalidHandle;
    port->readTimeoutUs = timeoutUs;
    return StatusOk;
}

DriverStatus PosixSerialDriver::Purge(SerialHandle handle) {
    Port* port = Find(handle);
    if (!port)
        return StatusInvalidHandle;
    return ::tcflush(port->fd, TCIOFLUSH) == 0 ? StatusOk : StatusIoError;
}

DriverStatus PosixSerialDriver::QueryStatus(SerialHandle handle, uint32_t& rxQueue,
                                            uint32_t& txQueue, uint32_t& eventStatus) {
    Port* port = Find(handle);
    if (!port)
        return StatusInvalidHandle;
    // An unplugged USB converter or a closed pseudo-terminal master shows up as
    // a hang-up or error on poll(); the ioctls fail with EIO/ENODEV on USB.
    pollfd pfd{port->fd, POLLIN, 0};
    if (::poll(&pfd, 1, 0) < 0)
        return Failed(*port, errno);
    if (pfd.revents & (POLLHUP | POLLERR | POLLNVAL))
        return Failed(*port, ENODEV);
    // This runs before every request: count the waiting bytes only when poll()
    // says there are some, and leave the output queue alone (a request is
    // written whole, so nothing is ever left in it to ask about).
    int rx = 0;
    if ((pfd.revents & POLLIN) && ::ioctl(port->fd, FIONREAD, &rx) != 0)
        return Failed(*port, errno);
    rxQueue = static_cast<uint32_t>(rx);
    txQueue = 0;
    eventStatus = 0;
    return StatusOk;
}

DriverStatus PosixSerialDriver::Write(SerialHandle handle, const uint8_t* bytes, uint32_t count,
                                      uint32_t& written) {
    written = 0;
    Port* port = Find(handle);
    if (!port)
        return StatusInvalidHandle;
    // A serial port takes a frame at once unless its queue is full; wait for
    // room at most a second rather than for ever.
    const int64_t deadline = MonotonicNs() + 1'000'000'000;
    while (written < count) {
        const ssize_t n = ::write(port->fd, bytes + written, count - written);
        if (n > 0) {
            written += static_cast<uint32_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return Failed(*port, errno);
        const int64_t left = deadline - MonotonicNs();
        if (left <= 0)
            return Failed(*port, ETIMEDOUT);
        pollfd pfd{port->fd, POLLOUT, 0};
        const timespec ts{0, static_cast<long>(std::min<int64_t>(left, 999'999'999))};
        ::ppoll(&pfd, 1, &ts, nullptr);
    }
    return StatusOk;
}

DriverStatus PosixSerialDriver::WaitReadable(int fd, int64_t deadlineNs) {
    for (;;) {
        const int64_t left = deadlineNs - MonotonicNs();
        if (left <= 0)
            return StatusOk; // time-out: the caller returns what it has
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const timespec ts{static_cast<time_t>(left / 1'000'000'000),
                          static_cast<long>(left % 1'000'000'000)};
        const int n = ::ppoll(fds, 2, &ts, nullptr);
        if (n < 0 && errno != EINTR)
            return StatusIoError;
        if (fds[1].revents || cancelled_.load(std::memory_order_acquire))
            return StatusInterrupted;
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))
            return StatusOk; // the read that follows tells data from failure
    }
}

DriverStatus PosixSerialDriver::Read(SerialHandle handle, uint8_t* buffer, uint32_t count,
                                     uint32_t& read) {
    read = 0;
    Port* port = Find(handle);
    if (!port)
        return StatusInvalidHandle;
    if (cancelled_.load(std::memory_order_acquire))
        return StatusInterrupted;
    const int64_t deadline = MonotonicNs() + int64_t(port->readTimeoutUs) * 1000;
    // A read with a time-out is mostly asked for bytes still on the wire (a
    // reply just requested): wait for them first rather than try a read that
    // would find nothing. Waiting returns at once when bytes are there.
    if (port->readTimeoutUs > 0) {
        const DriverStatus waited = WaitReadable(port->fd, deadline);
        if (waited != StatusOk)
            return waited;
    }
    while (read < count) {
        const ssize_t n = ::read(port->fd, buffer + read, count - read);
        if (n > 0) {
            read += static_cast<uint32_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (n < 0 && errno != EAGAIN)) // hang-up (EIO) or a vanished device
            return Failed(*port, n == 0 || errno == EIO ? ENODEV : errno);
        if (MonotonicNs() >= deadline)
            break;
        const DriverStatus waited = WaitReadable(port->fd, deadline);
        if (waited != StatusOk)
            return waited;
    }
    return StatusOk;
}

DriverStatus PosixSerialDriver::Failed(Port& port, int error) {
    port.failedErrno = error;
    return StatusIoError;
}

OpenFailure PosixSerialDriver::LastFailure(SerialHandle handle) {
    OpenFailure failure;
    const Port* port = Find(handle);
    if (!port || port->failedErrno == 0)
        return failure;
    failure.error = port->failedErrno;
    failure.device = port->device;
    failure.reason = failure.error == ENODEV || failure.error == ENXIO
                         ? OpenFailure::Reason::NotFound
                         : OpenFailure::Reason::Other;
    return failure;
}

DriverStatus PosixSerialDriver::Close(SerialHandle handle) {
    Port* port = Find(handle);
    if (!port)
        return StatusInvalidHandle;
    CloseFd(*port);
    return StatusOk;
}

void PosixSerialDriver::CloseFd(Port& port) {
    RestoreLatency(port.fd, port.lowLatencySet, serialInfo_);
    ::close(port.fd); // also drops the flock
    port = Port{};
}

void PosixSerialDriver::CancelReads(bool on) {
    cancelled_.store(on, std::memory_order_release);
    if (wakeFd_ < 0)
        return;
    if (on) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
    } else {
        uint64_t value = 0;
        [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &value, sizeof value);
    }
}

ConverterLatency PosixSerialDriver::Latency(SerialHandle handle) {
    const Port* port = Find(handle);
    if (!port) return {};
    return {port->device, port->lowLatency, ReadLatencyTimerMs(port->device, roots_.sysfs)};
}
