// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CFtdi: the one connection to the RS-485 bus. Lists the converters, opens the
// chosen one at the chosen baud rate, writes requests for the codec, and runs
// the connection state machine (CheckStatus) that drives the LinkState shown
// by the main window.
//
// Threads: Open, Close and ListConverters run on the GUI thread; CheckStatus,
// SendFrame and the poll cycle's reads run on the poll thread. Open and Close
// must only run while no poll call does (MainTimer::Pause or disabled), see
// docs/threads.md. ListConverters touches no field and may run while polling.

#include "link/link_state.h"
#include "link/serial_driver.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CModbus;

class CFtdi {
public:
    static constexpr size_t RxBufferSize = 512;

    uint32_t Status = 0; // status of the last call made through the object
    SerialHandle Handle = InvalidSerialHandle;
    uint32_t DeviceCount = 0;        // converters found by the last Open
    std::atomic<uint32_t> Online{0}; // 1 from a successful check after Open until a failed one or Close
    uint32_t RxQueue = 0;            // from the last status query; kept, not used
    uint32_t TxQueue = 0;
    uint32_t BytesRead = 0;
    uint32_t BytesWritten = 0;
    uint32_t EventStatus = 0;
    uint8_t RxBuffer[RxBufferSize] = {};
    std::atomic<uint32_t> BaudRate{9600}; // baud rate of the next Open

    CFtdi(SerialDriver& driver, LinkObserver* observer);
    ~CFtdi();
    CFtdi(const CFtdi&) = delete;
    CFtdi& operator=(const CFtdi&) = delete;

    // Fills `descriptions` with the attached converters and returns their
    // number; with none, or when the list cannot be read, leaves it as it was.
    uint32_t ListConverters(std::vector<std::string>& descriptions);
    // Baud rate from the baud rate box's item index (9600 .. 115200); any other
    // index leaves it as it was.
    uint32_t SelectBaudRate(int index);
    // Opens and configures the converter with this description (or device
    // path), then CheckStatus. Nothing while online. An empty description
    // opens nothing and ends Disconnected.
    void Open(std::string_view description);
    // Closes the converter if online, then CheckStatus (ends Disconnected).
    void Close();
    // The codec's SendCallback: writes the first `count` bytes of codec.TxBuffer.
    static bool SendFrame(void* link, CModbus& codec, uint8_t count);
    // Makes SendFrame the codec's SendCallback, with this link as CallbackData.
    void AttachTo(CModbus& codec);
    // The connection state machine; true while the link works. `query`: ask
    // the port first; false judges the status the last driver call left.
    bool CheckStatus(bool query = true);

    // Why the last Open failed (Reason::None after a good one), for a tooltip.
    const OpenFailure& LastOpenFailure() const { return lastOpenFailure_; }
    SerialDriver& Driver() { return driver_; }
    // The open converter's low-latency mode and latency timer (GUI thread;
    // nothing known while none is open).
    ConverterLatency Latency() {
        return Handle == InvalidSerialHandle ? ConverterLatency{} : driver_.Latency(Handle);
    }

private:
    void ReleaseHandle();

    SerialDriver& driver_;
    LinkObserver* observer_;
    OpenFailure lastOpenFailure_;
};
