#pragma once
// Register-list files (config.ini is one too): the recording column choices,
// the connection options and one section per register, Node0 .. Node<n-1>,
// whose 14 keys hold the register's 14 lines.

#include "app/program_settings.h"
#include "registers/register_table_rebuild.h"

#include <QStringList>

// INI keys of a register section, in line order.
extern const std::array<const char*, RegisterLineCount> RegisterLineKeys;

struct ListLoadResult {
    FileResult File;          // the file could not be read: nothing was changed
    int RegistersInFile = 0;  // NodeNumbers as the file gives it
    int LeftOut = 0;          // registers past the table's 36 that were not loaded
    RebuildResult Rebuild;    // the table rebuild that ends every load

    bool Ok() const { return File.Ok && LeftOut == 0 && Rebuild.Ok(); }
    // What to tell the user, one text per problem; empty when Ok.
    QStringList Messages(const QString& path) const;
};

// Reads the list part of `settings` from the file at `path` (a missing file
// reads as empty: defaults and no registers), replacing the register list, and
// rebuilds `table` from it. At most 36 registers are loaded; the rest are
// counted in LeftOut. `separator` is the decimal separator the factor lines are
// read with (0 = the user's).
ListLoadResult LoadListFile(const QString& path, ProgramSettings& settings, RegisterTable& table,
                            char separator = 0);

// Writes the list part of `settings` into the file at `path`, keeping every
// other key there (a config.ini keeps its program keys; sections of registers
// beyond the list stay in the file and are no longer read). NodeNumbers is the
// number of registers in the list, so registers that a stopped rebuild left
// out of the table are kept for the user to mend.
FileResult SaveListFile(const QString& path, const ProgramSettings& settings);

// The in-memory halves: ReadListFile returns the number of registers left out.
int ReadListFile(const IniFile& ini, ProgramSettings& settings, int* registersInFile = nullptr);
void WriteListFile(IniFile& ini, const ProgramSettings& settings);
