// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The configuration `make run` gives a new user: automatic connection to the
// bus simulator at its device path, and a register list that reads the
// simulator's register map (tools/README.md) with every value type, byte and
// word orders, decimals, scaling and units.

#include "app/demo_configuration.h" // DemoListFileName
#include "app/program_settings.h"

// `devicePath`: the simulator's device (or its --link path).
ProgramSettings DemoSettings(const QString& devicePath);

// Writes the register list of DemoSettings as a list file (loaded with the
// registers page's list button): no converter, no automatic connection.
// Refuses (false, `message` says why) when a file is already there.
bool WriteDemoList(const QString& listPath, QString& message);

// Writes DemoSettings into `configPath` as the program writes its config.ini
// at exit. Refuses (false, `message` says why) when a file is already there.
bool WriteDemoConfig(const QString& configPath, const QString& devicePath, QString& message);
