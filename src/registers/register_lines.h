// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 14 texts of one register and their reading back into a RegisterDefinition.
//
// Line formats (prefixes from RegisterLinePrefixes):
//   0  <name padded with blanks to 17>  [Slave:<slave>, Adr:<address>]
//   1  Slave nr: <slave>          2  Adres: <address>        (decimal)
//   3  Val type: WORD|DWORD|INT|DINT|REAL
//   4  Timeout: <ms>              5  Reg type: HOLDING(0x03)|INPUT(0x04)|...
//   6  Byte order: HI-LO|LO-HI    7  Regs order: LO-HI|HI-LO
//   8  Unit: <unit as entered>    9  Decimal point: <decp>
//  10  Coef: <n>  11  Offset A: <n>  12  Offset B: <n>
//      (FormatNumber with Decp decimals and the locale's separator)
//  13  Scaling: ON|OFF

#include "registers/register_list.h"
#include "texts/message_table.h"

#include <QString>

// Width of the padded name in a root line; the bracket column starts two
// blanks after it.
inline constexpr int PaddedNameLength = 17;

// A line that did not convert while a register was read back.
struct RegisterLineError {
    enum class Kind { NotInteger, NotFloat };

    int Register = -1;   // 0-based place in the list
    int Line = -1;       // 0..13 within the register's lines
    Kind What = Kind::NotInteger;
    QString Name;        // the register's name as its root line shows it (NameShownOnRootLine)
    QString LineText;    // the whole line
    QString Value;       // the part after the prefix that did not convert

    // "Rejestr 2 (Temp), wiersz "Coef: 1.5": '1.5' nie jest poprawną liczbą."
    // (without the brackets when the root line shows no name).
    QString Message(Language language = Language::Polish) const;
};

// Copies what the register list defines: every field but the runtime ones
// (RawData, TimeoutCount, Value, ValueText, Alarm) and ValTypeText, which the list
// does not carry. WordCount goes with ValType.
void CopyDefinitionFields(const RegisterDefinition& from, RegisterDefinition& to);

// The 14 lines of `reg`, root first. The name is padded with blanks to 17
// characters (trailing blanks beyond 17 are dropped, so a name read back from
// any root line gives that line again). The value type's text is ValTypeText,
// or ValTypeNames[ValType] when ValTypeText is empty. `separator` 0 = the user's.
RegisterLineGroup BuildRegisterLines(const RegisterDefinition& reg, char separator = 0);

// Reads one register's lines into `target`: its definition fields and
// WordCount; runtime fields and ValTypeText are not touched, nor is a field
// whose line holds an unknown text (an unknown value type, register kind or
// order). All or nothing: on a line that does not convert `target` stays as it
// was, `error` (if given) says which line, and the result is false.
// `error->Register` is set to `registerIndex`. Only the definition fields of
// `target` are read and written.
bool ParseRegisterLines(const RegisterLineGroup& lines, RegisterDefinition& target,
                        char separator = 0, RegisterLineError* error = nullptr,
                        int registerIndex = 0);

// The same for the register whose root line is at `rootIndex` of `list`
// (false, and nothing reported, for an index that is not a root line; see
// RegisterRootIndex), its alarm limits taken from the list too, and its
// section keys of writing (register_write_keys.h).
bool ParseRegisterLines(const RegisterList& list, int rootIndex, RegisterDefinition& target,
                        char separator = 0, RegisterLineError* error = nullptr);

// The name as ParseRegisterLines reads it from a root line: the first p - 17
// characters, p being the 1-based position of the last character of the root
// line that is one of "[Slave:". 16, 17 or 18 characters for slaves of one,
// two or three digits; trailing blanks kept.
QString NameFromRootLine(const QString& rootLine);

// The name as the register list shows it on a root line, for messages: the
// text before "[Slave:" (the whole line when a hand-edited file left the
// bracket out) without blanks at its ends; empty for a root line that is only
// the missing key's prefix. NameFromRootLine cuts a name at a fixed distance
// from the bracket, which gives nothing or a part for such lines.
QString NameShownOnRootLine(const QString& rootLine);
