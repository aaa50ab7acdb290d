// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/ui/display_widget.h"

const SlotSnapshot* TDisplayWidget::FirstSlot(const VisualisationSnapshot& snapshot) const {
    const int slot = NextSlotNamed(snapshot, RegisterName);
    return slot < 0 ? nullptr : &snapshot.Slot(slot);
}
