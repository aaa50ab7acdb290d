// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a converter did not open or a working link broke, in the user's words: the tooltip of the
// connection status field. The status text itself only says "Rozłączony" or
// "Brak konwertera"; this says what to do about it.

#include "link/serial_driver.h"
#include "texts/message_table.h"

#include <QString>
#include <string_view>

// Empty when the open succeeded. `description` is what the user asked to open
// (empty: no converter was chosen).
QString OpenFailureText(const OpenFailure& failure, std::string_view description,
                        Language language);

// Why a working link broke while polling (NotFound: the device is gone;
// Other: the I/O error with its text), in `language`.
QString LinkBreakText(const OpenFailure& failure, Language language);
