// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/bus_simulator_process.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The simulator is started with this process's own environment variables.
extern char** environ;

std::string BusSimulatorProcess::ExecutablePath() {
    // A set but empty TELMARO_BUSSIM counts as unset and falls through to the built-in path.
    if (const char* path = std::getenv("TELMARO_BUSSIM"); path && *path)
        return path;
#ifdef TELMARO_BUSSIM_PATH
    return TELMARO_BUSSIM_PATH;
#else
    // posix_spawn does not search PATH, so this bare name resolves against the working directory.
    return "telmaro-bussim";
#endif
}

BusSimulatorProcess::BusSimulatorProcess(const std::vector<std::string>& arguments) {
    int pipeFds[2];
    // If the pipe cannot be made, nothing is started: pid_ stays -1 and Started reports false.
    // O_CLOEXEC keeps both pipe ends out of the child except the copy dup2 puts on its stdout,
    // which loses the flag.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    const std::string path = ExecutablePath();
    std::vector<std::string> args = {path};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must outlive the posix_spawn call.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    const int rc = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Closing the parent's write end lets reads see end-of-file once the child exits.
    close(pipeFds[1]);
    out_ = pipeFds[0];
    // On a failed spawn out_ is still kept so the destructor closes it; devicePath_ stays empty.
    if (rc != 0) {
        pid_ = -1;
        return;
    }
    // The first line is the device path.
    std::string line;
    // Reads one byte at a time so nothing after the first newline is taken here; later output
    // stays in the pipe for CollectOutput. After 10 seconds, end-of-file or a read error,
    // devicePath_ stays empty.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd pfd{out_, POLLIN, 0};
        if (poll(&pfd, 1, 100) <= 0)
            continue;
        char c = 0;
        if (read(out_, &c, 1) != 1)
            break;
        if (c == '\n') {
            devicePath_ = line;
            break;
        }
        line.push_back(c);
    }
}

BusSimulatorProcess::~BusSimulatorProcess() {
    Stop();
    if (out_ >= 0)
        close(out_);
}

void BusSimulatorProcess::CollectOutput(int timeoutMs) {
    if (out_ < 0)
        return;
    char buffer[256];
    pollfd pfd{out_, POLLIN, 0};
    // With timeoutMs 0 this returns as soon as the pipe is empty; it also stops on end-of-file or
    // error. output_ only grows.
    while (poll(&pfd, 1, timeoutMs) > 0) {
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        output_.append(buffer, size_t(n));
    }
}

bool BusSimulatorProcess::WaitForExit(int timeoutMs) {
    if (pid_ < 0)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The do-while checks at least once, so a timeout of 0 still reaps a child that has already
    // exited. Once reaped, pid_ is -1 and later calls return true at once.
    do {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            CollectOutput(0);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

std::string BusSimulatorProcess::Stop() {
    if (pid_ >= 0) {
        kill(pid_, SIGTERM);
        // SIGTERM gets three seconds before SIGKILL; the blocking waitpid then reaps the killed
        // child.
        if (!WaitForExit(3000)) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    CollectOutput(0);
    return output_;
}

// Takes the first occurrence of "name: ", so a longer name ending in the same text that comes
// earlier also matches. With "frames: 42" and name "frames", parsing starts after the
// two-character separator and gives 42. If no digits follow, value keeps -1.
long BusSimulatorProcess::Statistic(const std::string& output, const std::string& name) {
    const size_t at = output.find(name + ": ");
    if (at == std::string::npos)
        return -1;
    long value = -1;
    const char* first = output.c_str() + at + name.size() + 2;
    std::from_chars(first, output.c_str() + output.size(), value);
    return value;
}
