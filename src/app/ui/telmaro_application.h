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

class TelmaroApplication : public QApplication {
    Q_OBJECT
public:
    TelmaroApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override {
        return DeliverReportingErrors([&] { return QApplication::notify(receiver, event); });
    }
};
