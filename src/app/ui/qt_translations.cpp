// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

bool UseQtTranslations(Language language) {
    // One translator for the whole application, replaced on every switch.
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (language == Language::English) return true;
    auto translator = std::make_unique<QTranslator>();
    // qtbase_pl.qm covers the widgets; qt_pl.qm is the older bundle of the same.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* bundle : {"qtbase_pl", "qt_pl"}) {
        if (translator->load(QString::fromLatin1(bundle), folder)) {
            QCoreApplication::installTranslator(translator.get());
            installed = std::move(translator);
            return true;
        }
    }
    return false;
}
