// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/alarm_log.h"

#include "numbers/number_format.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <cmath>
#include <pwd.h>
#include <unistd.h>

namespace {

// NaN and infinities give an empty field, so an absent value or limit leaves nothing between its
// semicolons.
std::string LogNumber(double value, uint8_t decp, char separator) {
    if (!std::isfinite(value)) return {};
    return FormatNumber(value, decp, separator);
}

// Only trailing spaces go: "Moc 2  " becomes "Moc 2", while leading spaces stay.
std::string TrimmedName(std::string name) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

} // namespace

// Uses the passwd entry of the effective user, and falls back to $USER. That gives an empty string
// when $USER is unset too.
QString LoginName() {
    if (const passwd* user = getpwuid(geteuid()); user && user->pw_name)
        return QString::fromLocal8Bit(user->pw_name);
    return qEnvironmentVariable("USER");
}

std::string AlarmLogLine(std::chrono::system_clock::time_point time, const std::string& name,
                         const std::string& state, double value, double limit, uint8_t decp,
                         const QString& who, char separator) {
    // duration_cast truncates anything finer than a millisecond. The time is then shown in local
    // time, for example "2024-01-02 03:04:05.678".
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    std::string line =
        QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
            .toStdString();
    line += ';';
    line += TrimmedName(name);
    line += ';';
    line += state;
    line += ';';
    line += LogNumber(value, decp, separator);
    line += ';';
    line += LogNumber(limit, decp, separator);
    line += ';';
    line += who.toStdString();
    line += "\r\n";
    return line;
}

// The state written is the one the event changes to.
std::string AlarmLogLine(const AlarmEvent& event, const QString& who, char separator) {
    return AlarmLogLine(event.Time, event.Name, AlarmStateCode(event.To), event.Value, event.Limit,
                        event.Decp, who, separator);
}

// The state is "ACK " followed by the code of the entry's current state. The time is the caller's
// acknowledgement time, not the alarm's time.
std::string AcknowledgementLogLine(const AlarmEntry& entry,
                                   std::chrono::system_clock::time_point time, const QString& who,
                                   char separator) {
    return AlarmLogLine(time, entry.Name, std::string("ACK ") + AlarmStateCode(entry.State),
                        entry.Value, entry.Limit, entry.Decp, who, separator);
}

FileResult AppendAlarmLogLine(const QString& path, const std::string& line) {
    QFile file(path);
    // When open() leaves errno at 0, EACCES is reported so the failure still carries a cause.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return FileResult::WriteFailure(path, errno != 0 ? errno : EACCES);
    std::string text;
    // Checked after opening in append mode, so a file just created, or one left empty, gets the
    // heading before its first line.
    if (file.size() == 0) {
        text.append(AlarmLogHeading);
        text.append("\r\n");
    }
    text.append(line);
    const auto written = file.write(text.data(), static_cast<qint64>(text.size()));
    // A short write or a failed flush counts as failure. EIO stands in when errno is 0.
    if (written != static_cast<qint64>(text.size()) || !file.flush())
        return FileResult::WriteFailure(path, errno != 0 ? errno : EIO);
    return FileResult::Success();
}
