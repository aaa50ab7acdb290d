// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame monitor's line saying why a group of registers is read singly
// from now on, in the user's language.

#include "link/merged_reads.h"
#include "texts/message_table.h"

#include <string>

void BuildMergedReadNote(std::string& out, const MergedReads::Note& note, Language language);
