// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the frame monitor takes its lines: the window's side of PreviewSink,
// so the poll cycle writes to it directly. The poll thread asks IsActive()
// before it builds a line, so a hidden or switched-off monitor costs it
// nothing; AddLine() must never block it for longer than a short lock.

#include "link/preview_lines.h"

#include <string>
#include <string_view>

struct PreviewLine {
    PreviewLineKind Kind = PreviewLineKind::Tx;
    std::string Text;
};

class FramePreviewSink : public PreviewSink {
public:
    virtual ~FramePreviewSink() = default;
    virtual bool IsActive() const noexcept = 0;
    virtual void AddLine(PreviewLineKind kind, std::string text) = 0;

    bool PreviewActive() const final { return IsActive(); }
    void AddPreviewLine(PreviewLineKind kind, std::string_view text) final {
        AddLine(kind, std::string(text));
    }
};
