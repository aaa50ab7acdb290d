// SPDX-License-Identifier: GPL-3.0-or-later
// telmaro-bussim: a Modbus RTU slave on a pseudo-terminal, for the demo, the
// end-to-end tests and the benchmarks. libmodbus builds the replies from a
// register map; this program frames the requests, times the replies (wire
// time, late replies) and spoils them on request (bad CRC, silence). Each
// slave id is a device of its own: it answers its requests in order, one
// after the other, whatever the other slaves do.

#include "bussim_options.h"
#include "register_map.h"

#include "link/bus_timing.h"
#include "link/modbus_codec.h"

#include <modbus/modbus-rtu.h>
#include <modbus/modbus.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

constexpr int64_t SpinNs = 150'000;

void OnStopSignal(int) {
    stopRequested = 1;
}

int64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

struct PendingReply {
    int64_t dueNs;
    int slave;
    bool late; // sent after the master's time-out on purpose
    std::vector<uint8_t> bytes;
};

// The baud rate a terminal is set to, 0 if it is none of the usual ones.
uint32_t TerminalBaudRate(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return 0;
    switch (cfgetospeed(&tio)) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    case B230400:
        return 230400;
    default:
        return 0;
    }
}

// Length of the request at the start of `buf` once enough of it is there; 0 if
// more bytes are needed.
// The registers a read request (function 3 or 4) asks for.
struct RegisterRead {
    uint32_t address;
    uint32_t count;
};
std::optional<RegisterRead> ReadOf(const std::vector<uint8_t>& frame) {
    if (frame.size() < 8 || (frame[1] != 3 && frame[1] != 4)) return std::nullopt;
    return RegisterRead{uint32_t(frame[2]) << 8 | frame[3], uint32_t(frame[4]) << 8 | frame[5]};
}

size_t RequestLength(const std::vector<uint8_t>& buf) {
    if (buf.size() < 2) return 0;
    const uint8_t function = buf[1];
    if (function >= 1 && function <= 6) return buf.size() >= 8 ? 8 : 0;
    if (function == 15 || function == 16)
        return buf.size() >= 7 && buf.size() >= size_t(9) + buf[6] ? size_t(9) + buf[6] : 0;
    return buf.size(); // unknown: take what came as one frame
}

class BusSimulator {
public:
    explicit BusSimulator(const BusSimOptions& options) : options_(options) {}
    ~BusSimulator() { Shutdown(); }

    bool Start();
    int Run();

private:
    void Shutdown();
    void OnRequest(const std::vector<uint8_t>& frame, int64_t arrivedNs);
    bool BuildReply(const std::vector<uint8_t>& frame, std::vector<uint8_t>& reply);
    int RefusedRead(const std::vector<uint8_t>& frame) const;
    void SendDueReplies(int64_t now);
    int64_t FirstDueNs() const;
    uint32_t WireBaudRate() const;
    void PrintStatistics() const;

    const BusSimOptions& options_;
    int master_ = -1;
    int slaveKeepAlive_ = -1; // keeps the terminal alive while the master closes and reopens
    int pipe_[2] = {-1, -1};  // libmodbus writes each reply here
    modbus_t* ctx_ = nullptr;
    modbus_mapping_t* map_ = nullptr;
    std::string devicePath_;
    bool linked_ = false;
    int64_t startNs_ = 0;
    int64_t lastReplyEndNs_ = -1;
    std::vector<PendingReply> pending_; // in the order they were built
    std::map<int, uint32_t> repliesOf_; // per slave, for --late-every
    bussim::Statistics stats_;
};

bool BusSimulator::Start() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        std::perror("telmaro-bussim: pseudo-terminal");
        return false;
    }
    devicePath_ = ptsname(master_);
    slaveKeepAlive_ = open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (slaveKeepAlive_ < 0 || tcgetattr(slaveKeepAlive_, &tio) != 0) {
        std::perror("telmaro-bussim: terminal");
        return false;
    }
    cfmakeraw(&tio); // no echo or line editing before the master sets its own mode
    tcsetattr(slaveKeepAlive_, TCSANOW, &tio);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);

    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("telmaro-bussim: pipe");
        return false;
    }
    ctx_ = modbus_new_rtu(devicePath_.c_str(), 9600, 'N', 8, 1);
    const int mapSize = options_.ownValues ? bussim::OwnValuesMapSize : bussim::MapSize;
    map_ = modbus_mapping_new(0, 0, mapSize, mapSize);
    if (!ctx_ || !map_) {
        std::fprintf(stderr, "telmaro-bussim: libmodbus: %s\n", modbus_strerror(errno));
        return false;
    }
    modbus_set_socket(ctx_, pipe_[1]);
    if (options_.ownValues) {
        bussim::FillOwnValues(map_->tab_registers);
        bussim::FillOwnValues(map_->tab_input_registers);
    } else {
        bussim::FillFixedValues(map_->tab_registers);
        bussim::FillFixedValues(map_->tab_input_registers);
    }

    if (!options_.linkPath.empty()) {
        struct stat st {};
        if (lstat(options_.linkPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            unlink(options_.linkPath.c_str());
        if (symlink(devicePath_.c_str(), options_.linkPath.c_str()) != 0) {
            std::fprintf(stderr, "telmaro-bussim: cannot link %s: %s\n", options_.linkPath.c_str(),
                         std::strerror(errno));
            return false;
        }
        linked_ = true;
    }
    std::printf("%s\n", devicePath_.c_str());
    std::fflush(stdout);
    startNs_ = NowNs();
    return true;
}

void BusSimulator::Shutdown() {
    if (linked_) {
        // Remove the link only while it still points at this simulator's device.
        char target[256] = {};
        const ssize_t n = readlink(options_.linkPath.c_str(), target, sizeof target - 1);
        if (n > 0 && devicePath_ == std::string(target, size_t(n)))
            unlink(options_.linkPath.c_str());
        linked_ = false;
    }
    for (int* fd : {&master_, &slaveKeepAlive_, &pipe_[0], &pipe_[1]}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    if (map_) modbus_mapping_free(map_);
    map_ = nullptr;
    if (ctx_) modbus_free(ctx_);
    ctx_ = nullptr;
}

bool BusSimulator::BuildReply(const std::vector<uint8_t>& frame, std::vector<uint8_t>& reply) {
    const int slave = frame[0];
    modbus_set_slave(ctx_, slave);
    if (!options_.ownValues) {
        const double t = double(NowNs() - startNs_) / 1e9;
        bussim::UpdateChangingValues(map_->tab_registers, t, stats_);
        bussim::UpdateChangingValues(map_->tab_input_registers, t, stats_);
    }
    // A register that ignores writes: confirmed as any other, then put back.
    std::vector<std::pair<int, uint16_t>> kept;
    if ((frame[1] == 6 || frame[1] == 16) && frame.size() >= 8) {
        const int first = frame[2] << 8 | frame[3];
        const int count = frame[1] == 6 ? 1 : (frame[4] << 8 | frame[5]);
        for (int a = first; a < first + count && a < bussim::MapSize; ++a)
            if (options_.ignoredWrites.count(a)) kept.emplace_back(a, map_->tab_registers[a]);
    }
    const int refusal = options_.exceptionSlaves.count(slave)
                            ? MODBUS_EXCEPTION_SLAVE_OR_SERVER_FAILURE
                            : RefusedRead(frame);
    const int sent = refusal != 0 ? modbus_reply_exception(ctx_, frame.data(), unsigned(refusal))
                                  : modbus_reply(ctx_, frame.data(), int(frame.size()), map_);
    for (const auto& [address, value] : kept) map_->tab_registers[address] = value;
    reply.resize(MODBUS_RTU_MAX_ADU_LENGTH);
    const ssize_t n = read(pipe_[0], reply.data(), reply.size());
    reply.resize(n > 0 ? size_t(n) : 0);
    return sent > 0 && !reply.empty();
}

// The exception a register read gets from --max-words or --holes, 0 for none.
int BusSimulator::RefusedRead(const std::vector<uint8_t>& frame) const {
    const auto read = ReadOf(frame);
    if (!read) return 0;
    if (options_.maxWords > 0 && read->count > options_.maxWords)
        return MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE;
    const auto hole = options_.holes.lower_bound(read->address);
    if (hole != options_.holes.end() && uint32_t(*hole) < read->address + read->count)
        return MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS;
    return 0;
}

uint32_t BusSimulator::WireBaudRate() const {
    if (options_.baudRate > 0) return options_.baudRate;
    const uint32_t set = TerminalBaudRate(slaveKeepAlive_);
    return set > 0 ? set : 9600;
}

void BusSimulator::OnRequest(const std::vector<uint8_t>& frame, int64_t arrivedNs) {
    ++stats_.requests;
    const uint32_t baud = WireBaudRate();
    const int64_t gapNs = int64_t(InterFrameGapUs(baud)) * 1000;
    // A request that starts before a reply in time is out, or within the gap
    // after the last reply, would be lost on a real bus. (A master goes on
    // while a late reply is on its way: it cannot know of it.)
    const bool replyDue = std::any_of(pending_.begin(), pending_.end(),
                                      [](const PendingReply& p) { return !p.late; });
    if (lastReplyEndNs_ >= 0 && (replyDue || arrivedNs - lastReplyEndNs_ < gapNs))
        ++stats_.requestsInGap;

    const uint16_t crc = CModbus::Crc16(frame.data(), frame.size() - 2);
    const bool crcOk = frame.size() >= 4 && frame[frame.size() - 2] == (crc >> 8) &&
                       frame[frame.size() - 1] == (crc & 0xFF);
    const int slave = frame[0];
    if (options_.verbose) {
        std::fprintf(stderr, "request slave %d function %d, %zu bytes%s:", slave, frame[1],
                     frame.size(), crcOk ? "" : " (bad CRC)");
        for (const uint8_t b : frame) std::fprintf(stderr, " %02X", b);
        std::fprintf(stderr, "\n");
    }
    if (!crcOk || !options_.slaves.count(slave) || options_.silent.count(slave)) return;
    if (const auto read = ReadOf(frame); read && options_.silentOver > 0 && read->count > options_.silentOver)
        return;

    std::vector<uint8_t> reply;
    if (!BuildReply(frame, reply)) return;
    ++stats_.replies;
    if (options_.verbose) {
        std::fprintf(stderr, "reply   slave %d function %d, %zu bytes:", slave, reply[1],
                     reply.size());
        for (const uint8_t b : reply) std::fprintf(stderr, " %02X", b);
        std::fprintf(stderr, "\n");
    }
    if (options_.badCrcEvery > 0 && stats_.replies % options_.badCrcEvery == 0)
        reply.back() ^= 0xFF;

    const uint32_t nth = ++repliesOf_[slave];
    const bool late = options_.lateEvery > 0 && nth % options_.lateEvery == 0 &&
                      (options_.lateSlaves.empty() || options_.lateSlaves.count(slave));
    const int64_t delayNs =
        late ? int64_t(options_.lateMs) * 1'000'000
             : int64_t(WireTimeUs(uint32_t(frame.size() + reply.size()), baud)) * 1000 + gapNs;
    // One reply at a time and in order, as a real slave answers.
    int64_t due = arrivedNs + delayNs;
    for (const PendingReply& p : pending_)
        if (p.slave == slave) due = std::max(due, p.dueNs);
    pending_.push_back({due, slave, late, std::move(reply)});
}

int64_t BusSimulator::FirstDueNs() const {
    int64_t first = INT64_MAX;
    for (const PendingReply& p : pending_)
        first = std::min(first, p.dueNs);
    return first;
}

void BusSimulator::SendDueReplies(int64_t now) {
    while (!pending_.empty()) {
        const auto next = std::min_element(
            pending_.begin(), pending_.end(),
            [](const PendingReply& a, const PendingReply& b) { return a.dueNs < b.dueNs; });
        if (next->dueNs > now) break;
        const std::vector<uint8_t>& bytes = next->bytes;
        // A pseudo-terminal takes the bytes at once: the reply is out when the
        // write starts. Timing it before the write keeps a preemption right
        // after it from making the next request look early.
        lastReplyEndNs_ = NowNs();
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        pending_.erase(next);
    }
}

int BusSimulator::Run() {
    const int64_t stopAt =
        options_.durationS > 0 ? startNs_ + int64_t(options_.durationS * 1e9) : INT64_MAX;
    const int64_t closeAt =
        options_.closeAfterS > 0 ? startNs_ + int64_t(options_.closeAfterS * 1e9) : INT64_MAX;
    std::vector<uint8_t> buffer;
    int64_t frameStartNs = 0;
    uint8_t chunk[512];
    while (!stopRequested) {
        int64_t now = NowNs();
        if (now >= stopAt) break;
        if (now >= closeAt) {
            std::fprintf(stderr, "telmaro-bussim: closing the device\n");
            break;
        }
        int64_t wakeAt = std::min({stopAt, closeAt, now + 100'000'000});
        if (!pending_.empty()) wakeAt = std::min(wakeAt, FirstDueNs() - SpinNs);
        if (!buffer.empty()) wakeAt = std::min(wakeAt, frameStartNs + 50'000'000);
        const int64_t waitNs = std::max<int64_t>(0, wakeAt - now);
        const timespec ts{time_t(waitNs / 1'000'000'000), long(waitNs % 1'000'000'000)};
        pollfd pfd{master_, POLLIN, 0};
        const int ready = ppoll(&pfd, 1, &ts, nullptr);
        now = NowNs();
        if (ready > 0 && (pfd.revents & POLLIN)) {
            const ssize_t n = read(master_, chunk, sizeof chunk);
            if (n > 0) {
                if (buffer.empty()) frameStartNs = now;
                buffer.insert(buffer.end(), chunk, chunk + n);
            }
        }
        // Frames back to back in one read are taken one by one.
        for (size_t length; !buffer.empty() && (length = RequestLength(buffer)) > 0;) {
            OnRequest(std::vector<uint8_t>(buffer.begin(), buffer.begin() + long(length)),
                      frameStartNs);
            buffer.erase(buffer.begin(), buffer.begin() + long(length));
        }
        // A broken frame that never completes is dropped, as a slave would.
        if (!buffer.empty() && now - frameStartNs > 50'000'000) buffer.clear();
        // A timer wakes late by tens of microseconds on a busy machine: wait
        // out the last stretch before a reply by watching the clock, so the
        // emulated wire keeps its timing and the master is measured, not us.
        if (const int64_t due = FirstDueNs(); due - NowNs() <= SpinNs)
            while (NowNs() < due) {
            }
        SendDueReplies(NowNs());
    }
    PrintStatistics();
    return 0;
}

void BusSimulator::PrintStatistics() const {
    std::printf("requests: %u\nreplies: %u\nrequests-in-gap: %u\n", stats_.requests, stats_.replies,
                stats_.requestsInGap);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    BusSimOptions options;
    std::string error;
    if (!ParseBusSimOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "telmaro-bussim: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(BusSimUsage, stdout);
        return 0;
    }
    struct sigaction action {};
    action.sa_handler = OnStopSignal; // no SA_RESTART: ppoll returns at once
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0); // replies on time to the microsecond

    BusSimulator simulator(options);
    if (!simulator.Start()) return 1;
    return simulator.Run();
}
