// SPDX-License-Identifier: GPL-3.0-or-later
// The termios driver over a pseudo-terminal pair: this test holds the master
// side and plays the bus.
#include "link/posix_serial_driver.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

#include <linux/serial.h>
#include <sys/ioctl.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

class PseudoTerminalTest : public ::testing::Test {
protected:
    int master = -1;
    std::string path;
    PosixSerialDriver driver{SerialPortRoots{"/nonexistent-sysfs", "/dev"}};
    SerialHandle handle = InvalidSerialHandle;

    void SetUp() override {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        path = ptsname(master);
    }
    void TearDown() override {
        if (handle != InvalidSerialHandle)
            driver.Close(handle);
        if (master >= 0)
            close(master);
    }
    void OpenConfigured() {
        OpenFailure failure;
        ASSERT_EQ(driver.OpenByDescription(path, handle, failure), StatusOk)
            << DescribeOpenFailure(failure);
        ASSERT_EQ(driver.SetBaudRate(handle, 19200), StatusOk);
        ASSERT_EQ(driver.SetLineFormat8N1(handle), StatusOk);
        ASSERT_EQ(driver.SetNoFlowControl(handle), StatusOk);
        ASSERT_EQ(driver.Purge(handle), StatusOk);
    }
    void MasterWrite(std::initializer_list<uint8_t> bytes) {
        const std::vector<uint8_t> v(bytes);
        ASSERT_EQ(write(master, v.data(), v.size()), ssize_t(v.size()));
    }
};

// Writes an 8-byte Modbus read request with its CRC, then waits up to 2000 ms for it on the master
// side; all eight bytes must arrive there as they were written.
TEST_F(PseudoTerminalTest, MovesRawBytesBothWays) {
    OpenConfigured();
    const uint8_t request[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A};
    uint32_t written = 0;
    ASSERT_EQ(driver.Write(handle, request, sizeof request, written), StatusOk);
    EXPECT_EQ(written, 8u);
    uint8_t got[16] = {};
    pollfd pfd{master, POLLIN, 0};
    ASSERT_EQ(poll(&pfd, 1, 2000), 1);
    ASSERT_EQ(read(master, got, sizeof got), 8);
    EXPECT_EQ(std::vector<uint8_t>(got, got + 8), std::vector<uint8_t>(request, request + 8));

    // Bytes a cooked terminal would translate (CR, 0x7F, ^C) arrive unchanged.
    MasterWrite({0x0D, 0x7F, 0x03, 0x11, 0x13, 0x0A, 0xFF});
    // A long read time-out, so the 7-byte read ends as soon as all seven bytes have come through
    // the terminal layer, none of them translated.
    ASSERT_EQ(driver.SetReadTimeout(handle, 2'000'000), StatusOk);
    uint32_t n = 0;
    ASSERT_EQ(driver.Read(handle, got, 7, n), StatusOk);
    EXPECT_EQ(std::vector<uint8_t>(got, got + n),
              (std::vector<uint8_t>{0x0D, 0x7F, 0x03, 0x11, 0x13, 0x0A, 0xFF}));
}

// Only 3 of the 7 asked bytes ever come: Read still returns StatusOk once the time-out runs out,
// with n telling how many arrived, so a short reply is not an error.
TEST_F(PseudoTerminalTest, AShortReplyEndsAtTheTimeOutWithWhatCame) {
    OpenConfigured();
    MasterWrite({0x01, 0x83, 0x02});
    uint8_t got[16];
    uint32_t n = 0;
    ASSERT_EQ(driver.SetReadTimeout(handle, 20'000), StatusOk);
    EXPECT_EQ(driver.Read(handle, got, 7, n), StatusOk);
    EXPECT_EQ(n, 3u);
}

TEST_F(PseudoTerminalTest, ADrainTakesWhatIsQueuedWithoutWaiting) {
    OpenConfigured();
    uint8_t got[64];
    uint32_t n = 99;
    // A time-out of 0 turns Read into a drain: it returns at once with whatever is queued, and
    // sets n even when nothing is there (99 becomes 0).
    ASSERT_EQ(driver.SetReadTimeout(handle, 0), StatusOk);
    EXPECT_EQ(driver.Read(handle, got, 64, n), StatusOk);
    EXPECT_EQ(n, 0u);
    MasterWrite({1, 2, 3});
    // The pseudo-terminal passes written bytes on to the slave side asynchronously, so the test
    // waits before it expects them queued; the same wait is in the purge test.
    usleep(20'000); // let the terminal layer pass the bytes on
    EXPECT_EQ(driver.Read(handle, got, 64, n), StatusOk);
    EXPECT_EQ(n, 3u);
}

TEST_F(PseudoTerminalTest, PurgeEmptiesTheReceiveQueue) {
    OpenConfigured();
    MasterWrite({1, 2, 3});
    usleep(20'000);
    uint32_t rx = 0, tx = 0, events = 0;
    // QueryStatus reports the bytes waiting in the receive queue in rx; after Purge the count must
    // be back to 0.
    ASSERT_EQ(driver.QueryStatus(handle, rx, tx, events), StatusOk);
    EXPECT_EQ(rx, 3u);
    ASSERT_EQ(driver.Purge(handle), StatusOk);
    ASSERT_EQ(driver.QueryStatus(handle, rx, tx, events), StatusOk);
    EXPECT_EQ(rx, 0u);
}

TEST_F(PseudoTerminalTest, CancelReadsWakesAWaitingReadAtOnce) {
    OpenConfigured();
    // A time-out far longer than the test, so only the cancel from the other thread, 20 ms later,
    // can end this read.
    ASSERT_EQ(driver.SetReadTimeout(handle, 60'000'000), StatusOk);
    std::thread canceller([&] {
        usleep(20'000);
        driver.CancelReads(true);
    });
    uint8_t got[8];
    uint32_t n = 0;
    EXPECT_EQ(driver.Read(handle, got, 7, n), StatusInterrupted);
    canceller.join();
    // Cancelling stays in force: a new read fails at once until CancelReads(false) lifts it, after
    // which a plain one-byte read works again.
    EXPECT_EQ(driver.Read(handle, got, 7, n), StatusInterrupted) << "stays cancelled until lifted";
    driver.CancelReads(false);
    MasterWrite({9});
    ASSERT_EQ(driver.SetReadTimeout(handle, 2'000'000), StatusOk);
    EXPECT_EQ(driver.Read(handle, got, 1, n), StatusOk);
    EXPECT_EQ(n, 1u);
}

TEST_F(PseudoTerminalTest, AVanishedDeviceFailsStatusAndReads) {
    OpenConfigured();
    EXPECT_EQ(driver.LastFailure(handle).reason, OpenFailure::Reason::None);
    // Closing the master hangs up the slave side; master is set to -1 so TearDown does not close
    // it a second time.
    close(master);
    master = -1;
    uint32_t rx = 0, tx = 0, events = 0;
    EXPECT_NE(driver.QueryStatus(handle, rx, tx, events), StatusOk);
    // Told as a device that is gone, on the path that was opened.
    const OpenFailure gone = driver.LastFailure(handle);
    EXPECT_EQ(gone.reason, OpenFailure::Reason::NotFound);
    EXPECT_EQ(gone.device, path);
    uint8_t got[8];
    uint32_t n = 0;
    ASSERT_EQ(driver.SetReadTimeout(handle, 1'000'000), StatusOk);
    // After the hang-up a read fails with StatusIoError instead of waiting out its time-out.
    EXPECT_EQ(driver.Read(handle, got, 7, n), StatusIoError);
}

TEST_F(PseudoTerminalTest, ASecondOpenOfTheSameDeviceIsBusy) {
    OpenConfigured();
    SerialHandle second = InvalidSerialHandle;
    OpenFailure failure;
    // While the first handle is open, a second open of the same path is refused as Busy, names
    // that path and leaves the second handle invalid.
    EXPECT_EQ(driver.OpenByDescription(path, second, failure), StatusDeviceNotOpened);
    EXPECT_EQ(failure.reason, OpenFailure::Reason::Busy);
    EXPECT_EQ(failure.device, path);
    EXPECT_EQ(second, InvalidSerialHandle);
}

TEST_F(PseudoTerminalTest, RefusesWhatIsNotADeviceAndBadBaudRates) {
    SerialHandle h = InvalidSerialHandle;
    OpenFailure failure;
    // A missing path, a regular file and a bare description string are all refused alike as
    // NotFound.
    for (const char* what : {"/no/such/tty", "/etc/hostname", "FT232R USB UART"}) {
        EXPECT_EQ(driver.OpenByDescription(what, h, failure), StatusDeviceNotOpened) << what;
        EXPECT_EQ(failure.reason, OpenFailure::Reason::NotFound) << what;
    }
    OpenConfigured();
    EXPECT_EQ(driver.SetBaudRate(handle, 12345), StatusInvalidBaudRate);
    uint32_t rx = 0, tx = 0, events = 0;
    EXPECT_EQ(driver.QueryStatus(InvalidSerialHandle, rx, tx, events), StatusInvalidHandle);
    EXPECT_EQ(driver.Close(handle), StatusOk);
    // A handle that is already closed is refused as invalid; handle is reset so TearDown does not
    // close it again.
    EXPECT_EQ(driver.Close(handle), StatusInvalidHandle);
    handle = InvalidSerialHandle;
}

// The low-latency request through a recording pair of serial_struct calls, on
// a real pseudo-terminal so the open itself is the real one.
struct LatencyCase {
    const char* name;
    int flags;     // what the port reports
    int getError;  // errno of TIOCGSERIAL, 0: it answers
    int setError;  // errno of TIOCSSERIAL, 0: it takes the flags
    bool switched; // the flag goes on at open and comes back off at close
};

// The fixture keeps the port's serial flags in flags; Recording returns the pair of calls the
// driver uses instead of TIOCGSERIAL and TIOCSSERIAL: the get fails with getError or reports
// flags, the set records the flags it was given and, unless setError, stores them as the port's
// new flags. Both calls hold this, so the fixture must outlive the driver they go to.
class LowLatency : public PseudoTerminalTest, public ::testing::WithParamInterface<LatencyCase> {
protected:
    int flags = 0;
    std::vector<int> setCalls; // the flags of each TIOCSSERIAL

    SerialInfoCalls Recording(const LatencyCase& c) {
        flags = c.flags;
        return {[this, c](int fd, serial_struct& info) {
                    EXPECT_GE(fd, 0);
                    if (c.getError != 0) {
                        errno = c.getError;
                        return -1;
                    }
                    info.flags = flags;
                    info.type = PORT_16550A;
                    return 0;
                },
                [this, c](int fd, const serial_struct& info) {
                    EXPECT_GE(fd, 0);
                    EXPECT_EQ(info.type, PORT_16550A) << "the rest is written back as read";
                    setCalls.push_back(info.flags);
                    if (c.setError != 0) {
                        errno = c.setError;
                        return -1;
                    }
                    flags = info.flags;
                    return 0;
                }};
    }
};

TEST_P(LowLatency, IsRequestedAtOpenAndGivenBackAtClose) {
    const LatencyCase& c = GetParam();
    PosixSerialDriver seamed(SerialPortRoots{"/nonexistent-sysfs", "/dev"}, Recording(c));
    SerialHandle h = InvalidSerialHandle;
    OpenFailure failure;
    ASSERT_EQ(seamed.OpenByDescription(path, h, failure), StatusOk) << "a refusal is no error";
    // When switched, open makes exactly one set, adding ASYNC_LOW_LATENCY to what the port
    // reported; the test then changes another flag so that close has to read the flags again
    // rather than write back the ones from open.
    if (c.switched) {
        ASSERT_EQ(setCalls.size(), 1u);
        EXPECT_EQ(setCalls[0], c.flags | ASYNC_LOW_LATENCY);
        flags |= ASYNC_SPD_HI; // another flag changes while the port is open
    }
    ASSERT_EQ(seamed.SetBaudRate(h, 115200), StatusOk) << "the port works as usual";

    const size_t callsAtOpen = setCalls.size();
    EXPECT_EQ(seamed.Close(h), StatusOk);
    if (c.switched) {
        ASSERT_EQ(setCalls.size(), 2u);
        // For UsbConverter this is ASYNC_SKIP_TEST | ASYNC_SPD_HI: ASYNC_LOW_LATENCY is removed
        // and the flag changed while open is kept.
        EXPECT_EQ(setCalls[1], c.flags | ASYNC_SPD_HI) << "only the flag it set goes back";
    } else {
        EXPECT_EQ(setCalls.size(), callsAtOpen) << "nothing to give back";
    }
}

// Each case is named by its name field: a port without the flag is switched; one that has it
// already needs no set; a get failing with ENOTTY or EINVAL skips the request; a refused set still
// lets the open succeed and leaves close nothing to give back.
INSTANTIATE_TEST_SUITE_P(Ports, LowLatency,
                         ::testing::Values(LatencyCase{"UsbConverter", ASYNC_SKIP_TEST, 0, 0, true},
                                           LatencyCase{"AlreadyLowLatency", ASYNC_LOW_LATENCY, 0, 0,
                                                       false},
                                           LatencyCase{"NoSerialStruct", 0, ENOTTY, 0, false},
                                           LatencyCase{"UnknownIoctl", 0, EINVAL, 0, false},
                                           LatencyCase{"SetRefused", 0, 0, EINVAL, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses the fixture without a parameter, calling Recording directly with flags starting at 0; the
// driver goes out of scope with the port still open, and its destruction alone must take
// ASYNC_LOW_LATENCY off again.
TEST_F(LowLatency, APortLeftOpenIsGivenBackWhenTheDriverGoes) {
    {
        PosixSerialDriver seamed(SerialPortRoots{"/nonexistent-sysfs", "/dev"},
                                 Recording({"", 0, 0, 0, true}));
        SerialHandle h = InvalidSerialHandle;
        OpenFailure failure;
        ASSERT_EQ(seamed.OpenByDescription(path, h, failure), StatusOk);
        ASSERT_EQ(flags, ASYNC_LOW_LATENCY);
    }
    EXPECT_EQ(flags, 0);
}

TEST_F(PseudoTerminalTest, TheSystemsLowLatencyRequestLeavesAPseudoTerminalWorking) {
    // A pseudo-terminal has no serial_struct: the real ioctls refuse it.
    serial_struct info{};
    // Opens the slave side directly to show the real TIOCGSERIAL fails there; the driver built
    // with the real calls must still open, configure and read two bytes as usual.
    const int slave = open(path.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    EXPECT_NE(ioctl(slave, TIOCGSERIAL, &info), 0);
    close(slave);
    OpenConfigured();
    MasterWrite({7, 8});
    ASSERT_EQ(driver.SetReadTimeout(handle, 2'000'000), StatusOk);
    uint8_t got[2];
    uint32_t n = 0;
    EXPECT_EQ(driver.Read(handle, got, 2, n), StatusOk);
    EXPECT_EQ(n, 2u);
}

} // namespace
