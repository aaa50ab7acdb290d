// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/number_format.h"
#include "registers/register_definition.h"

#include <bit>
#include <cmath>

namespace {

uint16_t RegisterWord(const RegisterDefinition& reg, int index) {
    const uint8_t b0 = reg.RawData[static_cast<size_t>(index) * 2];
    const uint8_t b1 = reg.RawData[static_cast<size_t>(index) * 2 + 1];
    return reg.ByteOrder == static_cast<uint8_t>(ByteOrder::LoHi) ? uint16_t(b1 << 8 | b0)
                                                                  : uint16_t(b0 << 8 | b1);
}

// "LO-HI" (standard): the first register received is the low word.
// "HI-LO" (reversed): the first register received is the high word.
uint32_t Pattern32(const RegisterDefinition& reg) {
    const uint32_t first = RegisterWord(reg, 0);
    const uint32_t second = RegisterWord(reg, 1);
    if (reg.RegsOrder == static_cast<uint8_t>(WordOrder::HiLo)) return first << 16 | second;
    return second << 16 | first;
}

} // namespace

void DecodeValue(RegisterDefinition& reg, char decimalSeparator) {
    double integer = 0.0;
    bool isReal = false;
    float real = 0.0f;
    switch (static_cast<ValueType>(reg.ValType)) {
    case ValueType::Word:
        integer = RegisterWord(reg, 0);
        break;
    case ValueType::Int:
        integer = static_cast<int16_t>(RegisterWord(reg, 0));
        break;
    case ValueType::DWord:
        integer = Pattern32(reg);
        break;
    case ValueType::DInt:
        integer = static_cast<int32_t>(Pattern32(reg));
        break;
    case ValueType::Real:
        isReal = true;
        real = std::bit_cast<float>(Pattern32(reg));
        break;
    default:
        integer = RegisterWord(reg, 0);
        break;
    }

    reg.Value = isReal ? real : static_cast<float>(integer / std::pow(10.0, reg.Decp));

    // A device that reports NaN or infinity is shown as such; a finite reading
    // that scaling pushes out of range keeps the last text.
    if (isReal && !std::isfinite(real)) {
        reg.ValueText = FormatNumber(real, reg.Decp, decimalSeparator);
        return;
    }
    double result = reg.Value;
    if (reg.ScalingEnable == 1)
        result = (static_cast<double>(reg.Value) + reg.OffsetA) * static_cast<double>(reg.Coef) +
                 reg.OffsetB;
    FormatNumber(result, reg.Decp, decimalSeparator, reg.ValueText);
}
