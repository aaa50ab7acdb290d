// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Command line of the bus simulator.

#include <cstdint>
#include <set>
#include <string>

struct BusSimOptions {
    std::string linkPath;          // --link: symbolic link to the device, removed at exit
    std::set<int> slaves = {1};    // --slaves
    std::set<int> silent;          // --silent: served ids that never answer
    std::set<int> exceptionSlaves; // --exception: ids that answer every read with an exception
    std::set<int> ignoredWrites;   // --ignore-writes: addresses whose writes are confirmed, not kept
    uint32_t baudRate = 0;         // --baud: wire time at this rate; 0: the rate the master set
    uint32_t badCrcEvery = 0;      // --bad-crc-every N
    uint32_t lateEvery = 0;        // --late-every N (counted per slave)
    uint32_t lateMs = 100;         // --late-ms D
    std::set<int> lateSlaves;      // --late-slaves: ids the late replies apply to (empty: all)
    double closeAfterS = 0;        // --close-after T (0: never)
    double durationS = 0;          // --duration T (0: until a signal)
    bool ownValues = false;        // --own-values: register n holds 1000 + n, addresses 0..999
    std::set<int> holes;           // --holes: addresses whose reads answer exception 2
    uint32_t maxWords = 0;         // --max-words N: longer reads answer exception 3 (0: no limit)
    uint32_t silentOver = 0;       // --silent-over N: longer reads get no answer (0: no limit)
    bool verbose = false;          // --verbose: one line per frame on stderr
    bool help = false;             // --help: print BusSimUsage and exit
};

// Fills `options`; on a bad command line returns false with a message in
// `error`. --help stops the reading there: the rest of the line is not looked at.
bool ParseBusSimOptions(int argc, char** argv, BusSimOptions& options, std::string& error);

extern const char* const BusSimUsage;
