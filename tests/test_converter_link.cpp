// SPDX-License-Identifier: GPL-3.0-or-later
// The converter link's state machine and operations, on the scripted line.
#include "link/converter_link.h"
#include "link/modbus_codec.h"
#include "support/fake_serial_driver.h"
#include "support/recording_link_observer.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using States = std::vector<LinkState>;
// Short names for the states the observer records, in order, one per report.
constexpr auto Connected = LinkState::Connected;
constexpr auto Disconnected = LinkState::Disconnected;
constexpr auto NotFound = LinkState::NotFound;
// The description the link is opened by. The fixture's driver is expected to list it unless a test
// calls SetDevices.
const std::string Converter = "FT232R USB UART";

// The fake clock drives the fake serial driver. The link opens and writes through the driver and
// reports each state to the observer.
class ConverterLinkTest : public ::testing::Test {
protected:
    FakeTimeSource clock;
    FakeSerialDriver driver{clock};
    RecordingLinkObserver observer;
    CFtdi link{driver, &observer};
    CModbus codec;

    // Attaching first is what lets codec.SendRequest go out through the link, as the send tests
    // rely on.
    void SetUp() override { link.AttachTo(codec); }

    // Asserts exactly one Connected and takes it from the observer, so later Take calls see only
    // what follows.
    void OpenConnected() {
        link.Open(Converter);
        ASSERT_EQ(observer.Take(), States{Connected});
    }
};

// Baud index 4 selects 115200, which Open applies to the driver along with the line settings.
TEST_F(ConverterLinkTest, OpenConfiguresTheConverterAndShowsConnectedOnce) {
    link.SelectBaudRate(4);
    link.Open(Converter);
    EXPECT_EQ(observer.Take(), States{Connected});
    EXPECT_EQ(link.Online, 1u);
    EXPECT_EQ(link.Status, StatusOk);
    EXPECT_EQ(link.DeviceCount, 1u);
    EXPECT_EQ(driver.BaudRate(), 115200u);
    EXPECT_TRUE(driver.LineConfigured());
    EXPECT_EQ(link.LastOpenFailure().reason, OpenFailure::Reason::None);

    // Further checks while it works: true and no reaction.
    EXPECT_TRUE(link.CheckStatus());
    EXPECT_TRUE(link.CheckStatus());
    EXPECT_TRUE(observer.Take().empty());
}

// With no converter listed, Open and each CheckStatus each report NotFound, three in all. The
// driver is never opened, and the reason kept is NoDevice.
TEST_F(ConverterLinkTest, NoConverterShowsNotFoundAtEveryCheckWithoutOpening) {
    driver.SetDevices({});
    link.Open(Converter);
    EXPECT_EQ(link.Status, StatusDeviceNotFound);
    EXPECT_EQ(link.DeviceCount, 0u);
    EXPECT_FALSE(link.CheckStatus());
    EXPECT_FALSE(link.CheckStatus());
    EXPECT_EQ(observer.Take(), (States{NotFound, NotFound, NotFound}));
    EXPECT_EQ(driver.OpenCount(), 0);
    EXPECT_EQ(link.LastOpenFailure().reason, OpenFailure::Reason::NoDevice);

    // Only a new Open leaves NotFound.
    driver.SetDevices({Converter});
    link.Open(Converter);
    EXPECT_EQ(observer.Take(), States{Connected});
}

// One refused open: the reason and errno the driver fails with, and a piece of the text that
// DescribeOpenFailure must contain.
struct RefusedOpen {
    const char* name;
    OpenFailure::Reason reason;
    int error;
    const char* hint; // part of the text shown to the user
};

class RefusedOpenTest : public ConverterLinkTest, public ::testing::WithParamInterface<RefusedOpen> {};

// Open and the CheckStatus after it each report Disconnected. The failure's reason is kept for
// DescribeOpenFailure.
TEST_P(RefusedOpenTest, ShowsDisconnectedRepeatedlyAndKeepsTheReason) {
    driver.RefuseOpens(GetParam().reason, GetParam().error);
    link.Open(Converter);
    EXPECT_FALSE(link.CheckStatus());
    EXPECT_EQ(observer.Take(), (States{Disconnected, Disconnected}));
    EXPECT_EQ(link.Online, 0u);
    EXPECT_EQ(link.LastOpenFailure().reason, GetParam().reason);
    EXPECT_NE(DescribeOpenFailure(link.LastOpenFailure()).find(GetParam().hint), std::string::npos)
        << DescribeOpenFailure(link.LastOpenFailure());
}

// For Other, the hint is the system's text for EIO, so the errno is described rather than only a
// category.
INSTANTIATE_TEST_SUITE_P(
    Reasons, RefusedOpenTest,
    ::testing::Values(RefusedOpen{"Permission", OpenFailure::Reason::PermissionDenied, EACCES, "\"dialout\""},
                      RefusedOpen{"Busy", OpenFailure::Reason::Busy, EBUSY, "busy"},
                      RefusedOpen{"NotFound", OpenFailure::Reason::NotFound, ENOENT, "not found"},
                      RefusedOpen{"Other", OpenFailure::Reason::Other, EIO, "Input/output error"}),
    [](const auto& info) { return info.param.name; });

// The listed converter has another name, so the reason is NotFound; NoDevice is kept for an empty
// list.
TEST_F(ConverterLinkTest, AnotherDescriptionThanTheAttachedOneShowsDisconnected) {
    link.Open("USB-RS485 Cable");
    EXPECT_EQ(observer.Take(), States{Disconnected});
    EXPECT_EQ(link.LastOpenFailure().reason, OpenFailure::Reason::NotFound);
}

// A configuration failure must close the port it just opened, so no handle is left behind.
TEST_F(ConverterLinkTest, AFailedConfigurationGivesThePortBackAndShowsDisconnected) {
    driver.FailConfiguration(StatusInvalidBaudRate);
    link.Open(Converter);
    EXPECT_EQ(observer.Take(), States{Disconnected});
    EXPECT_FALSE(driver.IsOpen());
    EXPECT_EQ(link.LastOpenFailure().reason, OpenFailure::Reason::ConfigurationFailed);
}

// An empty selection reports Disconnected without calling the driver.
TEST_F(ConverterLinkTest, NoSelectionOpensNothingAndShowsDisconnected) {
    link.Open("");
    EXPECT_EQ(observer.Take(), States{Disconnected});
    EXPECT_EQ(driver.OpenCount(), 0);
}

// A device path is opened directly, even when no converter is listed.
TEST_F(ConverterLinkTest, ADevicePathOpensWithoutAListedConverter) {
    driver.SetDevices({});
    link.Open("/dev/pts/7");
    EXPECT_EQ(observer.Take(), States{Connected});
}

// A second Open while online neither reopens nor reports a state.
TEST_F(ConverterLinkTest, OpenWhileOnlineDoesNothing) {
    OpenConnected();
    link.Open(Converter);
    EXPECT_EQ(driver.OpenCount(), 1);
    EXPECT_TRUE(observer.Take().empty());
}

// After an unplug, each check reports Disconnected but keeps the handle. Replugging alone restores
// nothing: that check still reports Disconnected. The next Open closes the old handle and then
// opens, giving one close and two opens.
TEST_F(ConverterLinkTest, BrokenLinkShowsDisconnectedAtEveryCheckUntilANewOpen) {
    OpenConnected();
    driver.Unplug();
    EXPECT_FALSE(link.CheckStatus());
    EXPECT_EQ(link.Online, 0u);
    EXPECT_FALSE(link.CheckStatus());
    EXPECT_EQ(observer.Take(), (States{Disconnected, Disconnected}));
    EXPECT_TRUE(driver.IsOpen()) << "a broken link keeps its handle until Open or Close";

    // The link never reopens by itself; a new Open first lets go of the old handle.
    driver.Replug();
    EXPECT_FALSE(link.CheckStatus());
    link.Open(Converter);
    EXPECT_EQ(observer.Take(), (States{Disconnected, Connected}));
    EXPECT_EQ(driver.CloseCount(), 1);
    EXPECT_EQ(driver.OpenCount(), 2);
}

// The reason of a break is told once, when the working link breaks; not at the
// repeated checks after it, not for a close, not for a failed open.
TEST_F(ConverterLinkTest, ABreakIsToldOnceWithItsReason) {
    OpenConnected();
    driver.BreakLine(EIO);
    EXPECT_FALSE(link.CheckStatus());
    EXPECT_FALSE(link.CheckStatus());
    // Breaks are recorded apart from states, so two failing checks after one break still give one
    // entry.
    auto breaks = observer.TakeBreaks();
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_EQ(breaks[0].reason, OpenFailure::Reason::Other);
    EXPECT_EQ(breaks[0].error, EIO);

    // A send on an unplugged line also counts as a break, with reason NotFound rather than the
    // errno-based Other.
    link.Open(Converter); // a new handle
    driver.Unplug();
    EXPECT_FALSE(codec.SendRequest(1, 3, 0, 1));
    breaks = observer.TakeBreaks();
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_EQ(breaks[0].reason, OpenFailure::Reason::NotFound) << "unplugged: the device is gone";

    // Close and a refused Open afterwards must add no break.
    driver.Replug();
    link.Open(Converter);
    link.Close();
    driver.RefuseOpens(OpenFailure::Reason::Busy, EBUSY);
    link.Open(Converter);
    EXPECT_TRUE(observer.TakeBreaks().empty());
}

// Close from online reports one Disconnected and releases the handle.
TEST_F(ConverterLinkTest, CloseWhileOnlineEndsDisconnected) {
    OpenConnected();
    link.Close();
    EXPECT_EQ(observer.Take(), States{Disconnected});
    EXPECT_EQ(link.Online, 0u);
    EXPECT_FALSE(driver.IsOpen());
}

// With nothing open, Close reports nothing.
TEST_F(ConverterLinkTest, CloseWhileOfflineShowsNothing) {
    link.Close();
    EXPECT_TRUE(observer.Take().empty());

    // After a broken link it only lets go of the handle, quietly.
    OpenConnected();
    driver.Unplug();
    link.CheckStatus();
    observer.Take();
    link.Close();
    EXPECT_TRUE(observer.Take().empty());
    EXPECT_FALSE(driver.IsOpen());
}

// SendRequest(1, 3, 0, 1) goes out as one write of eight bytes, and BytesWritten counts all eight.
TEST_F(ConverterLinkTest, SendFrameWritesTheCodecBytesWhileOnline) {
    OpenConnected();
    EXPECT_TRUE(codec.SendRequest(1, 3, 0, 1));
    const auto writes = driver.Writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].bytes, (ByteVector{0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A}));
    EXPECT_EQ(link.BytesWritten, 8u);
}

// On a broken link the send fails before any write and reports Disconnected once.
TEST_F(ConverterLinkTest, SendFrameOnABrokenLinkWritesNothing) {
    OpenConnected();
    driver.Unplug();
    EXPECT_FALSE(codec.SendRequest(1, 3, 0, 1));
    EXPECT_EQ(driver.WriteCount(), 0u);
    EXPECT_EQ(observer.Take(), States{Disconnected});
}

// Indexes 0 to 4 select the five rates, and -1 and 5 fall back to 115200. The returned rate is
// also stored in BaudRate. The last case shows that a later valid index replaces the fallback.
TEST(SelectBaudRate, ItemIndexesAndOthers) {
    FakeTimeSource clock;
    FakeSerialDriver driver{clock};
    CFtdi link{driver, nullptr};
    const std::pair<int, uint32_t> cases[] = {{0, 9600},  {1, 19200},  {2, 38400}, {3, 57600},
                                              {4, 115200}, {-1, 115200}, {5, 115200}, {1, 19200}};
    for (const auto& [index, expected] : cases) {
        EXPECT_EQ(link.SelectBaudRate(index), expected) << "index " << index;
        EXPECT_EQ(link.BaudRate, expected);
    }
}

// The count of converters seen is returned even when reading fails. Items is replaced only after a
// successful read with at least one converter, so an empty list or StatusIoError leaves {"old"} as
// it was.
TEST_F(ConverterLinkTest, ListConvertersFillsOnlyWhenTheListCanBeRead) {
    std::vector<std::string> items = {"old"};
    driver.SetDevices({});
    EXPECT_EQ(link.ListConverters(items), 0u);
    EXPECT_EQ(items, std::vector<std::string>{"old"});

    driver.SetDevices({"A", "B"});
    driver.SetListStatus(StatusIoError);
    EXPECT_EQ(link.ListConverters(items), 2u);
    EXPECT_EQ(items, std::vector<std::string>{"old"});

    driver.SetListStatus(StatusOk);
    EXPECT_EQ(link.ListConverters(items), 2u);
    EXPECT_EQ(items, (std::vector<std::string>{"A", "B"}));
}

} // namespace
