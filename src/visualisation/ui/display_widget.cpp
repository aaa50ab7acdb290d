// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/ui/display_widget.h"

#include "widgets/dimmed.h"

const SlotSnapshot* TDisplayWidget::FirstSlot(const VisualisationSnapshot& snapshot) const {
    const int slot = NextSlotNamed(snapshot, RegisterName);
    // A negative index from NextSlotNamed means no slot has that name.
    return slot < 0 ? nullptr : &snapshot.Slot(slot);
}

void TDisplayWidget::ShowStaleness(const SlotSnapshot* slot) {
    // A null slot counts as not stale, so the widget is not dimmed.
    SetDimmed(Widget(), slot && slot->Stale);
}

bool TDisplayWidget::ValueSinceBound(bool validNow) {
    // The name is compared on every call, so a rename is noticed at the next tick. Until then the
    // flag latches: valid, then invalid still gives true.
    if (boundTo_ != RegisterName) {
        boundTo_ = RegisterName;
        valueSinceBound_ = false;
    }
    valueSinceBound_ = valueSinceBound_ || validNow;
    return valueSinceBound_;
}
