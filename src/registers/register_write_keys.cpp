// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/register_write_keys.h"

#include "numbers/number_parse.h"

#include <QLocale>

#include <cmath>

// The indexes are fixed: 0 is the permission, 1 the lower limit, 2 the upper limit, as the
// functions below use them.
const std::array<const char*, 3> WriteKeyNames = {"WriteAllowed", "WriteMin", "WriteMax"};

namespace {

std::optional<double> Limit(const RegisterSectionKeys& keys, const char* name) {
    // An absent key reads as an empty string, which gives no limit.
    QString text = keys.value(QLatin1String(name)).trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    double value = 0.0;
    // Infinite values are refused too, so a limit that is set is always a finite number.
    if (text.isEmpty() || !ParseDouble(QStringView(text), value, '.') || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

void ReadWriteKeys(const RegisterSectionKeys& keys, RegisterDefinition& reg) {
    int32_t allowed = 0;
    // Any nonzero integer allows writing, e.g. "2"; text that is not an integer, such as "yes",
    // does not.
    reg.WriteAllowed = ParseInt32(QStringView(keys.value(QLatin1String(WriteKeyNames[0]))), allowed) &&
                       allowed != 0;
    reg.WriteMin = Limit(keys, WriteKeyNames[1]);
    reg.WriteMax = Limit(keys, WriteKeyNames[2]);
}

void StoreWriteKeys(const RegisterDefinition& reg, RegisterSectionKeys& keys) {
    // All three keys are removed first, so a permission or limit that has been cleared drops its
    // key instead of keeping an old value.
    for (const char* name : WriteKeyNames) keys.remove(QLatin1String(name));
    if (reg.WriteAllowed) keys.insert(QLatin1String(WriteKeyNames[0]), QStringLiteral("1"));
    const auto number = [](double value) {
        // Shortest round-trip digits in fixed notation with a full stop, e.g. 0.1 gives "0.1".
        return QString::number(value, 'f', QLocale::FloatingPointShortest);
    };
    if (reg.WriteMin) keys.insert(QLatin1String(WriteKeyNames[1]), number(*reg.WriteMin));
    if (reg.WriteMax) keys.insert(QLatin1String(WriteKeyNames[2]), number(*reg.WriteMax));
}

void StoreWriteKeys(const RegisterDefinition& reg, RegisterList& list, int registerIndex) {
    // The keys are copied, changed, and written back; SetKeys ignores an index outside the list,
    // so in that case nothing is stored.
    RegisterSectionKeys keys = list.Keys(registerIndex);
    StoreWriteKeys(reg, keys);
    list.SetKeys(registerIndex, keys);
}
