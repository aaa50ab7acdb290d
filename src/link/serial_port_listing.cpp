// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/serial_port_listing.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads the first line of a sysfs attribute and drops trailing whitespace, such as the newline
// sysfs writes. A missing file gives an empty string, because getline on a failed stream leaves
// `text` empty.
std::string ReadAttribute(const fs::path& file) {
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

// Returns what follows the 7-character "DRIVER=" prefix in uevent. The result is empty when no
// such line exists or the file is missing, and ListSerialPorts skips such an entry.
std::string DriverOf(const fs::path& deviceDir) {
    std::ifstream in(deviceDir / "uevent");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("DRIVER=", 0) == 0)
            return line.substr(7);
    return {};
}

// The legacy 8250 driver registers many ports that have no UART behind them.
bool Is8250PortReal(const std::string& devicePath) {
    // The non-blocking open cannot wait on a modem line, and O_NOCTTY keeps the port from becoming
    // the controlling terminal. A port that cannot be opened counts as not real.
    const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    serial_struct info{};
    // A successful query that reports PORT_UNKNOWN means the driver found no UART at that port.
    const bool real = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
    ::close(fd);
    return real;
}

// Walks up from the tty's device until the USB device directory (the one with
// idVendor/idProduct), without leaving the sysfs tree.
void FillUsbAttributes(fs::path dir, const fs::path& root, SerialPortInfo& port) {
    // Stops at the sysfs root, at an empty path or at the filesystem root, whose parent is itself.
    // If no directory has both ID files, the USB fields stay empty, and ListSerialPorts later uses
    // the device path as the description.
    for (; !dir.empty() && dir != root && dir != dir.parent_path(); dir = dir.parent_path()) {
        if (fs::exists(dir / "idVendor") && fs::exists(dir / "idProduct")) {
            port.vendorId = ReadAttribute(dir / "idVendor");
            port.productId = ReadAttribute(dir / "idProduct");
            port.description = ReadAttribute(dir / "product");
            port.manufacturer = ReadAttribute(dir / "manufacturer");
            port.serialNumber = ReadAttribute(dir / "serial");
            return;
        }
    }
}

// ttyUSB10 sorts after ttyUSB2.
bool NaturalLess(const std::string& a, const std::string& b) {
    // Splits off the trailing run of digits, so "ttyUSB10" becomes ("ttyUSB", 10). A name without
    // trailing digits gets -1, which puts "tty" before "tty0".
    const auto split = [](const std::string& s) {
        size_t digits = s.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(s[digits - 1])))
            --digits;
        const std::string number = s.substr(digits);
        return std::pair{s.substr(0, digits), number.empty() ? -1L : std::stol(number)};
    };
    // Pairs compare the prefix first and then the number, so ("ttyUSB", 2) sorts before ("ttyUSB",
    // 10), whereas plain string order would reverse them.
    return split(a) < split(b);
}

// The by-id links by the device they lead to; the first name wins when two
// lead to one device.
std::map<fs::path, std::string> ByIdLinks(const fs::path& dev) {
    std::map<fs::path, std::string> links;
    std::error_code ec;
    std::vector<fs::path> names;
    // A missing by-id directory sets `ec` and yields no links, so no port gets a byIdPath.
    for (const auto& entry : fs::directory_iterator(dev / "serial" / "by-id", ec))
        names.push_back(entry.path());
    // Sorting makes the winner among links to one device the alphabetically first name, since
    // emplace keeps the first key inserted.
    std::sort(names.begin(), names.end());
    for (const fs::path& name : names) {
        // Broken links fail to resolve and are skipped.
        const fs::path target = fs::canonical(name, ec);
        if (!ec)
            links.emplace(target, name.string());
    }
    return links;
}

} // namespace

std::vector<SerialPortInfo> ListSerialPorts(const SerialPortRoots& roots) {
    std::vector<SerialPortInfo> ports;
    std::error_code ec;
    // Used only as the upper limit of the walk in FillUsbAttributes. It is made canonical so that
    // it compares equal with the canonical device directories walked there.
    const fs::path root = fs::weakly_canonical(roots.sysfs, ec);
    const fs::path classDir = fs::path(roots.sysfs) / "class" / "tty";
    std::vector<std::string> names;
    // A missing class/tty directory gives no names and so an empty list.
    for (const auto& entry : fs::directory_iterator(classDir, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end(), NaturalLess);
    const auto byId = ByIdLinks(roots.dev);

    for (const std::string& name : names) {
        const fs::path link = classDir / name / "device";
        if (!fs::exists(link, ec))
            continue; // virtual terminals, pseudo-terminals
        const fs::path deviceDir = fs::canonical(link, ec);
        // Entries whose device resolves under a /virtual/ directory, or fails to resolve, are left
        // out.
        if (ec || deviceDir.string().find("/virtual/") != std::string::npos)
            continue;
        const std::string driver = DriverOf(deviceDir);
        if (driver.empty())
            continue;
        SerialPortInfo port;
        // The /dev path is built from the sysfs name under the given dev root, so a fake tree
        // gives fake paths.
        port.devicePath = (fs::path(roots.dev) / name).string();
        // Only serial8250 ports are probed by opening them; ports of other drivers are kept
        // without a probe.
        if (driver == "serial8250" && !Is8250PortReal(port.devicePath))
            continue;
        FillUsbAttributes(deviceDir, root, port);
        if (port.description.empty())
            port.description = port.devicePath;
        // Both sides are canonical paths, so a link matches however the device node is reached. A
        // failed resolution leaves byIdPath empty.
        const auto byIdLink = byId.find(fs::canonical(port.devicePath, ec));
        if (!ec && byIdLink != byId.end())
            port.byIdPath = byIdLink->second;
        ports.push_back(std::move(port));
    }
    return ports;
}
