// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waits for a converter that went away and connects to it again once it is
// back under the same name (a by-id path, a typed path or a product text).
// It looks every CheckInterval on the thread that owns it (the GUI thread in
// the program): a stat or a short sysfs listing, so waiting costs nothing
// that shows, and no device-event machinery is needed for the three kinds
// of name. A reopen that fails (the node there but not yet usable: udev
// still setting its rights) is tried again at the next look.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

class ConverterReturnWatch : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds CheckInterval{500};

    // Whether a converter of that name is attached now.
    using Attached = std::function<bool(const QString& name)>;
    // Opens it and resumes polling; false when it did not open.
    using Reopen = std::function<bool(const QString& name)>;

    ConverterReturnWatch(Attached attached, Reopen reopen, QObject* parent = nullptr);

    // Starts waiting for `name`, lost at `lostAt`; a wait going on is replaced.
    void Start(const QString& name, const QDateTime& lostAt);
    // Stops waiting; true when it was waiting.
    bool Stop();
    bool Waiting() const { return timer_.isActive(); }
    const QString& Name() const { return name_; }
    const QDateTime& LostAt() const { return lostAt_; }

    // Looks once, as the timer does.
    void Check();

signals:
    // Connected again: when the link was lost, when the converter was first
    // seen back, and when it opened.
    void returned(const QDateTime& lostAt, const QDateTime& seenAt, const QDateTime& backAt);

private:
    Attached attached_;
    Reopen reopen_;
    QTimer timer_;
    QString name_;
    QDateTime lostAt_;
    QDateTime seenAt_; // the first look that found it, invalid until then
};
