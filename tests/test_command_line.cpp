// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: what runs, what is printed, what is refused and with
// which exit status.
#include "app/command_line.h"

#include "support/qt_printers.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The program path is put in front because the parser receives the whole argument list, program
// first. The dir argument is the start folder that relative config paths are resolved against; the
// default need not exist.
CommandLineChoice Parse(QStringList args, const QString& dir = "/home/jan/busy") {
    args.prepend("/usr/bin/telmaro");
    return ParseCommandLine(args, dir);
}

TEST(CommandLine, NoOptionsRunsWithTheDefaultConfiguration) {
    const CommandLineChoice c = Parse({});
    EXPECT_TRUE(c.Run);
    EXPECT_FALSE(c.Demo);
    EXPECT_TRUE(c.ConfigPath.isEmpty());
    EXPECT_TRUE(c.Output.isEmpty());
    EXPECT_TRUE(c.Error.isEmpty());
}

// Both spellings give the same text to print and exit status 0, without running.
TEST(CommandLine, VersionPrintsNameAndVersionAndExits) {
    for (const char* option : {"--version", "-v"}) {
        const CommandLineChoice c = Parse({option});
        EXPECT_FALSE(c.Run) << option;
        EXPECT_EQ(c.ExitCode, 0) << option;
        EXPECT_EQ(c.Output, "TELMARO 2.02\n") << option;
        EXPECT_TRUE(c.Error.isEmpty()) << option;
    }
}

// Help begins with the usage line and must name each option, including the argument of --config.
TEST(CommandLine, HelpNamesTheProgramAndEveryOption) {
    for (const char* option : {"--help", "-h"}) {
        const CommandLineChoice c = Parse({option});
        EXPECT_FALSE(c.Run) << option;
        EXPECT_EQ(c.ExitCode, 0) << option;
        EXPECT_TRUE(c.Output.startsWith("Usage: telmaro [options]\n")) << c.Output.toStdString();
        for (const char* name : {"--help", "--version", "--config <FILE>", "--demo"})
            EXPECT_TRUE(c.Output.contains(name)) << name << " in " << c.Output.toStdString();
    }
}

// The single-dash spelling is accepted too. No config path is set, because the demo brings its own
// configuration.
TEST(CommandLine, DemoRunsOnAConfigurationTheDemoBrings) {
    for (const char* option : {"--demo", "-demo"}) {
        const CommandLineChoice c = Parse({option});
        EXPECT_TRUE(c.Run) << option << c.Error.toStdString();
        EXPECT_TRUE(c.Demo) << option;
        EXPECT_TRUE(c.ConfigPath.isEmpty()) << option;
    }
}

struct ConfigCase {
    QStringList args;
    QString currentDir;
    QString expected;
};

class ConfigOption : public ::testing::TestWithParam<ConfigCase> {};

// Relative names are joined to the start folder and normalised. "sub/../bus2.ini" under /home/jan
// becomes /home/jan/bus2.ini, and "../b.ini" from /home/jan/x becomes /home/jan/b.ini. Absolute
// paths are kept as given. Both "--config FILE" and "--config=FILE" are accepted.
TEST_P(ConfigOption, ResolvesTheFileAgainstTheStartFolder) {
    const ConfigCase& k = GetParam();
    const CommandLineChoice c = Parse(k.args, k.currentDir);
    ASSERT_TRUE(c.Run) << c.Error.toStdString();
    EXPECT_EQ(c.ConfigPath, k.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ConfigOption,
    ::testing::Values(
        ConfigCase{{"--config", "bus1.ini"}, "/home/jan", "/home/jan/bus1.ini"},
        ConfigCase{{"--config=sub/../bus2.ini"}, "/home/jan", "/home/jan/bus2.ini"},
        ConfigCase{{"--config", "/etc/telmaro/hall.ini"}, "/home/jan", "/etc/telmaro/hall.ini"},
        ConfigCase{{"-config", "bus3.ini"}, "/srv", "/srv/bus3.ini"},
        ConfigCase{{"--config", "../b.ini"}, "/home/jan/x", "/home/jan/b.ini"}));

struct RefusedCase {
    QStringList args;
    const char* inError; // part of the message
};

class RefusedLine : public ::testing::TestWithParam<RefusedCase> {};

// Every refused line does not run, exits with status 2, prints nothing to the output, and gives an
// error that starts with the program name and points at --help.
TEST_P(RefusedLine, ExitsWithStatusTwoAndSaysWhy) {
    const RefusedCase& k = GetParam();
    const CommandLineChoice c = Parse(k.args);
    EXPECT_FALSE(c.Run);
    EXPECT_EQ(c.ExitCode, 2);
    EXPECT_TRUE(c.Output.isEmpty());
    EXPECT_TRUE(c.Error.startsWith("telmaro: ")) << c.Error.toStdString();
    EXPECT_TRUE(c.Error.contains(k.inError)) << c.Error.toStdString();
    EXPECT_TRUE(c.Error.contains("telmaro --help")) << c.Error.toStdString();
}

// Unknown options are named without their dashes. An empty value has its own message, distinct
// from a missing one. A repeated --config, a stray argument, and --demo with --config are each
// refused.
INSTANTIATE_TEST_SUITE_P(
    Errors, RefusedLine,
    ::testing::Values(RefusedCase{{"--bogus"}, "Unknown option 'bogus'"},
                      RefusedCase{{"-x"}, "Unknown option 'x'"},
                      RefusedCase{{"--config"}, "Missing value after '--config'"},
                      RefusedCase{{"--config", ""}, "--config needs a file name"},
                      RefusedCase{{"--config", "a.ini", "--config", "b.ini"}, "more than once"},
                      RefusedCase{{"plik.ini"}, "unexpected argument 'plik.ini'"},
                      RefusedCase{{"--demo", "--config", "a.ini"}, "cannot be given together"},
                      RefusedCase{{"--demo", "x"}, "unexpected argument 'x'"}));

// A folder that exists is refused as a configuration. A file not yet made inside it is accepted
// and resolved against the temporary folder.
TEST(CommandLine, AnExistingFolderIsNoConfigurationFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("bus1"));
    const CommandLineChoice c = Parse({"--config", "bus1"}, dir.path());
    EXPECT_FALSE(c.Run);
    EXPECT_EQ(c.ExitCode, 2);
    const CommandLineChoice file = Parse({"--config", "bus1/config.ini"}, dir.path());
    EXPECT_TRUE(file.Run) << "a file still to be made is fine";
    EXPECT_EQ(file.ConfigPath, dir.filePath("bus1/config.ini"));
}

} // namespace
