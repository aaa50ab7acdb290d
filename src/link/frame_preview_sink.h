#pragma once
// Where the poll cycle sends its frame monitor lines. The poll thread asks
// IsActive() before it builds a line, so a hidden or switched-off monitor costs
// it nothing; AddLine() must never block it for longer than a short lock.

#include <string>

enum class PreviewLineKind {
    Tx,      // a request as sent
    Timeout, // a read that ended short
    RxValid, // a complete reply that passed the checks
    RxBad,   // a complete reply that failed them
};

struct PreviewLine {
    PreviewLineKind Kind = PreviewLineKind::Tx;
    std::string Text;
};

class FramePreviewSink {
public:
    virtual ~FramePreviewSink() = default;
    virtual bool IsActive() const noexcept = 0;
    virtual void AddLine(PreviewLineKind kind, std::string text) = 0;
};
