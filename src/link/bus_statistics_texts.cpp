// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/bus_statistics_texts.h"

#include "numbers/number_format.h"

#include <QStringBuilder>

#include <algorithm>

namespace {

// Any language other than English gets the Polish text. Both literals are read as UTF-8.
QString Say(Language language, const char* polish, const char* english) {
    return QString::fromUtf8(language == Language::English ? english : polish);
}

// Takes microseconds and shows milliseconds to two decimals: 4374 µs reads as 4.37 ms, with
// `separator` as the decimal mark.
QString Ms(double us, char separator) {
    return QString::fromStdString(FormatNumber(us / 1000.0, 2, separator)) + " ms";
}

QString Count(uint64_t n) {
    return QString::number(n);
}

// Each field is zero-padded to two digits, so 9:05:03 reads as 09:05:03.
QString TimeOfDay(const PollClock& c) {
    return QString::asprintf("%02u:%02u:%02u", unsigned(c.Hour), unsigned(c.Min), unsigned(c.Sec));
}

// Each fault is followed by the time it was stamped. A slave with no fault yet shows a dash.
QString LastFault(const SlaveStatistics& s, Language l) {
    switch (s.lastFault) {
    case BusFault::None:
        return QStringLiteral("-");
    case BusFault::Timeout:
        return Say(l, "brak odpowiedzi", "no reply") % ", " % TimeOfDay(s.lastFaultAt);
    case BusFault::Exception:
        return Say(l, "wyjątek %1", "exception %1").arg(s.lastExceptionCode) % ", " %
               TimeOfDay(s.lastFaultAt);
    case BusFault::BadReply:
        return Say(l, "błędna odpowiedź", "bad reply") % ", " % TimeOfDay(s.lastFaultAt);
    case BusFault::LateReply:
        return Say(l, "spóźniona o %1 ms", "late by %1 ms").arg(s.lastLateMs) % ", " %
               TimeOfDay(s.lastFaultAt);
    }
    // Reached only for a value outside the enum.
    return {};
}

// Unknown and any value outside the enum share the not-known text.
QString LowLatencyText(LowLatencyMode mode, Language l) {
    switch (mode) {
    case LowLatencyMode::On:
        return Say(l, "włączony", "on");
    case LowLatencyMode::Off:
        return Say(l, "wyłączony", "off");
    case LowLatencyMode::Unknown:
        break;
    }
    return Say(l, "nieznany (sterownik go nie podaje)", "not known (the driver does not tell)");
}

} // namespace

// Built on the first call and kept afterwards. The reset and copy buttons each appear twice, once
// for the caption and once for the hint.
const std::vector<TranslatedText>& BusStatisticsTexts() {
    using P = TextProperty;
    static const std::vector<TranslatedText> texts = {
        {"TFBusStatistics", P::Window, "Statystyka magistrali", "Bus statistics"},
        {"GroupBox_BusStatsSlaves", P::Caption, "Urządzenia", "Devices"},
        {"GroupBox_BusStatsBus", P::Caption, "Magistrala", "Bus"},
        {"GroupBox_BusStatsBudget", P::Caption, "Czas jednego przebiegu", "Time of one pass"},
        {"GroupBox_BusStatsConverter", P::Caption, "Konwerter", "Converter"},
        {"Btn_BusStatsReset", P::Caption, "Zeruj", "Reset"},
        {"Btn_BusStatsCopy", P::Caption, "Kopiuj", "Copy"},
        {"Btn_BusStatsReset", P::Hint, "Liczy wszystko od nowa", "Starts every count again"},
        {"Btn_BusStatsCopy", P::Hint, "Kopiuje całe okno jako tekst do schowka",
         "Copies the whole window as text to the clipboard"},
    };
    return texts;
}

BusStatisticsView DescribeBusStatistics(const BusStatisticsSnapshot& snapshot,
                                        const ConverterLatency& latency, Language l,
                                        char separator) {
    // Slave rows follow the snapshot's id order. The bus and budget figures come from the same
    // snapshot, so they agree with the table.
    BusStatisticsView v;
    v.slaveHeadings = {
        QStringLiteral("Slave"),
        Say(l, "Zapytania", "Requests"),
        Say(l, "Odpowiedzi", "Answers"),
        Say(l, "Bez odpowiedzi", "Time-outs"),
        Say(l, "Wyjątki", "Exceptions"),
        Say(l, "Błędne", "Bad replies"),
        Say(l, "Spóźnione", "Late replies"),
        Say(l, "Najkrótsza", "Shortest"),
        Say(l, "Średnia", "Mean"),
        Say(l, "Najdłuższa", "Longest"),
        Say(l, "Ostatni błąd", "Last fault"),
    };
    for (const SlaveStatistics& s : snapshot.slaves) {
        // With no timed answer, the three reply times show a dash rather than the zeros they hold.
        const bool timed = s.timedReplies > 0;
        const QString none = QStringLiteral("-");
        v.slaveRows.push_back({
            Count(s.slave),
            Count(s.requests),
            Count(s.answers),
            Count(s.timeouts),
            Count(s.exceptions),
            Count(s.badReplies),
            Count(s.lateReplies),
            timed ? Ms(double(s.shortestReplyUs), separator) : none,
            timed ? Ms(double(s.MeanReplyUs()), separator) : none,
            timed ? Ms(double(s.longestReplyUs), separator) : none,
            LastFault(s, l),
        });
    }

    const PassBudget b = ComputePassBudget(snapshot);
    const QString unknown = Say(l, "jeszcze nieznane", "not known yet");
    // Every budget figure reads "not known yet" until two pass ends have been counted.
    const auto figure = [&](double value, int decimals, const QString& unit) {
        return b.known ? QString::fromStdString(FormatNumber(value, decimals, separator)) + unit
                       : unknown;
    };
    // A baud rate of 0 means no pass end has yet published a request's rate. busyShare is a
    // fraction, so 0.256 shows as 25.6 %.
    v.bus = {
        {Say(l, "Prędkość", "Baud rate"),
         snapshot.bus.baudRate ? Count(snapshot.bus.baudRate) : unknown},
        {Say(l, "Przebiegi na sekundę", "Passes per second"), figure(b.passesPerSecond, 2, "")},
        {Say(l, "Zajętość magistrali", "Share of time the wire is busy"),
         figure(100 * b.busyShare, 1, " %")},
        {Say(l, "Przebiegi zmierzone", "Passes measured"), Count(snapshot.bus.passes)},
    };
    const auto time = [&](double us) { return b.known ? Ms(us, separator) : unknown; };
    v.budget = {
        {Say(l, "Zapytania na linii", "Requests on the wire"), time(b.requestWireUs)},
        {Say(l, "Odpowiedzi na linii", "Replies on the wire"), time(b.replyWireUs)},
        {Say(l, "Przerwy między ramkami", "Inter-frame gaps"), time(b.gapUs)},
        {Say(l, "Czas reakcji slave'ów (najkrótszy)", "Slaves' turnaround (shortest seen)"),
         time(b.turnaroundUs)},
        {Say(l, "Odczyty czekające do końca czasu (brak odpowiedzi, wyjątki)",
             "Reads waited out to their time-out (no reply, exceptions)"),
         time(b.timeoutWaitUs)},
        {Say(l, "Oczekiwanie na następny przebieg", "Waiting for the next pass (polling rate)"),
         time(b.rateWaitUs)},
        {Say(l, "Reszta: opóźnienie konwertera i program",
             "The rest: converter's delivery delay and the program"),
         time(b.restUs)},
        {Say(l, "Razem", "Total"), time(b.passUs)},
    };

    // An empty device path means no converter is open, so only that one line is shown.
    if (latency.device.empty()) {
        v.converter = {{Say(l, "Urządzenie", "Device"), Say(l, "nie połączono", "not connected")}};
    } else {
        // A negative latency timer means the kernel gave none.
        v.converter = {
            {Say(l, "Urządzenie", "Device"), QString::fromStdString(latency.device)},
            {Say(l, "Tryb małych opóźnień", "Low-latency mode"),
             LowLatencyText(latency.lowLatency, l)},
            {Say(l, "Timer opóźnienia USB", "USB latency timer"),
             latency.latencyTimerMs >= 0 ? QString::number(latency.latencyTimerMs) + " ms"
                                         : Say(l, "nieznany (jądro go nie podaje)",
                                               "not known (the kernel does not tell)")},
        };
    }
    return v;
}

// Lays the view out as plain text: a title, the slave table in padded columns, then the three
// labelled sections.
QString BusStatisticsReportText(const BusStatisticsView& v, Language l) {
    QString text;
    // Each label gets a colon and is padded to the widest label plus one, so the values line up.
    // With "Device" and "Low-latency mode", every label takes 17 characters.
    const auto section = [&](const QString& title, const std::vector<BusStatisticsLine>& lines) {
        text += title + "\n";
        int width = 0;
        for (const BusStatisticsLine& line : lines)
            width = std::max(width, int(line.label.size()));
        for (const BusStatisticsLine& line : lines)
            text += "  " + (line.label + ":").leftJustified(width + 1) + " " + line.value + "\n";
        text += "\n";
    };
    text += Say(l, "Statystyka magistrali", "Bus statistics") + "\n\n";
    text += Say(l, "Urządzenia", "Devices") + "\n";
    // Each column is as wide as its widest cell, heading included. Cells beyond the headings are
    // dropped.
    std::vector<int> widths;
    for (const QString& heading : v.slaveHeadings)
        widths.push_back(int(heading.size()));
    for (const QStringList& row : v.slaveRows)
        for (qsizetype i = 0; i < row.size() && size_t(i) < widths.size(); ++i)
            widths[size_t(i)] = std::max(widths[size_t(i)], int(row[i].size()));
    const auto tableLine = [&](const QStringList& cells) {
        QString line = " ";
        for (qsizetype i = 0; i < cells.size() && size_t(i) < widths.size(); ++i)
            line += " " + cells[i].leftJustified(widths[size_t(i)]);
        // trimmed removes the leading space and the padding after the last cell; the two-space
        // indent then matches the sections' lines.
        text += line.trimmed().prepend("  ") + "\n";
    };
    tableLine(v.slaveHeadings);
    for (const QStringList& row : v.slaveRows)
        tableLine(row);
    text += "\n";
    section(Say(l, "Magistrala", "Bus"), v.bus);
    section(Say(l, "Czas jednego przebiegu", "Time of one pass"), v.budget);
    section(Say(l, "Konwerter", "Converter"), v.converter);
    // Drops the blank line after the last section, so the text ends with exactly one newline.
    return text.trimmed() + "\n";
}
