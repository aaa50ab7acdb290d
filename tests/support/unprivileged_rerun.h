// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cases about read-only files and folders say nothing when run as root, who
// writes into them anyway, and the suite often runs as root (CI, containers).
// There such a case runs again, alone, in a child process of this test program
// as the user "nobody" (through setpriv), and the child's outcome is the case's.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// True when this process is root and the current test has been run as
// "nobody" in a child (failures are recorded here): the caller returns at
// once. False otherwise: the caller runs the case itself.
inline bool RanAsUnprivilegedUser() {
    if (::geteuid() != 0) return false;
    const passwd* nobody = ::getpwnam("nobody");
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (!nobody || length <= 0) {
        ADD_FAILURE()
            << "running as root, and no user nobody or own path to run the case as nobody";
        return true;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::vector<std::string> args = {"setpriv",
                                     "--reuid=" + std::to_string(nobody->pw_uid),
                                     "--regid=" + std::to_string(nobody->pw_gid),
                                     "--clear-groups",
                                     self,
                                     std::string("--gtest_filter=") + test->test_suite_name() +
                                         "." + test->name()};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Its temporary files go where nobody may write.
    std::vector<std::string> env = {"TMPDIR=/tmp"};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "TMPDIR=", 7) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return true;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addchdir_np(&actions, "/tmp");
    pid_t pid = -1;
    const int spawned =
        ::posix_spawnp(&pid, "setpriv", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, size_t(n));
    ::close(out[0]);
    if (spawned != 0) {
        ADD_FAILURE() << "setpriv (util-linux) could not be started: " << std::strerror(spawned);
        return true;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "as nobody:\n" << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos)
        << "the case did not run as nobody:\n"
        << output;
    return true;
}
