// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace {

// The exit code of every refused command line.
constexpr int BadCommandLine = 2;

// Uses the file name of the first argument, so "/opt/x/telmaro2" gives "telmaro2". An empty list
// or an empty name falls back to "telmaro".
QString ProgramName(const QStringList& arguments) {
    const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
    return name.isEmpty() ? QStringLiteral("telmaro") : name;
}

// Run stays false, so the caller prints Error and exits with code 2.
CommandLineChoice Refused(const QString& program, const QString& what) {
    CommandLineChoice choice;
    choice.ExitCode = BadCommandLine;
    choice.Error = QStringLiteral("%1: %2\nTry '%1 --help' for the options.\n").arg(program, what);
    return choice;
}

// The parser names the program from the application object, which does not
// exist yet: the usage line is written here.
QString HelpText(const QCommandLineParser& parser, const QString& program) {
    QString text = parser.helpText();
    const qsizetype firstLineEnd = text.indexOf(QLatin1Char('\n'));
    // Replaces everything before the first newline (the parser's own usage line) with one that
    // names `program`.
    text.replace(0, firstLineEnd, QStringLiteral("Usage: %1 [options]").arg(program));
    return text;
}

} // namespace

QString VersionText() {
    return QStringLiteral("TELMARO " TELMARO_VERSION);
}

CommandLineChoice ParseCommandLine(const QStringList& arguments, const QString& currentDir) {
    const QString program = ProgramName(arguments);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("TELMARO: Modbus RTU master with an operator display."));
    // Lets single-dash words act as long options, so "-config FILE" and "-help" work like their
    // double-dash forms.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption config(
        QStringLiteral("config"),
        QStringLiteral("Read the settings and register list from FILE at start and write them "
                       "there at exit (one copy per bus, each with its own file). Without it: "
                       "the usual config.ini."),
        QStringLiteral("FILE"));
    const QCommandLineOption demo(
        QStringLiteral("demo"),
        QStringLiteral("Show what the program can do without a bus: start the bus simulator "
                       "(telmaro-bussim) and open the demo register list and visualisation on "
                       "it. The demo keeps its settings apart and drops them at exit; your own "
                       "config.ini and projects are not touched."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(config);
    parser.addOption(demo);

    // Unknown options, or --config without a value, end here with the parser's own message.
    if (!parser.parse(arguments)) return Refused(program, parser.errorText());
    // Positional arguments are refused, and only the first one is named.
    if (!parser.positionalArguments().isEmpty())
        return Refused(
            program,
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));

    CommandLineChoice choice;
    // Help is checked before version and before the --demo/--config checks. So "--help --demo
    // --config x" still prints the help and exits 0.
    if (parser.isSet(help)) {
        choice.Output = HelpText(parser, program);
        return choice;
    }
    if (parser.isSet(version)) {
        choice.Output = VersionText() + QLatin1Char('\n');
        return choice;
    }
    // The demo brings a configuration of its own.
    if (parser.isSet(demo) && parser.isSet(config))
        return Refused(program, QStringLiteral("--demo and --config cannot be given together"));
    choice.Demo = parser.isSet(demo);
    if (parser.isSet(config)) {
        // "--config a --config b" gives two values and is refused rather than taking the last.
        const QStringList values = parser.values(config);
        if (values.size() > 1)
            return Refused(program, QStringLiteral("--config given more than once"));
        const QString value = values.first();
        if (value.isEmpty()) return Refused(program, QStringLiteral("--config needs a file name"));
        // Resolved now: the working folder may change while the program runs.
        const QString path = QDir::cleanPath(QDir(currentDir).absoluteFilePath(value));
        // Only an existing folder is refused. A path that does not exist yet is accepted.
        if (QFileInfo(path).isDir())
            return Refused(program,
                           QStringLiteral("--config %1: is a folder, not a file").arg(value));
        choice.ConfigPath = path;
    }
    choice.Run = true;
    return choice;
}
