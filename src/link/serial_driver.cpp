// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/serial_driver.h"

#include <cstring>

// Turns an open failure into one sentence for the user. The device path is added in brackets where
// the reason can name it. Other, and any value not listed, leaves the switch and gets the generic
// text with strerror() of the saved errno.
std::string DescribeOpenFailure(const OpenFailure& failure) {
    // When no path was found, `on` stays empty and no empty brackets appear. With "/dev/ttyUSB0",
    // NotFound reads "The converter was not found (/dev/ttyUSB0).".
    const std::string on = failure.device.empty() ? std::string() : " (" + failure.device + ")";
    switch (failure.reason) {
    case OpenFailure::Reason::None:
        return {};
    case OpenFailure::Reason::NoDevice:
        return "No serial converter is attached.";
    case OpenFailure::Reason::NotFound:
        return "The converter was not found" + on + ".";
    case OpenFailure::Reason::PermissionDenied:
        return "Permission denied" + on +
               ": the user must be in the \"dialout\" group (sudo usermod -aG dialout $USER, "
               "then log in again).";
    case OpenFailure::Reason::Busy:
        return "The converter is busy" + on + ": another program has it open.";
    case OpenFailure::Reason::ConfigurationFailed:
        return "The converter could not be configured" + on + ".";
    case OpenFailure::Reason::Other:
        break;
    }
    return "The converter could not be opened" + on + ": " + std::strerror(failure.error) + ".";
}
