// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// config.ini and register-list files for the program's tests, written through
// the program's own writers so their form is the real one.

#include "app/list_file.h"
#include "registers/register_lines.h"

// One register's 14 list lines. Decimals and factor lines use the user's
// separator, as the program reads them.
inline RegisterLineGroup TestRegister(const char* name, int slave, int address, ValueType type,
                                      int decp = 0, const char* unit = "",
                                      RegisterKind kind = RegisterKind::Holding) {
    RegisterDefinition reg;
    reg.Name = name;
    reg.Slave = slave;
    reg.Address = address;
    reg.ValType = static_cast<int32_t>(type);
    reg.WordCount = WordCountOf(reg.ValType);
    reg.RegType = static_cast<uint8_t>(kind);
    reg.Decp = static_cast<uint8_t>(decp);
    reg.Unit = unit;
    return BuildRegisterLines(reg);
}

// Writes what the program writes at exit: the list part, then the program keys.
inline FileResult WriteConfig(const QString& path, const ProgramSettings& settings) {
    FileResult written = SaveListFile(path, settings);
    if (written.Ok) written = WriteProgramSettings(path, settings);
    return written;
}
