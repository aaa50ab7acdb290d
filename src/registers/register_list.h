// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The register list: the master copy of the register definitions, kept as the
// texts the tree shows, 14 lines per register (root line first). The table the
// poll cycle reads is rebuilt from it after every change (register_table_rebuild.h).

#include "registers/register_definition.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

inline constexpr int RegisterLineCount = 14;

// Line prefixes in line order; also the INI keys' defaults. Entry 0 ("Name: ")
// never starts a root line, it is only what a missing Name key reads as.
extern const std::array<const char*, RegisterLineCount> RegisterLinePrefixes;

// One register's lines: [0] the root line, [1..13] its child lines.
using RegisterLineGroup = std::array<QString, RegisterLineCount>;

// Keys of a register's section that are no line of the tree (writing from the
// program and its limits), by key name; a key absent is a setting not made.
using RegisterSectionKeys = QMap<QString, QString>;

// Ordered groups of 14 lines; never more than the table's slots. Lines are
// addressed either as (register, line) or by absolute index 14 * register + line,
// the index of the tree node that shows them.
class RegisterList {
public:
    static constexpr int Capacity = RegisterTable::Capacity;

    int RegisterCount() const { return static_cast<int>(groups_.size()); }
    int LineCount() const { return RegisterCount() * RegisterLineCount; }
    bool IsEmpty() const { return groups_.empty(); }
    bool IsFull() const { return RegisterCount() >= Capacity; }

    const RegisterLineGroup& Group(int reg) const { return groups_.at(static_cast<size_t>(reg)); }
    const QString& Line(int reg, int line) const;
    const QString& Line(int absoluteIndex) const;

    // Appends a register at the end; false (and nothing added) when full.
    bool Append(const RegisterLineGroup& lines);
    bool Append(const RegisterLineGroup& lines, const AlarmLimits& limits);
    // Replaces the lines of the register whose root is at `rootIndex`; its
    // alarm limits stay unless new ones are given.
    bool Replace(int rootIndex, const RegisterLineGroup& lines);
    bool Replace(int rootIndex, const RegisterLineGroup& lines, const AlarmLimits& limits);
    // A register's alarm limits: kept beside its lines, not shown in the tree.
    const AlarmLimits& Limits(int reg) const { return limits_.at(static_cast<size_t>(reg)); }
    // Removes the register any of whose lines is at `absoluteIndex`; later
    // registers move up one place. False when the index names no line.
    bool RemoveRegisterAt(int absoluteIndex);
    void Clear() {
        groups_.clear();
        limits_.clear();
        keys_.clear();
    }
    // Every line in list order, as the tree shows them.
    QStringList Lines() const;

    // The section keys of register `reg` (none for an index out of the list).
    // A register appended starts with none; replacing its lines keeps them.
    const RegisterSectionKeys& Keys(int reg) const;
    void SetKeys(int reg, const RegisterSectionKeys& keys);

    bool operator==(const RegisterList&) const = default;

private:
    std::vector<RegisterLineGroup> groups_;
    std::vector<AlarmLimits> limits_; // one per group
    std::vector<RegisterSectionKeys> keys_; // one per group
};

// Absolute index of the root line of the register that owns line
// `absoluteIndex`; -1 for a negative index (nothing selected).
int RegisterRootIndex(int absoluteIndex);
