// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program says while it waits for a converter that went away and
// when it is back: the status text, the status tooltip, and the lines with
// the times of the gap for the frame monitor and the recording status.

#include "link/serial_driver.h"
#include "texts/message_table.h"

#include <QDateTime>
#include <QString>

// The link status while waiting: "Czekam na konwerter".
QString WaitingForConverterStatus(Language language);
// The status tooltip while waiting: why the link broke, and that the
// program connects again to `name` when it is back.
QString WaitingForConverterReason(const OpenFailure& failure, const QString& name,
                                  Language language);
// The frame monitor's line when the wait starts, with the time the link was lost.
QString LinkLostNote(const QDateTime& lostAt, Language language);
// "Przerwa w połączeniu: <lost> – <back> (<seconds> s)"; the dates are
// shown when the gap spans midnight.
QString LinkGapText(const QDateTime& lostAt, const QDateTime& backAt, Language language);
