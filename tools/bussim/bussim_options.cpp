// SPDX-License-Identifier: GPL-3.0-or-later
#include "bussim_options.h"

#include <charconv>
#include <cstring>
#include <string_view>

// Text that main prints unchanged when ParseBusSimOptions sets help, so every option read below
// should have a line here.
const char* const BusSimUsage =
    "usage: telmaro-bussim [options]\n"
    "A Modbus RTU slave on a pseudo-terminal. Prints the device path on the first line.\n"
    "  --link PATH          also make PATH a symbolic link to the device\n"
    "  --slaves LIST        slave ids to serve, e.g. 1,2,5-7 (default 1)\n"
    "  --silent LIST        slave ids that never answer\n"
    "  --exception LIST     slave ids that answer every read with exception 4\n"
    "  --ignore-writes LIST register addresses (0-103) whose writes are confirmed but not kept\n"
    "  --baud N             delay replies by their wire time at N baud\n"
    "                       (default: at the baud rate the master set on the terminal)\n"
    "  --bad-crc-every N    spoil the CRC of every Nth reply\n"
    "  --late-every N       send every Nth reply of a slave late (1: every reply) ...\n"
    "  --late-ms D          ... by D ms after the request (default 100)\n"
    "  --late-slaves LIST   ... only for these slave ids (default: all)\n"
    "  --close-after T      close the device after T seconds (an unplugged converter)\n"
    "  --duration T         stop after T seconds\n"
    "  --own-values         every register n holds 1000 + n (addresses 0 to 999)\n"
    "                       in place of the fixed map\n"
    "  --holes LIST         addresses that cannot be read: a read that includes\n"
    "                       one answers exception 2, e.g. 105,110-112\n"
    "  --max-words N        reads of more than N registers answer exception 3\n"
    "  --silent-over N      reads of more than N registers get no answer\n"
    "  --verbose            print each frame on stderr\n"
    "  -h, --help           show these options and exit\n";

namespace {

// Succeeds only when from_chars reports no error and has used the whole text. For example, "12x"
// fails even though 12 has already been stored in value. Empty text, a leading '+' or a space, and
// an out-of-range number also fail. A '-' fails for the unsigned fields.
template <typename T> bool ParseNumber(std::string_view text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Reads comma-separated items, each a number or an inclusive range "a-b", into a set. For example,
// "1,2,5-7" gives {1,2,5,6,7}. Repeats merge, empty text gives an empty set and true, and "1,,2"
// fails on the empty item.
bool ParseNumberList(std::string_view text, std::set<int>& ids, int largest) {
    // Clearing the set makes a repeated option replace the earlier list, including the default {1}
    // of --slaves.
    ids.clear();
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // Only the first dash splits the range, so "-5" fails on its empty left part and no
        // negative number gets through.
        const size_t dash = item.find('-');
        int first = 0;
        int last = 0;
        if (dash == std::string_view::npos) {
            if (!ParseNumber(item, first)) return false;
            last = first;
        } else if (!ParseNumber(item.substr(0, dash), first) ||
                   !ParseNumber(item.substr(dash + 1), last)) {
            return false;
        }
        // A single number has first equal to last, so this one check covers both forms. A reversed
        // range such as "7-5" fails here.
        if (first < 0 || last > largest || first > last) return false;
        // Each id in a range is inserted one by one, so "0-65535" adds 65536 entries.
        for (int id = first; id <= last; ++id)
            ids.insert(id);
        // Without a further comma the rest is empty and the loop ends, so a trailing comma as in
        // "1," is accepted.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return true;
}

// Caps every item at 255, the largest value of the one-byte slave id in a frame.
bool ParseIdList(std::string_view text, std::set<int>& ids) {
    return ParseNumberList(text, ids, 255);
}

} // namespace

// Reads argv from index 1 on. A repeated option keeps its last value. On false, options may
// already hold the values read before the failing one.
bool ParseBusSimOptions(int argc, char** argv, BusSimOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--verbose") {
            options.verbose = true;
            continue;
        }
        if (name == "--own-values") {
            options.ownValues = true;
            continue;
        }
        if (name == "--help" || name == "-h") {
            options.help = true;
            return true;
        }
        // Only options that take a value reach this point. An unknown name in last place is
        // therefore reported as a missing value, not as unknown.
        if (i + 1 >= argc) {
            error = "missing value after " + std::string(name);
            return false;
        }
        // The next word is taken as the value whatever it looks like, so "--link --verbose" makes
        // the link path "--verbose".
        const std::string_view value = argv[++i];
        bool ok = true;
        if (name == "--link")
            options.linkPath = value;
        else if (name == "--slaves")
            ok = ParseIdList(value, options.slaves);
        else if (name == "--silent")
            ok = ParseIdList(value, options.silent);
        else if (name == "--exception")
            ok = ParseIdList(value, options.exceptionSlaves);
        else if (name == "--ignore-writes")
            ok = ParseIdList(value, options.ignoredWrites);
        else if (name == "--baud")
            ok = ParseNumber(value, options.baudRate);
        else if (name == "--bad-crc-every")
            ok = ParseNumber(value, options.badCrcEvery);
        else if (name == "--late-every")
            ok = ParseNumber(value, options.lateEvery);
        else if (name == "--late-ms")
            ok = ParseNumber(value, options.lateMs);
        else if (name == "--late-slaves")
            ok = ParseIdList(value, options.lateSlaves);
        else if (name == "--close-after")
            ok = ParseNumber(value, options.closeAfterS) && options.closeAfterS >= 0;
        else if (name == "--holes")
            ok = ParseNumberList(value, options.holes, 65535);
        else if (name == "--max-words")
            ok = ParseNumber(value, options.maxWords);
        else if (name == "--silent-over")
            ok = ParseNumber(value, options.silentOver);
        else if (name == "--duration")
            ok = ParseNumber(value, options.durationS) && options.durationS >= 0;
        else {
            error = "unknown option " + std::string(name) +
                    "\nTry 'telmaro-bussim --help' for the options.";
            return false;
        }
        if (!ok) {
            error = "bad value for " + std::string(name) + ": " + std::string(value);
            return false;
        }
    }
    return true;
}
