// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/converter_return_watch.h"

ConverterReturnWatch::ConverterReturnWatch(Attached attached, Reopen reopen, QObject* parent)
    : QObject(parent), attached_(std::move(attached)), reopen_(std::move(reopen)) {
    // While started, Check runs every CheckInterval.
    timer_.setInterval(CheckInterval);
    connect(&timer_, &QTimer::timeout, this, &ConverterReturnWatch::Check);
}

// seenAt_ is cleared, so each wait records its own first sighting of the device. Starting while
// running restarts the timer.
void ConverterReturnWatch::Start(const QString& name, const QDateTime& lostAt) {
    name_ = name;
    lostAt_ = lostAt;
    seenAt_ = {};
    timer_.start();
}

// Tells whether a wait was running when it was stopped.
bool ConverterReturnWatch::Stop() {
    const bool was = timer_.isActive();
    timer_.stop();
    return was;
}

void ConverterReturnWatch::Check() {
    if (!Waiting() || !attached_(name_)) return;
    // Set at the first check that finds the device attached, and kept across failed reopens. The
    // tick after a failure tries again.
    if (!seenAt_.isValid()) seenAt_ = QDateTime::currentDateTime();
    if (!reopen_(name_)) return;
    timer_.stop();
    // Emits three times: when the link was lost, when the device was first seen again, and when it
    // was reopened.
    emit returned(lostAt_, seenAt_, QDateTime::currentDateTime());
}
