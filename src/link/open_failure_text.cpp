// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/open_failure_text.h"

#include <cerrno>
#include <cstring>

namespace {

// Builds the Polish text for a failed open; `what`, the user's choice, appears only for NotFound,
// while the other reasons name the device in parentheses when it is known.
QString Polish(const OpenFailure& failure, const QString& what) {
    const QString device = QString::fromStdString(failure.device);
    // Either " (device)" or nothing, so each sentence reads correctly whether or not the device is
    // known.
    const QString on = device.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(device);
    switch (failure.reason) {
    case OpenFailure::Reason::None:
        return {};
    case OpenFailure::Reason::NoDevice:
        return QStringLiteral("Nie znaleziono żadnego konwertera USB-RS485 ani portu "
                              "szeregowego.");
    case OpenFailure::Reason::NotFound:
        return QStringLiteral("Nie znaleziono konwertera „%1”.").arg(what);
    case OpenFailure::Reason::PermissionDenied:
        return QStringLiteral("Brak uprawnień do konwertera%1: użytkownik musi należeć do grupy "
                              "\"dialout\" (sudo usermod -aG dialout $USER, potem zaloguj się "
                              "ponownie).")
            .arg(on);
    case OpenFailure::Reason::Busy:
        return QStringLiteral("Konwerter%1 jest zajęty: używa go inny program.").arg(on);
    case OpenFailure::Reason::ConfigurationFailed:
        return QStringLiteral("Nie można ustawić parametrów konwertera%1.").arg(on);
    // Other leaves the switch for the general text, which appends the system message for the saved
    // error number.
    case OpenFailure::Reason::Other:
        break;
    }
    return QStringLiteral("Nie można otworzyć konwertera%1: %2.")
        .arg(on, QString::fromLocal8Bit(std::strerror(failure.error)));
}

} // namespace

QString OpenFailureText(const OpenFailure& failure, std::string_view description,
                        Language language) {
    // None gives an empty text in either language, before the description is looked at.
    if (failure.reason == OpenFailure::Reason::None) return {};
    const bool english = language == Language::English;
    // A missing converter choice outranks every other failure reason.
    if (description.empty())
        return english ? QStringLiteral("No converter is selected (settings page).")
                       : QStringLiteral("Nie wybrano konwertera (strona Konfiguracja).");
    // English text comes from the driver's own description; only the Polish text is built here.
    if (english) return QString::fromStdString(DescribeOpenFailure(failure));
    return Polish(failure, QString::fromUtf8(description.data(), qsizetype(description.size())));
}

QString LinkBreakText(const OpenFailure& failure, Language language) {
    const bool english = language == Language::English;
    const QString device = QString::fromStdString(failure.device);
    // Same " (device)" or empty fragment as in the open-failure text.
    const QString on = device.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(device);
    QString why;
    // NotFound takes precedence over the error number; 0 or EIO gives the bare input/output text,
    // and any other number has its system message appended.
    if (failure.reason == OpenFailure::Reason::NotFound)
        why = english ? QStringLiteral("the device is gone (unplugged or switched off)")
                      : QStringLiteral("urządzenie zniknęło (odłączone lub wyłączone)");
    else if (failure.error == EIO || failure.error == 0)
        why =
            english ? QStringLiteral("input/output error") : QStringLiteral("błąd wejścia/wyjścia");
    else
        why = (english ? QStringLiteral("input/output error: %1")
                       : QStringLiteral("błąd wejścia/wyjścia: %1"))
                  .arg(QString::fromLocal8Bit(std::strerror(failure.error)));
    // Both arguments go in one arg call, so a % sequence inside the device name or message is not
    // substituted a second time.
    return (english ? QStringLiteral("The connection to the converter%1 was lost: %2. Check the "
                                     "converter and press \"Connect\" again.")
                    : QStringLiteral("Połączenie z konwerterem%1 zostało przerwane: %2. Sprawdź "
                                     "konwerter i naciśnij \"Połącz\" ponownie."))
        .arg(on, why);
}
