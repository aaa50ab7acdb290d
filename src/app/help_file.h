// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the help button opens: "telmaro.chm" where the program has always
// looked for it (the current folder, then beside the executable), otherwise
// the HTML manual in the active language, installed
// (<exe>/../share/telmaro/manual/<lang>/) or beside the executable
// (<exe>/manual/<lang>/, as in the build folder), then the same in the other
// language rather than nothing.

#include "texts/message_table.h"

#include <QString>
#include <QStringList>

#include <functional>

struct HelpFileInputs {
    QString CurrentDir;    // the process's current folder
    QString ExecutableDir; // folder of the running executable
    Language Active = Language::Polish;
    std::function<bool(const QString& path)> Exists;
};

// "pl" or "en": the manual's folder for `language`.
QString ManualLanguageFolder(Language language);

// The manual's start page in `language`: installed, and beside the executable.
QString InstalledManualPage(const QString& executableDir, Language language);
QString BesideManualPage(const QString& executableDir, Language language);

// Every file the help button tries, in the order tried.
QStringList HelpFileCandidates(const HelpFileInputs& inputs);

// The first candidate that exists; empty when there is none.
QString FindHelpFile(const HelpFileInputs& inputs);
