// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line: --help, --version, --config FILE and --demo. Parsed
// before the application object exists, so help and version work without a
// display.

#include <QString>
#include <QStringList>

struct CommandLineChoice {
    bool Run = false;   // start the program; otherwise print and exit
    int ExitCode = 0;   // when not running: 0 for help and version, 2 for a bad line
    QString Output;     // for standard output (help, version)
    QString Error;      // for standard error (what was wrong)
    QString ConfigPath; // absolute path given with --config; empty: the default
    bool Demo = false;  // --demo: on the bus simulator, with settings of its own
};

// `arguments` as the program received them, the program's own name first;
// `currentDir` resolves a relative --config path.
CommandLineChoice ParseCommandLine(const QStringList& arguments, const QString& currentDir);

// "TELMARO 2.02": the name and the build's version.
QString VersionText();
