// SPDX-License-Identifier: GPL-3.0-or-later
// Listing serial ports from a sysfs tree built in a temporary folder.
#include "link/posix_serial_driver.h"
#include "link/serial_port_listing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class FakeSysfs : public ::testing::Test {
protected:
    fs::path root;
    SerialPortRoots roots;

    void SetUp() override {
        char name[] = "/tmp/telmaro-sysfs-XXXXXX";
        root = mkdtemp(name);
        roots = {(root / "sys").string(), (root / "dev").string()};
        fs::create_directories(root / "sys/class/tty");
        fs::create_directories(root / "dev");
    }
    void TearDown() override { fs::remove_all(root); }

    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text << "\n";
    }
    // A tty whose device directory is `deviceDir` (relative to sys/devices),
    // bound to `driver` ("" for none), linked from class/tty as real sysfs does.
    void AddTty(const std::string& name, const std::string& deviceDir, const std::string& driver) {
        const fs::path device = root / "sys/devices" / deviceDir;
        const fs::path ttyDir = device / "tty" / name;
        fs::create_directories(ttyDir);
        Write(device / "uevent", driver.empty() ? "MAJOR=188" : "DRIVER=" + driver);
        fs::create_directory_symlink(fs::relative(device, ttyDir), ttyDir / "device");
        fs::create_directory_symlink(fs::relative(ttyDir, root / "sys/class/tty"),
                                     root / "sys/class/tty" / name);
    }
    void AddUsbDevice(const std::string& dir, const std::string& product) {
        const fs::path usb = root / "sys/devices" / dir;
        Write(usb / "idVendor", "0403");
        Write(usb / "idProduct", "6001");
        Write(usb / "manufacturer", "FTDI");
        Write(usb / "serial", "A50285BI");
        if (!product.empty())
            Write(usb / "product", product);
    }
    // The device node and a /dev/serial/by-id link to it, as udev makes them.
    void AddById(const std::string& linkName, const std::string& node) {
        Write(root / "dev" / node, "");
        fs::create_directories(root / "dev/serial/by-id");
        fs::create_symlink("../../" + node, root / "dev/serial/by-id" / linkName);
    }
};

TEST_F(FakeSysfs, ListsRealPortsByUsbProductOrDevicePath) {
    AddUsbDevice("pci0/usb1/1-2", "FT232R USB UART");
    AddTty("ttyUSB0", "pci0/usb1/1-2/1-2:1.0/ttyUSB0", "ftdi_sio");
    AddUsbDevice("pci0/usb1/1-3", "USB-RS485 Cable");
    AddTty("ttyUSB10", "pci0/usb1/1-3/1-3:1.0/ttyUSB10", "ftdi_sio");
    AddUsbDevice("pci0/usb1/1-4", ""); // no product text
    AddTty("ttyUSB2", "pci0/usb1/1-4/1-4:1.0/ttyUSB2", "ch341-uart");
    AddTty("ttyAMA0", "platform/fe201000.serial", "uart-pl011");
    AddTty("ttyS0", "platform/serial8250/tty/ttyS0", "serial8250"); // no UART behind it
    AddTty("ttyX9", "platform/unbound", "");                        // no driver
    fs::create_directories(root / "sys/devices/virtual/tty/tty0");
    fs::create_directory_symlink("../../devices/virtual/tty/tty0", root / "sys/class/tty/tty0");

    const auto ports = ListSerialPorts(roots);
    std::vector<std::string> descriptions;
    for (const auto& p : ports)
        descriptions.push_back(p.description);
    const std::string dev = roots.dev;
    EXPECT_EQ(descriptions, (std::vector<std::string>{dev + "/ttyAMA0", "FT232R USB UART",
                                                      dev + "/ttyUSB2", "USB-RS485 Cable"}));
    ASSERT_EQ(ports.size(), 4u);
    EXPECT_EQ(ports[1].devicePath, dev + "/ttyUSB0");
    EXPECT_EQ(ports[1].manufacturer, "FTDI");
    EXPECT_EQ(ports[1].serialNumber, "A50285BI");
    EXPECT_EQ(ports[1].vendorId, "0403");
    EXPECT_EQ(ports[1].productId, "6001");
    EXPECT_TRUE(ports[0].vendorId.empty());

    // The driver lists the same, and counts a device path that is not listed.
    PosixSerialDriver driver(roots);
    std::vector<std::string> listed;
    EXPECT_EQ(driver.DeviceDescriptions(listed), StatusOk);
    EXPECT_EQ(listed, descriptions);
    EXPECT_EQ(driver.DeviceCount(""), 4u);
    EXPECT_EQ(driver.DeviceCount("FT232R USB UART"), 4u);
    EXPECT_EQ(driver.DeviceCount("/dev/null"), 5u);
    EXPECT_EQ(driver.DeviceCount("/no/such/device"), 4u);
}

TEST_F(FakeSysfs, NoPortsGivesAnEmptyList) {
    EXPECT_TRUE(ListSerialPorts(roots).empty());
    roots.sysfs = (root / "missing").string();
    EXPECT_TRUE(ListSerialPorts(roots).empty());
}

} // namespace

namespace {

// Two converters of one kind, told apart by their by-id names; a stale link
// to a node that is gone and a port without a link get no name.
TEST_F(FakeSysfs, UsbConvertersAlsoOfferTheirStableByIdName) {
    AddUsbDevice("pci0/usb1/1-2", "FT232R USB UART");
    AddTty("ttyUSB0", "pci0/usb1/1-2/1-2:1.0/ttyUSB0", "ftdi_sio");
    AddUsbDevice("pci0/usb1/1-3", "FT232R USB UART");
    AddTty("ttyUSB1", "pci0/usb1/1-3/1-3:1.0/ttyUSB1", "ftdi_sio");
    AddTty("ttyAMA0", "platform/fe201000.serial", "uart-pl011");
    const std::string first = "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    const std::string second = "usb-FTDI_FT232R_USB_UART_B7729QX1-if00-port0";
    AddById(second, "ttyUSB1");
    AddById(first, "ttyUSB0");
    fs::create_symlink("../../ttyUSB7", root / "dev/serial/by-id/usb-gone-if00-port0");

    const std::string byId = roots.dev + "/serial/by-id/";
    const auto ports = ListSerialPorts(roots);
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0].byIdPath, "");
    EXPECT_EQ(ports[1].byIdPath, byId + first);
    EXPECT_EQ(ports[2].byIdPath, byId + second);

    // The list keeps the product text first (stored names still match) and
    // offers each by-id name after its converter.
    PosixSerialDriver driver(roots);
    std::vector<std::string> listed;
    EXPECT_EQ(driver.DeviceDescriptions(listed), StatusOk);
    EXPECT_EQ(listed, (std::vector<std::string>{roots.dev + "/ttyAMA0", "FT232R USB UART",
                                                byId + first, "FT232R USB UART", byId + second}));
}

} // namespace
