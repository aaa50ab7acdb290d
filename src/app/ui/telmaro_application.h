// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object. An exception that escapes an event handler (an
// unreadable file, a list line that does not convert, ...) is shown to the
// user in a message box; that handler ends and the program goes on.

#include <QApplication>
#include <QString>

#include <exception>

// Shows `what` in a modal error box captioned with the application name.
void ShowEscapedError(const QString& what);

// Runs `deliver` (the toolkit's own delivery of one event) and reports an
// exception escaping it. Returns false for an event whose handler failed.
template <class Deliver> bool DeliverReportingErrors(Deliver&& deliver) {
    try {
        return deliver();
    } catch (const std::exception& e) {
        ShowEscapedError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowEscapedError(QStringLiteral("Nieznany błąd"));
    }
    return false;
}

// For a handler that can fail (a file, a list line): reports the error inside
// the handler, so the exception never unwinds through the toolkit's own frames,
// which are built without clean-ups and would leak the event being delivered.
template <class Body> void RunReportingErrors(Body&& body) {
    DeliverReportingErrors([&] {
        body();
        return true;
    });
}

// The last line of defence: any exception that still escapes a handler.
class TelmaroApplication : public QApplication {
    Q_OBJECT
public:
    TelmaroApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override {
        return DeliverReportingErrors([&] { return QApplication::notify(receiver, event); });
    }
};
