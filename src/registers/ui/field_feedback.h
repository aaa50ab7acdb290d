// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the register editors tell the user which of the checked fields was
// refused: its colour, the others back to normal, and the message's key.

#include "registers/register_fields.h"

class QLineEdit;

// The edit fields that the register checks colour.
struct CheckedRegisterEdits {
    QLineEdit* Address;
    QLineEdit* Timeout;
    QLineEdit* Name;
};

// Colours the fields as the checks that ran before `refusal` leave them: each
// field that was checked turns back to normal, the refused one light red (a
// time-out above the maximum colours nothing). The name turns back to normal
// only when it passed its checks.
void ColourCheckedFields(FieldRefusal refusal, const CheckedRegisterEdits& edits);

// The key of `refusal`'s message in the register dialog's table (-1 for None).
int RefusalMessageKey(FieldRefusal refusal);
