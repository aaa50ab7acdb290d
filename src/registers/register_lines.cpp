// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/register_lines.h"

#include "numbers/number_format.h"
#include "numbers/number_parse.h"
#include "registers/register_write_keys.h"

#include <cstring>

namespace {

// Text of a table entry, empty for a code outside the table (a hand-edited
// list can carry any number).
template <size_t N>
QString TableText(const std::array<const char*, N>& table, int code) {
    if (code < 0 || static_cast<size_t>(code) >= N)
        return {};
    return QString::fromLatin1(table[static_cast<size_t>(code)]);
}

// Index of `value` among the first `count` texts of `table` from `first` on; -1 if none.
template <size_t N>
int FindText(const std::array<const char*, N>& table, const QString& value, size_t first,
             size_t count) {
    // Stops at the table's end even when first + count goes past it, and the first match wins:
    // FindText(RegTypeNames, "HOLDING(0x03)", 1, 4) gives 3.
    for (size_t i = first; i < first + count && i < N; ++i)
        if (value == QLatin1String(table[i]))
            return static_cast<int>(i);
    return -1;
}

QString NumberText(float value, uint8_t decp, char separator) {
    return QString::fromStdString(FormatNumber(static_cast<double>(value), decp, separator));
}

QString PaddedName(const std::string& name) {
    QString padded = QString::fromStdString(name);
    // Only trailing blanks past 17 characters are dropped: a 20-character name that ends in three
    // blanks becomes 17 characters, but one that ends in a letter stays at 20.
    while (padded.size() > PaddedNameLength && padded.endsWith(QLatin1Char(' ')))
        padded.chop(1);
    // Shorter names are padded, "Temp" with 13 blanks, so for all such names the bracket part of
    // the root line starts in the same column.
    if (padded.size() < PaddedNameLength)
        padded += QString(PaddedNameLength - padded.size(), QLatin1Char(' '));
    return padded;
}

} // namespace

void CopyDefinitionFields(const RegisterDefinition& from, RegisterDefinition& to) {
    to.WordCount = from.WordCount;
    to.Slave = from.Slave;
    to.Address = from.Address;
    to.ValType = from.ValType;
    to.Timeout = from.Timeout;
    to.RegType = from.RegType;
    to.ByteOrder = from.ByteOrder;
    to.RegsOrder = from.RegsOrder;
    to.Name = from.Name;
    to.Unit = from.Unit;
    to.Decp = from.Decp;
    to.ScalingEnable = from.ScalingEnable;
    to.OffsetA = from.OffsetA;
    to.Coef = from.Coef;
    to.OffsetB = from.OffsetB;
    to.Limits = from.Limits;
    to.WriteAllowed = from.WriteAllowed;
    to.WriteMin = from.WriteMin;
    to.WriteMax = from.WriteMax;
}

// Register is 0-based, so register 0 is shown as "Register 1". The four strings fill %2..%5 in one
// multi-argument arg() call, which replaces them in a single pass, so a % inside a name or a value
// is not read as a placeholder.
QString RegisterLineError::Message(Language language) const {
    const bool integer = What == Kind::NotInteger;
    const QString named = Name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(Name);
    if (language == Language::English)
        return QStringLiteral("Register %1%2, line \"%3\": '%4' is not a valid %5.")
            .arg(Register + 1)
            .arg(named, LineText, Value,
                 integer ? QStringLiteral("whole number") : QStringLiteral("number"));
    return QStringLiteral("Rejestr %1%2, wiersz \"%3\": '%4' nie jest poprawną %5.")
        .arg(Register + 1)
        .arg(named, LineText, Value,
             integer ? QStringLiteral("liczbą całkowitą") : QStringLiteral("liczbą"));
}

QString NameShownOnRootLine(const QString& rootLine) {
    // Looks for the last whole "[Slave:" marker, so a name that itself contains the marker keeps
    // it.
    const qsizetype bracket = rootLine.lastIndexOf(QLatin1String("[Slave:"));
    const QString name = (bracket < 0 ? rootLine : rootLine.left(bracket)).trimmed();
    // A root line that holds only the first prefix (the key with no name) gives an empty name
    // rather than the prefix text.
    return name == QLatin1String(RegisterLinePrefixes[0]).trimmed() ? QString() : name;
}

QString NameFromRootLine(const QString& rootLine) {
    static const QString markers = QStringLiteral("[Slave:");
    qsizetype last = -1;
    // Finds the last character that is any one of '[', 'S', 'l', 'a', 'v', 'e', ':', not the
    // marker as a whole. In "<17-character name>  [Slave:1, Adr:5]" that character is the ':'
    // after "Adr" at index 32, so length = 33 - 17 = 16, whatever the address is.
    for (qsizetype i = rootLine.size() - 1; i >= 0; --i) {
        if (markers.contains(rootLine.at(i))) {
            last = i;
            break;
        }
    }
    const qsizetype length = last + 1 - PaddedNameLength;
    // If no such character exists, or the last one is at index 16 or earlier, the name is empty.
    if (length <= 0)
        return {};
    QString name = rootLine.left(length);
    // Never keep half of a character that needs two UTF-16 units.
    if (name.back().isHighSurrogate())
        name.chop(1);
    return name;
}

RegisterLineGroup BuildRegisterLines(const RegisterDefinition& reg, char separator) {
    const QString valType =
        reg.ValTypeText.empty() ? TableText(ValTypeNames, reg.ValType)
                                : QString::fromStdString(reg.ValTypeText);
    // Builds one non-root line: its fixed prefix followed by the value text.
    const auto line = [](int j, const QString& value) {
        return QLatin1String(RegisterLinePrefixes[static_cast<size_t>(j)]) + value;
    };
    return {
        PaddedName(reg.Name) + QStringLiteral("  [Slave:") + QString::number(reg.Slave) +
            QStringLiteral(", Adr:") + QString::number(reg.Address) + QLatin1Char(']'),
        line(1, QString::number(reg.Slave)),
        line(2, QString::number(reg.Address)),
        line(3, valType),
        line(4, QString::number(reg.Timeout)),
        line(5, TableText(RegTypeNames, reg.RegType)),
        line(6, TableText(ByteOrderNames, reg.ByteOrder)),
        line(7, TableText(RegsOrderNames, reg.RegsOrder)),
        line(8, QString::fromStdString(reg.Unit)),
        line(9, QString::number(reg.Decp)),
        line(10, NumberText(reg.Coef, reg.Decp, separator)),
        line(11, NumberText(reg.OffsetA, reg.Decp, separator)),
        line(12, NumberText(reg.OffsetB, reg.Decp, separator)),
        line(13, TableText(ScalingNames, reg.ScalingEnable)),
    };
}

bool ParseRegisterLines(const RegisterLineGroup& lines, RegisterDefinition& target, char separator,
                        RegisterLineError* error, int registerIndex) {
    // Drops as many characters as the prefix has, whatever those characters are; the untrimmed
    // rest is the value.
    const auto value = [&lines](int j) {
        const auto prefixLength =
            static_cast<qsizetype>(std::strlen(RegisterLinePrefixes[static_cast<size_t>(j)]));
        return lines[static_cast<size_t>(j)].mid(prefixLength);
    };
    // Fills `error` only when one was given and always gives false, so each `return fail(...)`
    // ends the reading with `target` unchanged.
    const auto fail = [&](int j, RegisterLineError::Kind kind) {
        if (error) {
            error->Register = registerIndex;
            error->Line = j;
            error->What = kind;
            error->Name = NameShownOnRootLine(lines[0]);
            error->LineText = lines[static_cast<size_t>(j)];
            error->Value = value(j);
        }
        return false;
    };
    const auto integer = [&](int j, int32_t& out) {
        return ParseInt32(QStringView(value(j)), out);
    };
    const auto real = [&](int j, float& out) {
        return ParseFloat(QStringView(value(j)), out, separator);
    };

    // Into a copy first, so that a bad line changes nothing.
    RegisterDefinition reg;
    // Definition fields start from `target`, so a field whose line holds an unknown text keeps its
    // old value; the copy's runtime fields stay default and are never copied back.
    CopyDefinitionFields(target, reg);
    reg.Name = NameFromRootLine(lines[0]).toStdString();
    if (!integer(1, reg.Slave))
        return fail(1, RegisterLineError::Kind::NotInteger);
    if (!integer(2, reg.Address))
        return fail(2, RegisterLineError::Kind::NotInteger);
    // An unknown type text leaves both ValType and WordCount as they were, so the two stay paired.
    if (const int type = FindText(ValTypeNames, value(3), 0, ValTypeNames.size()); type >= 0) {
        reg.ValType = type;
        reg.WordCount = WordCountOf(type);
    }
    if (!integer(4, reg.Timeout))
        return fail(4, RegisterLineError::Kind::NotInteger);
    // "EMPTY" (code 0) is never taken from a list.
    if (const int kind = FindText(RegTypeNames, value(5), 1, 4); kind >= 0)
        reg.RegType = static_cast<uint8_t>(kind);
    // Only the first two entries are searched, so an empty value never matches the empty texts at
    // indexes 2 and 3.
    if (const int order = FindText(ByteOrderNames, value(6), 0, 2); order >= 0)
        reg.ByteOrder = static_cast<uint8_t>(order);
    if (const int order = FindText(RegsOrderNames, value(7), 0, 2); order >= 0)
        reg.RegsOrder = static_cast<uint8_t>(order);
    reg.Unit = value(8).toStdString();
    int32_t decp = 0;
    if (!integer(9, decp))
        return fail(9, RegisterLineError::Kind::NotInteger);
    // Out-of-range counts wrap: 260 is stored as 4.
    reg.Decp = static_cast<uint8_t>(decp); // kept in 8 bits, as the field is
    if (!real(10, reg.Coef))
        return fail(10, RegisterLineError::Kind::NotFloat);
    if (!real(11, reg.OffsetA))
        return fail(11, RegisterLineError::Kind::NotFloat);
    if (!real(12, reg.OffsetB))
        return fail(12, RegisterLineError::Kind::NotFloat);
    // Anything but exactly "OFF" turns scaling on, an empty value or "off" included.
    reg.ScalingEnable = value(13) == QLatin1String("OFF") ? 0 : 1;

    // Reached only when every line has converted.
    CopyDefinitionFields(reg, target);
    return true;
}

bool ParseRegisterLines(const RegisterList& list, int rootIndex, RegisterDefinition& target,
                        char separator, RegisterLineError* error) {
    // A root index is a multiple of RegisterLineCount that lies inside the list; any other index
    // returns false before `error` is touched.
    if (rootIndex < 0 || rootIndex % RegisterLineCount != 0 || rootIndex >= list.LineCount())
        return false;
    const int reg = rootIndex / RegisterLineCount;
    if (!ParseRegisterLines(list.Group(reg), target, separator, error, reg)) return false;
    // Limits and write keys are taken only after the lines have converted, so a refused register
    // also keeps its old limits and keys.
    target.Limits = list.Limits(reg);
    ReadWriteKeys(list.Keys(reg), target);
    return true;
}
