// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/converter_return_texts.h"

#include "numbers/number_format.h"

namespace {

// Any language other than English gets the Polish text.
QString InLanguage(Language language, const char* polish, const char* english) {
    return QString::fromUtf8(language == Language::English ? english : polish);
}

// hh is the 24-hour clock. The date is added only when `withDate` is set.
QString TimeText(const QDateTime& at, bool withDate) {
    return at.toString(withDate ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")
                                : QStringLiteral("hh:mm:ss.zzz"));
}

} // namespace

QString WaitingForConverterStatus(Language language) {
    return InLanguage(language, "Czekam na konwerter", "Waiting for converter");
}

QString WaitingForConverterReason(const OpenFailure& failure, const QString& name,
                                  Language language) {
    // An empty device name leaves out the parenthesis. Otherwise %1 becomes " (" + device + ")",
    // and %2 the converter's name.
    const QString device = QString::fromStdString(failure.device);
    const QString on = device.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(device);
    return InLanguage(language,
                      "Połączenie z konwerterem%1 zostało przerwane: urządzenie zniknęło "
                      "(odłączone lub wyłączone). Program połączy się ponownie, gdy konwerter "
                      "„%2” wróci; \"Rozłącz\" przestaje czekać.",
                      "The connection to the converter%1 was lost: the device is gone "
                      "(unplugged or switched off). The program connects again when the "
                      "converter \"%2\" is back; \"Disconnect\" stops waiting.")
        .arg(on, name);
}

QString LinkLostNote(const QDateTime& lostAt, Language language) {
    // Time only: the date is never shown here.
    return InLanguage(language, "--- Połączenie przerwane %1: czekam na powrót konwertera",
                      "--- Connection lost at %1: waiting for the converter to return")
        .arg(TimeText(lostAt, false));
}

QString LinkGapText(const QDateTime& lostAt, const QDateTime& backAt, Language language) {
    // The date appears only when the two times fall on different calendar days. Lost at
    // 23:59:58.000 and back at 00:00:03.500 the next day gives both dates and "5.5 s", because the
    // milliseconds are divided by 1000 and shown with one decimal.
    const bool withDate = lostAt.date() != backAt.date();
    const double seconds = double(lostAt.msecsTo(backAt)) / 1000.0;
    return InLanguage(language, "Przerwa w połączeniu: %1 – %2 (%3 s)",
                      "Connection gap: %1 – %2 (%3 s)")
        .arg(TimeText(lostAt, withDate), TimeText(backAt, withDate),
             QString::fromStdString(FormatNumber(seconds, 1)));
}
