// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers read requests on the scripted line like a set of slaves whose
// register at address a of slave s holds s * 100 + a, so a value shows which
// register it came from. Silent slaves and a reply delay (the slave's
// turnaround after the request has left the wire) can be set.

#include "support/fake_serial_driver.h"

#include <set>

struct ModbusSlaveModel {
    std::set<int> silent;
    int64_t delayUs = 2000;

    static uint16_t ValueOf(int slave, int address) {
        return static_cast<uint16_t>(slave * 100 + address);
    }

    FakeSerialDriver::Reply operator()(const ByteVector& request) const {
        if (request.size() != 8 || silent.count(request[0])) return {};
        const int address = request[2] << 8 | request[3];
        ByteVector data;
        for (int i = 0; i < request[5]; ++i) {
            const uint16_t word = ValueOf(request[0], address + i);
            data.push_back(static_cast<uint8_t>(word >> 8));
            data.push_back(static_cast<uint8_t>(word & 0xFF));
        }
        return {ModbusReply(request[0], request[1], data), delayUs};
    }
};
