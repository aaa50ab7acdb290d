// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A poll cycle wired to the fake serial driver with a hand-driven clock
// (microseconds), at baud rate index 4, the link not yet open and nothing
// answering: the tests and the fuzz target add the slaves they need.

#include "link/converter_link.h"
#include "link/modbus_codec.h"
#include "link/poll_cycle.h"
#include "registers/register_definition.h"
#include "support/fake_serial_driver.h"
#include "support/recording_link_observer.h"
#include "support/recording_preview_sink.h"

struct PollOnFakeLine {
    FakeTimeSource clock;
    FakeSerialDriver driver{clock};
    RecordingLinkObserver observer;
    CFtdi link{driver, &observer};
    CModbus codec;
    RegisterTable table;
    PollCycle poll{table, codec, link, clock};
    RecordingPreviewSink preview;

    PollOnFakeLine() {
        link.AttachTo(codec);
        poll.DecimalSeparator = '.';
        link.SelectBaudRate(4);
    }
    PollOnFakeLine(const PollOnFakeLine&) = delete;
    PollOnFakeLine& operator=(const PollOnFakeLine&) = delete;
};
