// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/converter_loss.h"

#include <cerrno>

// NotFound counts as gone whatever the error; reasons other than NotFound and Other mean a port
// that failed while still present.
bool ConverterWentAway(const OpenFailure& failure) {
    if (failure.reason == OpenFailure::Reason::NotFound) return true;
    if (failure.reason != OpenFailure::Reason::Other) return false;
    switch (failure.error) {
    case EIO:
    case ENODEV:
    case ENXIO:
    case ENOENT:
        return true;
    default:
        return false;
    }
}
