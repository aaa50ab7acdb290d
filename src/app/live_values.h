#pragma once
// What the live values page and the status column show for the first 16 slots
// of the register table, computed from one consistent copy of the table.

#include "link/register_definition.h"

#include <array>
#include <cstdint>
#include <string>

inline constexpr int LiveSlotCount = 16;
inline constexpr const char* LiveFieldDashes = "-----------"; // value unknown or too old
inline constexpr const char* LiveStatusOffline = "---";
inline constexpr const char* LiveStatusTimeout = "Timeout";
inline constexpr const char* LiveStatusUnused = " ";
// Misses in a row after which the value field stops showing the last value.
inline constexpr uint32_t LiveFieldTimeoutLimit = 5;

struct LiveSlotView {
    enum class Kind {
        Offline, // in the table, link not connected: field dashes, name and enabling untouched
        Online,  // in the table, link connected: name, value and status written, controls enabled
        Unused,  // outside the table: controls greyed, texts untouched
    };
    Kind State = Kind::Unused;
    std::string Name;   // Online only
    std::string Field;  // Offline and Online
    std::string Status; // every kind
};

// Copies the slots under the table's lock, then works on the copy.
std::array<LiveSlotView, LiveSlotCount> ComputeLivePage(const RegisterTable& table, bool connected);
