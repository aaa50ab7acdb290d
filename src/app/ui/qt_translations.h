// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts (the standard buttons of message boxes, the file dialogs)
// in the program's active language, from the system's Qt translations
// (qtbase_<lang>.qm, Debian's qt6-translations-l10n). English needs none.

#include "texts/message_table.h"

// Installs the translation of `language` and removes the one installed
// before; true when Qt's texts are now in that language. Without the
// translation files installed they stay English, and nothing else changes.
bool UseQtTranslations(Language language);
