// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lists the serial ports a converter may be on, from sysfs: USB serial
// converters are described by their USB product text ("FT232R USB UART"),
// other real ports (on-board UARTs, ports without a product text) by their
// /dev path. A USB converter also gets its /dev/serial/by-id/ name, which
// tells two converters of one kind apart and stays the same when replugged.

#include <string>
#include <vector>

struct SerialPortInfo {
    std::string devicePath;  // e.g. /dev/ttyUSB0
    std::string description; // USB product text, or devicePath when there is none
    std::string manufacturer;
    std::string serialNumber;
    std::string vendorId; // idVendor as sysfs writes it (4 hex digits), empty if not USB
    std::string productId;
    std::string byIdPath; // <dev>/serial/by-id/... link to devicePath, empty if none
};

struct SerialPortRoots {
    std::string sysfs = "/sys"; // tests point this at a fake tree
    std::string dev = "/dev";
};

// Ports sorted by name with numbers in numeric order (ttyUSB2 before ttyUSB10).
// Entries without a device link or without a bound driver are left out; a
// serial8250 entry is kept only when the port reports a real UART behind it.
std::vector<SerialPortInfo> ListSerialPorts(const SerialPortRoots& roots = {});
