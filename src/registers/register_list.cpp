// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/register_list.h"

// Fourteen prefixes, one per line of a group, so entry i is the prefix of line i of every
// register.
const std::array<const char*, RegisterLineCount> RegisterLinePrefixes = {
    "Name: ",       "Slave nr: ",   "Adres: ",  "Val type: ",       "Timeout: ",
    "Reg type: ",   "Byte order: ", "Regs order: ", "Unit: ",       "Decimal point: ",
    "Coef: ",       "Offset A: ",   "Offset B: ",   "Scaling: "};

// Both lookups use at(): groups_.at checks the register and std::array::at checks the line, so an
// index outside either range throws std::out_of_range instead of reading past the end.
const QString& RegisterList::Line(int reg, int line) const {
    return Group(reg).at(static_cast<size_t>(line));
}

const QString& RegisterList::Line(int absoluteIndex) const {
    return Line(absoluteIndex / RegisterLineCount, absoluteIndex % RegisterLineCount);
}

bool RegisterList::Append(const RegisterLineGroup& lines) {
    if (IsFull())
        return false;
    // The keys and limits vectors get a default entry in the same step, so all three vectors stay
    // the same length and one register index serves them all.
    groups_.push_back(lines);
    keys_.emplace_back();
    limits_.emplace_back();
    return true;
}

bool RegisterList::Append(const RegisterLineGroup& lines, const AlarmLimits& limits) {
    if (!Append(lines)) return false;
    // Append has just pushed a default entry, so back() is this register's limits.
    limits_.back() = limits;
    return true;
}

bool RegisterList::Replace(int rootIndex, const RegisterLineGroup& lines) {
    // Only a root line is accepted: with 3 registers (LineCount 42), 28 names register 2, while 29
    // (not a multiple of 14) and 42 (past the end) are refused.
    if (rootIndex < 0 || rootIndex % RegisterLineCount != 0 || rootIndex >= LineCount())
        return false;
    groups_[static_cast<size_t>(rootIndex / RegisterLineCount)] = lines;
    return true;
}

bool RegisterList::Replace(int rootIndex, const RegisterLineGroup& lines,
                           const AlarmLimits& limits) {
    if (!Replace(rootIndex, lines)) return false;
    limits_[static_cast<size_t>(rootIndex / RegisterLineCount)] = limits;
    return true;
}

bool RegisterList::RemoveRegisterAt(int absoluteIndex) {
    if (absoluteIndex < 0 || absoluteIndex >= LineCount())
        return false;
    groups_.erase(groups_.begin() + absoluteIndex / RegisterLineCount);
    limits_.erase(limits_.begin() + absoluteIndex / RegisterLineCount);
    keys_.erase(keys_.begin() + absoluteIndex / RegisterLineCount);
    return true;
}

const RegisterSectionKeys& RegisterList::Keys(int reg) const {
    // A function-local static gives out-of-range callers a reference that stays valid after the
    // call returns.
    static const RegisterSectionKeys none;
    return reg >= 0 && reg < RegisterCount() ? keys_[static_cast<size_t>(reg)] : none;
}

void RegisterList::SetKeys(int reg, const RegisterSectionKeys& keys) {
    // An index outside the list is ignored without notice.
    if (reg >= 0 && reg < RegisterCount()) keys_[static_cast<size_t>(reg)] = keys;
}

QStringList RegisterList::Lines() const {
    QStringList lines;
    lines.reserve(LineCount());
    for (const RegisterLineGroup& group : groups_)
        for (const QString& line : group)
            lines << line;
    return lines;
}

int RegisterRootIndex(int absoluteIndex) {
    if (absoluteIndex < 0)
        return -1;
    // Rounds down to a multiple of 14, e.g. 31 gives 31 - 3 = 28; no upper bound is checked here.
    return absoluteIndex - absoluteIndex % RegisterLineCount;
}
