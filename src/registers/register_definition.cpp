// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/register_definition.h"

// Indexed by ValueType code, so code 3 gives "DINT"; BuildRegisterLines writes these texts and
// ParseRegisterLines looks them up again.
const std::array<const char*, 5> ValTypeNames = {"WORD", "DWORD", "INT", "DINT", "REAL"};
const std::array<const char*, 5> RegTypeNames = {"EMPTY", "COILS(0x01)", "INPUTS(0x02)",
                                                 "HOLDING(0x03)", "INPUT(0x04)"};
// Index 0 is "HI-LO" here but "LO-HI" in RegsOrderNames, because the ByteOrder and WordOrder enums
// number their cases the other way round.
const std::array<const char*, 4> ByteOrderNames = {"HI-LO", "LO-HI", "", ""};
const std::array<const char*, 4> RegsOrderNames = {"LO-HI", "HI-LO", "", ""};
const std::array<const char*, 4> ScalingNames = {"OFF", "ON", "", ""};

const std::array<const char*, 2> ByteOrderItems = {"HI, LO  (standard)", "LO, HI  (reversed)"};
const std::array<const char*, 2> RegsOrderItems = {"LO, HI (standard)", "HI, LO (reversed)"};
const std::array<const char*, 2> RegTypeItems = {"0x03 - Holding Reg.", "0x04 - Input Reg."};
const std::array<const char*, 5> DecpItems = {"0", "1", "2", "3", "4"};

// Any code that is not a 32-bit type counts as one word, out-of-range codes included.
uint16_t WordCountOf(int32_t valType) {
    switch (static_cast<ValueType>(valType)) {
    case ValueType::DWord:
    case ValueType::DInt:
    case ValueType::Real:
        return 2;
    default:
        return 1;
    }
}
