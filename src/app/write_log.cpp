// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/write_log.h"

#include "recording/record_file.h"

#include <QDir>
#include <QFileInfo>


namespace {

// The text is trimmed first, then quoted only when it holds the separator, a quote or a line
// break. Each inner quote is doubled, so a"b becomes "a""b" and a;b becomes "a;b".
QString Field(QString text) {
    text = text.trimmed();
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// With no configuration path there is no log; otherwise writes.csv goes in the configuration's
// folder, made absolute.
QString WriteLogPath(const QString& configPath) {
    if (configPath.isEmpty()) return {};
    return QFileInfo(configPath).absoluteDir().filePath(QStringLiteral("writes.csv"));
}

QString WriteLogHeading() {
    return QStringLiteral("time;register;slave;address;old value;new value;raw words;result\r\n");
}

QString WriteLogLine(const WriteLogEntry& entry) {
    const QStringList fields = {
        entry.Time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
        Field(entry.Register),
        QString::number(entry.Slave),
        QString::number(entry.Address),
        Field(entry.OldValue),
        Field(entry.NewValue),
        Field(entry.Words),
        Field(entry.Result),
    };
    // The time, slave and address never hold a semicolon or a break, so only the text fields go
    // through Field.
    return fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
}

bool AppendWriteLog(const QString& path, const WriteLogEntry& entry, QString& error) {
    PosixRecordFileSystem files;
    std::string reason;
    const std::unique_ptr<RecordFile> file =
        files.Open(path.toStdString(), RecordFileSystem::Mode::Append, reason);
    bool ok = file != nullptr;
    if (ok) {
        uint64_t size = 0;
        QString text = WriteLogLine(entry);
        // Only an empty file gets the heading; when its size cannot be read, the line goes in
        // without one.
        if (file->Size(size, reason) && size == 0) text.prepend(WriteLogHeading());
        const std::string bytes = text.toStdString();
        ok = file->Write(bytes, reason) == bytes.size();
        // Close is called first so it runs even after a short or failed write, and its own failure
        // also fails the append.
        ok = file->Close(reason) && ok;
    }
    if (!ok) error = QString::fromStdString(reason);
    return ok;
}
