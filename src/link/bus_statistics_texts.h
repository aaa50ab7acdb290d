// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the bus statistics window says, per language: its control texts, the
// cells of the slave table and the lines of the bus, pass and converter
// sections, and the whole of it as plain text for a report ("Kopiuj").

#include "link/bus_statistics.h"
#include "link/converter_latency.h"
#include "texts/control_texts.h"

#include <QString>
#include <QStringList>

#include <vector>

const std::vector<TranslatedText>& BusStatisticsTexts();

struct BusStatisticsLine {
    QString label;
    QString value;
};

struct BusStatisticsView {
    QStringList slaveHeadings;
    std::vector<QStringList> slaveRows; // one per slave, cells under the headings
    std::vector<BusStatisticsLine> bus;
    std::vector<BusStatisticsLine> budget;
    std::vector<BusStatisticsLine> converter;
};

// Everything the window shows of `snapshot` and `latency`; times written with
// `separator` (0: the user's).
BusStatisticsView DescribeBusStatistics(const BusStatisticsSnapshot& snapshot,
                                        const ConverterLatency& latency, Language language,
                                        char separator = 0);

// The same as text: a heading per section, the table in aligned columns.
QString BusStatisticsReportText(const BusStatisticsView& view, Language language);
