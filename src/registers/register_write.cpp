// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/register_write.h"

#include "numbers/number_parse.h"
#include "registers/register_lines.h"

#include <bit>
#include <cmath>
#include <limits>

namespace {

// The register's word as the device holds it → the two bytes a read returns.
void PutWord(std::array<uint8_t, 4>& raw, int index, uint16_t word, uint8_t byteOrder) {
    // Word 0x1234 gives bytes 12 34, or 34 12 under LoHi; any other byte-order value puts the high
    // byte first.
    const auto hi = static_cast<uint8_t>(word >> 8);
    const auto lo = static_cast<uint8_t>(word & 0xFF);
    const bool swapped = byteOrder == static_cast<uint8_t>(ByteOrder::LoHi);
    raw[static_cast<size_t>(index) * 2] = swapped ? lo : hi;
    raw[static_cast<size_t>(index) * 2 + 1] = swapped ? hi : lo;
}

void Put32(std::array<uint8_t, 4>& raw, uint32_t pattern, const RegisterDefinition& reg) {
    const auto high = static_cast<uint16_t>(pattern >> 16);
    const auto low = static_cast<uint16_t>(pattern & 0xFFFF);
    // Only HiLo puts the high word at index 0; any other word order puts the low word there. The
    // float 1.0 (pattern 0x3F800000) with both orders high-first gives 3F 80 00 00.
    const bool highFirst = reg.RegsOrder == static_cast<uint8_t>(WordOrder::HiLo);
    PutWord(raw, 0, highFirst ? high : low, reg.ByteOrder);
    PutWord(raw, 1, highFirst ? low : high, reg.ByteOrder);
}

// Integers are stored as value x 10^Decp; the nearest one, or nothing when
// it does not fit [lowest, highest].
bool RoundedInteger(double value, uint8_t decp, double lowest, double highest, int64_t& out) {
    // E.g. 1.26 with Decp 1 gives 12.6, which rounds to 13.
    const double scaled = std::nearbyint(value * std::pow(10.0, decp));
    // The range is checked on the double before the cast, so the cast to int64_t never overflows;
    // an infinite or NaN product is refused as well.
    if (!std::isfinite(scaled) || scaled < lowest || scaled > highest) return false;
    out = static_cast<int64_t>(scaled);
    return true;
}

} // namespace

WriteRefusal WritableRefusal(const RegisterDefinition& reg) {
    // The order of the tests sets which refusal wins when several apply, matching the enum's
    // order.
    if (reg.RegType != static_cast<uint8_t>(RegisterKind::Holding)) return WriteRefusal::NotHolding;
    if (!reg.WriteAllowed) return WriteRefusal::NotAllowed;
    if (reg.NotPolled) return WriteRefusal::NotPolled;
    return WriteRefusal::None;
}

WritePlan PlanRegisterWrite(const RegisterDefinition& reg, double value, char separator) {
    WritePlan plan;
    plan.Typed = value;
    // The lambda returns a copy of the plan, with Typed already set and Refusal filled in.
    const auto refuse = [&plan](WriteRefusal why) {
        plan.Refusal = why;
        return plan;
    };
    if (const WriteRefusal why = WritableRefusal(reg); why != WriteRefusal::None)
        return refuse(why);
    if (!std::isfinite(value)) return refuse(WriteRefusal::NotFinite);
    // The limits are in the register's units, so they are checked against the typed value before
    // the scaling is undone; an empty optional means no limit.
    if (reg.WriteMin && value < *reg.WriteMin) return refuse(WriteRefusal::BelowLimit);
    if (reg.WriteMax && value > *reg.WriteMax) return refuse(WriteRefusal::AboveLimit);

    // Undo the scaling: shown = (read + A) x Coef + B.
    double read = value;
    // Only ScalingEnable equal to 1 undoes the scaling; with any other value the raw value is the
    // typed one.
    if (reg.ScalingEnable == 1) {
        if (reg.Coef == 0.0f) return refuse(WriteRefusal::NoInverse);
        // E.g. Coef 2, A 1, B 10 and a typed 30 give (30 - 10) / 2 - 1 = 9.
        read = (value - reg.OffsetB) / static_cast<double>(reg.Coef) - reg.OffsetA;
    }

    const auto type = static_cast<ValueType>(reg.ValType);
    plan.WordCount = WordCountOf(reg.ValType);
    // Two-word types go out with Modbus function 16 (write multiple registers), one-word types
    // with function 6 (write single register).
    plan.Function = plan.WordCount == 2 ? 16 : 6;
    int64_t integer = 0;
    switch (type) {
    case ValueType::Real: {
        // Anything beyond the float range would turn into infinity in the cast, so it is refused
        // first.
        if (!std::isfinite(read) || std::fabs(read) > std::numeric_limits<float>::max())
            return refuse(WriteRefusal::OutOfRange);
        Put32(plan.RawData, std::bit_cast<uint32_t>(static_cast<float>(read)), reg);
        break;
    }
    case ValueType::DWord:
        if (!RoundedInteger(read, reg.Decp, 0, 4294967295.0, integer))
            return refuse(WriteRefusal::OutOfRange);
        Put32(plan.RawData, static_cast<uint32_t>(integer), reg);
        break;
    case ValueType::DInt:
        if (!RoundedInteger(read, reg.Decp, -2147483648.0, 2147483647.0, integer))
            return refuse(WriteRefusal::OutOfRange);
        // Going through int32_t keeps the two's-complement pattern, e.g. -1 is written as
        // 0xFFFFFFFF.
        Put32(plan.RawData, static_cast<uint32_t>(static_cast<int32_t>(integer)), reg);
        break;
    case ValueType::Int:
        if (!RoundedInteger(read, reg.Decp, -32768.0, 32767.0, integer))
            return refuse(WriteRefusal::OutOfRange);
        // E.g. -1 becomes 0xFFFF.
        PutWord(plan.RawData, 0, static_cast<uint16_t>(static_cast<int16_t>(integer)),
                reg.ByteOrder);
        break;
    case ValueType::Word:
    default: // the decoding reads an unknown type as a WORD too
        if (!RoundedInteger(read, reg.Decp, 0, 65535.0, integer))
            return refuse(WriteRefusal::OutOfRange);
        PutWord(plan.RawData, 0, static_cast<uint16_t>(integer), reg.ByteOrder);
        break;
    }
    // Each byte pair is read high byte first, as it is sent, so under LoHi byte order the word
    // 0x1234 is sent as 0x3412.
    for (int i = 0; i < plan.WordCount; ++i)
        plan.Words[static_cast<size_t>(i)] =
            static_cast<uint16_t>(plan.RawData[static_cast<size_t>(i) * 2] << 8 |
                                  plan.RawData[static_cast<size_t>(i) * 2 + 1]);

    // What the register will show once it holds these words.
    RegisterDefinition shown;
    // Decoding a copy leaves `reg` untouched; the text shows the value after rounding, which can
    // differ from the one typed.
    CopyDefinitionFields(reg, shown);
    shown.RawData = plan.RawData;
    DecodeValue(shown, separator);
    plan.ValueText = QString::fromStdString(shown.ValueText);
    return plan;
}

WritePlan PlanRegisterWrite(const RegisterDefinition& reg, const QString& text, char separator) {
    // Users type either separator whatever their locale says.
    QString normalised = text.trimmed();
    // E.g. " 12,5 " becomes "12.5" before parsing.
    normalised.replace(QLatin1Char(','), QLatin1Char('.'));
    double value = 0.0;
    const bool number = !normalised.isEmpty() && ParseDouble(QStringView(normalised), value, '.');
    if (!number) {
        // "nan" and "inf" are not numbers to ParseDouble: name them for what they are.
        const QString lower = normalised.toLower();
        WritePlan plan;
        // Whether the register is writable is checked first, so a register that cannot be written
        // reports that rather than a problem with the text.
        plan.Refusal = WritableRefusal(reg);
        if (plan.Refusal == WriteRefusal::None)
            plan.Refusal = lower.contains(QLatin1String("nan")) ||
                                   lower.contains(QLatin1String("inf"))
                               ? WriteRefusal::NotFinite
                               : WriteRefusal::NotNumber;
        return plan;
    }
    return PlanRegisterWrite(reg, value, separator);
}

bool ReadBackMatches(const WritePlan& plan, const std::array<uint8_t, 4>& rawData) {
    // Only WordCount * 2 bytes are compared, so a one-word write ignores bytes 2 and 3.
    for (int i = 0; i < plan.WordCount * 2; ++i)
        if (plan.RawData[static_cast<size_t>(i)] != rawData[static_cast<size_t>(i)]) return false;
    return true;
}
