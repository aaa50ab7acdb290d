// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/converter_link.h"

#include "link/modbus_codec.h"

#include <array>

namespace {
constexpr std::array<uint32_t, 5> BaudRates = {9600, 19200, 38400, 57600, 115200};
}

CFtdi::CFtdi(SerialDriver& driver, LinkObserver* observer) : driver_(driver), observer_(observer) {}

CFtdi::~CFtdi() { ReleaseHandle(); }

void CFtdi::ReleaseHandle() {
    if (Handle != InvalidSerialHandle)
        driver_.Close(Handle);
    Handle = InvalidSerialHandle;
}

uint32_t CFtdi::ListConverters(std::vector<std::string>& descriptions) {
    const uint32_t count = driver_.DeviceCount({});
    if (count == 0)
        return 0;
    std::vector<std::string> found;
    if (driver_.DeviceDescriptions(found) != StatusOk)
        return count;
    descriptions = std::move(found);
    return count;
}

uint32_t CFtdi::SelectBaudRate(int index) {
    if (index >= 0 && static_cast<size_t>(index) < BaudRates.size())
        BaudRate = BaudRates[static_cast<size_t>(index)];
    return BaudRate;
}

void CFtdi::Open(std::string_view description) {
    if (Online == 1)
        return;
    // A link that broke keeps its handle until now: let go of it first.
    ReleaseHandle();
    lastOpenFailure_ = {};
    DeviceCount = description.empty() ? 0 : driver_.DeviceCount(description);
    Status = DeviceCount > 0 ? StatusOk : StatusDeviceNotFound;
    if (description.empty()) {
        // Nothing selected: open nothing and show Disconnected, not "not found".
        Status = StatusDeviceNotOpened;
        lastOpenFailure_.reason = OpenFailure::Reason::NotFound;
    } else if (DeviceCount == 0) {
        lastOpenFailure_.reason = OpenFailure::Reason::NoDevice;
    } else {
        Status = driver_.OpenByDescription(description, Handle, lastOpenFailure_);
        if (Status == StatusOk) {
            const uint32_t baud = BaudRate;
            const DriverStatus steps[] = {
                driver_.SetBaudRate(Handle, baud),
                driver_.SetReadTimeout(Handle, 1000),
                driver_.SetLineFormat8N1(Handle),
                driver_.SetNoFlowControl(Handle),
                driver_.Purge(Handle),
            };
            for (const DriverStatus s : steps)
                if (s != StatusOk && Status == StatusOk)
                    Status = s;
            // A port that cannot be set up must not look connected: give it
            // back, so the status check below fails.
            if (Status != StatusOk) {
                lastOpenFailure_.reason = OpenFailure::Reason::ConfigurationFailed;
                ReleaseHandle();
            }
        } else {
            Handle = InvalidSerialHandle;
        }
    }
    CheckStatus();
}

void CFtdi::Close() {
    if (Online == 1) {
        ReleaseHandle();
        Online = 0;
        CheckStatus();
        return;
    }
    // Not online: nothing to show, but a handle left by a broken link is let go
    // so the device is free for others and for replugging.
    ReleaseHandle();
}

void CFtdi::AttachTo(CModbus& codec) {
    codec.SendCallback = &CFtdi::SendFrame;
    codec.CallbackData = this;
}

bool CFtdi::SendFrame(void* link, CModbus& codec, uint8_t count) {
    // The poll cycle checked the link at the start of this call: the write's
    // own result tells whether it still works, without asking the port again.
    auto& self = *static_cast<CFtdi*>(link);
    if (self.Status != StatusOk)
        return self.CheckStatus();
    self.Status = self.driver_.Write(self.Handle, codec.TxBuffer, count, self.BytesWritten);
    return self.CheckStatus(false);
}

bool CFtdi::CheckStatus(bool query) {
    if (query && Status != StatusDeviceNotFound)
        Status = driver_.QueryStatus(Handle, RxQueue, TxQueue, EventStatus);
    if (Status == StatusDeviceNotFound && Online == 0) {
        if (observer_)
            observer_->ShowLinkNotFound();
        return false;
    }
    if (Status != StatusOk) {
        if (observer_ && Online == 1) {
            OpenFailure reason = driver_.LastFailure(Handle);
            if (reason.reason == OpenFailure::Reason::None)
                reason.reason = OpenFailure::Reason::Other; // the driver kept no errno
            if (reason.device.empty())
                reason.device = lastOpenFailure_.device;
            observer_->ShowLinkBroken(reason);
        }
        if (observer_)
            observer_->ShowLinkDisconnected();
        Online = 0;
        return false;
    }
    if (Online == 0) {
        if (observer_)
            observer_->ShowLinkConnected();
        Online = 1;
    }
    return true;
}
