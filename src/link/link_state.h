// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outcome of a converter status check, and where it goes.

#include "link/serial_driver.h"

enum class LinkState { Connected, Disconnected, NotFound };

// The three reactions of the link, implemented by the core session, which
// passes them on to the window that shows the link.
// CFtdi calls them from CheckStatus, which runs on the GUI thread (Open,
// Close) and on the poll thread (every poll tick, every SendFrame): an
// implementation must bring the change onto the GUI thread itself. While the
// converter is missing or broken the same reaction comes once per tick (about
// 1000 times a second), so post only when the shown state changes or no post
// is pending yet.
class LinkObserver {
public:
    virtual void ShowLinkConnected() = 0;
    virtual void ShowLinkDisconnected() = 0;
    virtual void ShowLinkNotFound() = 0;
    // Why a working link broke; comes once, just before its Disconnected reaction.
    virtual void ShowLinkBroken(const OpenFailure& reason) { (void)reason; }

protected:
    ~LinkObserver() = default;
};
