// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One polled value and the table of them. The definition fields come from the
// register list; the runtime fields (RawData .. Value) belong to the poll cycle.

#include <array>
#include <cstdint>
#include <mutex>
#include <string>

enum class ValueType : int32_t { Word = 0, DWord = 1, Int = 2, DInt = 3, Real = 4 };
enum class RegisterKind : uint8_t { Empty = 0, Coils = 1, Inputs = 2, Holding = 3, Input = 4 };
enum class ByteOrder : uint8_t { HiLo = 0, LoHi = 1 };
enum class WordOrder : uint8_t { LoHi = 0, HiLo = 1 };

struct RegisterDefinition {
    // Runtime state, written by the poll cycle only.
    uint16_t WordCount = 1;
    std::array<uint8_t, 4> RawData{};
    uint32_t TimeoutCount = 0;
    std::string ValueText;
    float Value = 0.0f;
    // The last late reply to this register (one that came after its read had
    // timed out, so it was not taken): ms from the request to it, and the read
    // time-out it missed. 0 since its last reply in time.
    uint32_t LateReplyMs = 0;
    uint32_t LateTimeoutMs = 0;
    // Stale: a read of this register failed, its slave stopped answering or
    // the link went since its last good read (stale_values.h). LastGoodUs:
    // when that read was (the poll cycle's monotonic clock), 0 before any.
    bool Stale = false;
    int64_t LastGoodUs = 0;

    // Definition, rebuilt from the register list.
    int32_t Slave = 1;
    int32_t Address = 0;
    int32_t ValType = 0;   // a ValueType
    int32_t Timeout = 5;   // extra reply time in ms
    uint8_t RegType = 3;   // a RegisterKind: the Modbus function code
    uint8_t ByteOrder = 0; // a ByteOrder
    uint8_t RegsOrder = 0; // a WordOrder
    std::string Name = "Register A";
    std::string ValTypeText;
    std::string Unit = " ";
    uint8_t Decp = 0;
    uint8_t ScalingEnable = 0;
    float OffsetA = 0.0f;
    float Coef = 1.0f;
    float OffsetB = 0.0f;
    // Set by the rebuild when a line of this register does not convert: the
    // slot keeps its place (so later registers keep theirs) but is not polled,
    // and its runtime fields hold no value until a rebuild clears the mark.
    bool NotPolled = false;
};

// Words read for a value type: 2 for the 32-bit types, 1 otherwise.
uint16_t WordCountOf(int32_t valType);

// The 36 slots and the number in use.
//
// `Lock` guards every field of every slot and `Count`, held only for short,
// non-blocking work; readers copy through TakeTableSnapshot
// (table_snapshot.h). Who writes what is in docs/threads.md.
struct RegisterTable {
    static constexpr int Capacity = 36;
    std::array<RegisterDefinition, Capacity> Registers{};
    int Count = 0;
    mutable std::mutex Lock;
};

// Text tables: the INI and list texts of the enumerations, in code order.
// The order and scaling tables have room for four texts; the last two are empty.
extern const std::array<const char*, 5> ValTypeNames;
extern const std::array<const char*, 5> RegTypeNames;
extern const std::array<const char*, 4> ByteOrderNames;
extern const std::array<const char*, 4> RegsOrderNames;
extern const std::array<const char*, 4> ScalingNames;

// Combo box items of the editors, in code order.
extern const std::array<const char*, 2> ByteOrderItems;
extern const std::array<const char*, 2> RegsOrderItems;
extern const std::array<const char*, 2> RegTypeItems; // codes 3 and 4
extern const std::array<const char*, 5> DecpItems;

// Turns RawData into Value and ValueText (see register_decoding.cpp).
// `decimalSeparator` 0 means the user's locale.
void DecodeValue(RegisterDefinition& reg, char decimalSeparator = 0);
