// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Register-list files (config.ini is one too): the recording column choices,
// the connection options and one section per register, Node0 .. Node<n-1>,
// whose 14 keys hold the register's 14 lines, and its alarm limits in keys of
// their own, there only when set (registers/alarm_limit_text.h).

#include "app/program_settings.h"
#include "registers/register_table_rebuild.h"

#include <QStringList>

#include <optional>

// INI keys of a register section, in line order.
extern const std::array<const char*, RegisterLineCount> RegisterLineKeys;

// How the registers a list file names came out.
struct ListFileCounts {
    int RegistersInFile = 0; // NodeNumbers as the file gives it
    int Missing = 0;         // of those, register sections the file does not hold
    int LeftOut = 0;         // sections past the table's 36 that were not loaded
    // NodeNumbers is there but no count (negative, beyond 32 bits, not a
    // number): its text. Then every register section is read, as though the
    // count named them all, and RegistersInFile is the number of sections.
    std::optional<QString> InvalidCount;
};

struct ListLoadResult : ListFileCounts {
    FileResult File;       // the file could not be read: nothing was changed
    bool NotAList = false; // the file holds none of a list's sections and keys: nothing was changed
    RebuildResult Rebuild; // the table rebuild that ends every load

    bool Changed() const { return File.Ok && !NotAList; }
    bool Ok() const {
        return Changed() && Missing == 0 && LeftOut == 0 && !InvalidCount && Rebuild.Ok();
    }
    // What to tell the user, one text per problem, in `language`; empty when Ok.
    QStringList Messages(const QString& path, Language language = Language::Polish) const;
};

// True when `ini` holds a section or key of a list file: one picked by mistake
// (another INI file, any text) has none.
bool IsRegisterListFile(const IniFile& ini);

// False for a file that cannot be the program's configuration: it holds
// neither a section of one ([Options], [Data_Acquisition], [Chart],
// [Display_HEX], a register's) nor only blank and comment lines (a binary
// file, other text, another program's INI file). Such a file is never
// written. A file that is not there, empty, or cannot be read is not refused
// here: it is created, or its read says why it fails.
bool IsConfigurationFile(const QString& path);

// Reads the list part of the file at `path` into `settings`, replacing its
// register list. A missing file reads as empty (defaults, no registers). An
// existing file that is no list file is refused with `refuseNonList` (a list
// the user picked); then, as when it cannot be read, `settings` stays as it was.
ListLoadResult ReadListFromFile(const QString& path, ProgramSettings& settings, bool refuseNonList);

// ReadListFromFile (refusing what is no list) and, if it changed the list, the
// rebuild of `table`. `separator` is the decimal separator the factor lines
// are read with (0 = the user's).
ListLoadResult LoadListFile(const QString& path, ProgramSettings& settings, RegisterTable& table,
                            char separator = 0);

// Writes the list part of `settings` into the file at `path`, keeping every
// other key there (a config.ini keeps its program keys; sections of registers
// beyond the list stay in the file and are no longer read). NodeNumbers is the
// number of registers in the list, so registers that a stopped rebuild left
// out of the table are kept for the user to mend.
FileResult SaveListFile(const QString& path, const ProgramSettings& settings);

// The in-memory halves. Of the NodeNumbers registers, those whose sections
// are there are read, in their order, at most 36 (all sections there for a
// NodeNumbers that is no count).
ListFileCounts ReadListFile(const IniFile& ini, ProgramSettings& settings);
void WriteListFile(IniFile& ini, const ProgramSettings& settings);
