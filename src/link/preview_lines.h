// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of the transmission preview: one per frame, built on the poll
// thread and handed to a sink (the preview window) that shows them on the GUI
// thread. The texts are built here so the window does not repeat the format.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class PreviewLineKind {
    Tx,      // a request as sent
    Timeout, // a read that ended short
    RxValid, // a complete reply that passed the checks
    RxBad,   // a complete reply that failed them
    RxLate,  // a whole frame answering an earlier request: a slave answering after its time-out
    Note,    // no frame: why the cycle changed how it reads a slave, or what happened to the link
};

// Receives the lines of the poll cycle, on the poll thread, in order. Lines are
// built only while PreviewActive() says so (the window is visible and
// "Aktywny" is checked), so an inactive preview costs the poll cycle nothing.
class PreviewSink {
public:
    virtual bool PreviewActive() const = 0;
    virtual void AddPreviewLine(PreviewLineKind kind, std::string_view text) = 0;

protected:
    ~PreviewSink() = default;
};

// Name + " Tx:" + each byte as two upper-case hex digits and a blank.
void BuildTxLine(std::string& out, std::string_view name, const uint8_t* bytes, size_t count);
// Name + " Rx: Timeout".
void BuildTimeoutLine(std::string& out, std::string_view name);
// Name + " Rx:" + the bytes; a bad reply ends in "  (ERR)".
void BuildRxLine(std::string& out, std::string_view name, const uint8_t* bytes, size_t count,
                 bool bad);
// Name + " Rx:" + the bytes + "  (LATE " + the time since its request + " ms)";
// "  (LATE)" when that request is not known.
void BuildLateLine(std::string& out, std::string_view name, const uint8_t* bytes, size_t count,
                   uint32_t afterMs);
