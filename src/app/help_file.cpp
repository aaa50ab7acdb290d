// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/help_file.h"

#include <QDir>

namespace {

// cleanPath folds the "../" the candidates use, e.g. /opt/telmaro/bin plus ../share/telmaro
// becomes /opt/telmaro/share/telmaro.
QString Join(const QString& dir, const QString& relative) {
    return QDir::cleanPath(dir + QLatin1Char('/') + relative);
}

Language Other(Language language) {
    return language == Language::English ? Language::Polish : Language::English;
}

} // namespace

QString ManualLanguageFolder(Language language) {
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("pl");
}

QString InstalledManualPage(const QString& executableDir, Language language) {
    return Join(executableDir, QStringLiteral("../share/telmaro/manual/") +
                                   ManualLanguageFolder(language) + QStringLiteral("/index.html"));
}

QString BesideManualPage(const QString& executableDir, Language language) {
    return Join(executableDir, QStringLiteral("manual/") + ManualLanguageFolder(language) +
                                   QStringLiteral("/index.html"));
}

QStringList HelpFileCandidates(const HelpFileInputs& inputs) {
    const QString chm = QStringLiteral("telmaro.chm");
    // Six candidates in all: the two .chm paths, then the installed and beside pages in the active
    // language, then the same two in the other language.
    QStringList paths{Join(inputs.CurrentDir, chm), Join(inputs.ExecutableDir, chm)};
    for (Language language : {inputs.Active, Other(inputs.Active)})
        paths << InstalledManualPage(inputs.ExecutableDir, language)
              << BesideManualPage(inputs.ExecutableDir, language);
    return paths;
}

QString FindHelpFile(const HelpFileInputs& inputs) {
    // Exists is supplied by the caller, so the search can run on any existence test; the first
    // path it accepts wins.
    for (const QString& path : HelpFileCandidates(inputs))
        if (inputs.Exists(path)) return path;
    return {};
}
