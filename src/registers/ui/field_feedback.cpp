// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/ui/field_feedback.h"

#include "texts/message_table.h"
#include "widgets/field_colours.h"

void ColourCheckedFields(FieldRefusal refusal, const CheckedRegisterEdits& edits) {
    const auto colour = [](QLineEdit* field, bool refused) {
        SetFieldColour(field, refused ? RefusedFieldColour() : NormalFieldColour());
    };
    // The address is always coloured. When it is the refused field, nothing else is touched,
    // because the later checks did not run.
    colour(edits.Address, refusal == FieldRefusal::AddressNotNumber);
    if (refusal == FieldRefusal::AddressNotNumber) return;
    // The time-out turns red only for TimeoutNotNumber; TimeoutTooLong leaves it normal. The name
    // changes colour only when it is refused or when every check passed; otherwise it keeps its
    // current colour.
    colour(edits.Timeout, refusal == FieldRefusal::TimeoutNotNumber);
    if (refusal == FieldRefusal::NameTooLong || refusal == FieldRefusal::NameEmpty)
        colour(edits.Name, true);
    else if (refusal == FieldRefusal::None)
        colour(edits.Name, false);
}

// Both "not a number" refusals share IDS_5, and None gives -1.
int RefusalMessageKey(FieldRefusal refusal) {
    switch (refusal) {
    case FieldRefusal::AddressNotNumber:
    case FieldRefusal::TimeoutNotNumber:
        return RegisterDialogMessages::IDS_5;
    case FieldRefusal::TimeoutTooLong:
        return RegisterDialogMessages::IDS_7;
    case FieldRefusal::NameTooLong:
        return RegisterDialogMessages::IDS_1;
    case FieldRefusal::NameEmpty:
        return RegisterDialogMessages::IDS_3;
    case FieldRefusal::None:
        break;
    }
    return -1;
}
