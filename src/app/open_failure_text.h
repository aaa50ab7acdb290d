#pragma once
// Why a converter did not open, in the user's words: the tooltip of the
// connection status field. The status text itself only says "Rozłączony" or
// "Brak konwertera"; this says what to do about it.

#include "app/message_table.h"
#include "link/serial_driver.h"

#include <QString>
#include <string_view>

// Empty when the open succeeded. `description` is what the user asked to open
// (empty: no converter was chosen).
QString OpenFailureText(const OpenFailure& failure, std::string_view description,
                        Language language);
