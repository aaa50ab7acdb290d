#include "link/poll_cycle.h"

#include "link/bus_timing.h"
#include "link/converter_link.h"
#include "link/modbus_codec.h"
#include "link/poll_rate.h"
#include "link/register_definition.h"

#include <algorithm>
#include <charconv>
#include <mutex>

namespace {

constexpr uint32_t DrainChunk = 64;
constexpr uint32_t BaseReadTimeoutMs = 15;
// The end of a bus gap is met by watching the clock for its last stretch: a
// sleeping thread wakes tens of microseconds late, a loss of a few percent of
// the bus at 115200 baud.
constexpr int64_t SpinUs = 100;

bool AsksSame(const RegisterDefinition& reg, int32_t slave, uint8_t function, int32_t address,
              uint16_t wordCount) {
    return reg.Slave == slave && reg.RegType == function && reg.Address == address &&
           reg.WordCount == wordCount;
}

} // namespace

PollCycle::PollCycle(RegisterTable& table, CModbus& codec, CFtdi& link, PollTimeSource& time)
    : table_(table), codec_(codec), link_(link), time_(time) {
    request_.name.reserve(64);
    line_.reserve(256);
}

void PollCycle::SetEndOfPassSteps(PassStep recordStep, PassStep chartStep) {
    recordStep_ = std::move(recordStep);
    chartStep_ = std::move(chartStep);
}

void PollCycle::MainTimerTimer() {
    time_.ReadLocalTime(Clock);

    const PollRate& rate = PollRateAt(MaxReadFreq.load(std::memory_order_relaxed));
    if (rate.EveryCall || Clock.ClockMs - LastPassEnd > rate.ThresholdMs)
        PassDue = true;

    nextCallDelay_ = IdleCheckInterval;
    int count = 0;
    {
        std::lock_guard guard(table_.Lock);
        count = table_.Count;
    }
    if (!link_.CheckStatus() || count <= 0) {
        // A question left open here is lost (with the link, or with the whole
        // list): when polling resumes, ask again rather than read.
        if (!Answered && !TimedOut)
            resend_ = true;
        return;
    }
    if (!PassDue) {
        // Due once more than the threshold has passed: sleep until then.
        const uint32_t dueInMs = rate.ThresholdMs + 1 - (Clock.ClockMs - LastPassEnd);
        nextCallDelay_ = std::min(nextCallDelay_, std::chrono::microseconds(int64_t(dueInMs) * 1000));
        return;
    }
    nextCallDelay_ = std::chrono::microseconds(0);

    if ((Answered || TimedOut || resend_) && !SendNext())
        return;
    ReadReply();
}

bool PollCycle::SendNext() {
    {
        std::lock_guard guard(table_.Lock);
        const auto count = static_cast<uint32_t>(std::max(table_.Count, 0));
        if (count == 0)
            return false;
        if (!resend_) {
            if (++Position >= count) {
                Position = 0;
                PassCount.fetch_add(1, std::memory_order_relaxed);
            }
        } else if (Position >= count) {
            Position = 0;
        }
        const RegisterDefinition& reg = table_.Registers[Position];
        request_.slot = Position;
        request_.slave = reg.Slave;
        request_.function = reg.RegType;
        request_.address = reg.Address;
        request_.wordCount = reg.WordCount;
        const uint32_t extraMs = PollRateAt(MaxReadFreq.load(std::memory_order_relaxed)).ExtraTimeoutMs;
        request_.readTimeoutUs =
            (BaseReadTimeoutMs + extraMs + static_cast<uint32_t>(std::max(reg.Timeout, 0))) * 1000;
        request_.name.assign(reg.Name);
    }
    resend_ = false;

    if (WaitForQuietLine() != StatusOk) {
        resend_ = true; // cancelled or failed: ask this slot again next time
        return false;
    }
    // 7 or 9 bytes for one or two registers; never more than the link's buffer holds.
    ExpectedLength = std::min<uint32_t>(2u * request_.wordCount + 5, CFtdi::RxBufferSize);
    codec_.SendRequest(static_cast<uint8_t>(request_.slave), request_.function,
                       static_cast<uint16_t>(request_.address),
                       static_cast<uint8_t>(request_.wordCount));
    Preview(PreviewLineKind::Tx);
    Answered = false;
    TimedOut = false;
    return true;
}

// Takes what is queued without waiting, then holds the request back until the
// line has been silent for the inter-frame gap since the last reply, time-out
// or stray byte. After a time-out that brought no byte at all it also gives a
// late reply as long again as the read time-out to come and be drained, so it
// is not taken as the answer to the next request.
uint32_t PollCycle::WaitForQuietLine() {
    SerialDriver& driver = link_.Driver();
    const SerialHandle handle = link_.Handle;
    const int64_t gapUs = InterFrameGapUs(link_.BaudRate);
    const int64_t giveUpUs = time_.MonotonicUs() + int64_t(request_.readTimeoutUs) * 2 + gapUs;
    uint32_t timeoutUs = 0;
    for (;;) {
        uint32_t got = 0;
        DriverStatus status = driver.SetReadTimeout(handle, timeoutUs);
        if (status == StatusOk)
            status = driver.Read(handle, link_.RxBuffer, DrainChunk, got);
        if (status != StatusOk)
            return status;
        const int64_t now = time_.MonotonicUs();
        if (got > 0) {
            lineActiveUs_ = now; // a late or stray frame: it is over once the line is quiet
            settleUntilUs_ = 0;
            timeoutUs = 0; // more may be queued
        }
        const int64_t readyAt = std::min(std::max(lineActiveUs_ + gapUs, settleUntilUs_), giveUpUs);
        if (now >= readyAt)
            break;
        if (got == DrainChunk)
            continue;
        if (readyAt - now <= SpinUs) {
            // A sleep would overshoot by about as much: watch the clock, then
            // drain once more.
            time_.SpinUntilUs(readyAt);
            timeoutUs = 0;
        } else {
            timeoutUs = static_cast<uint32_t>(readyAt - now - SpinUs);
        }
    }
    settleUntilUs_ = 0;
    return StatusOk;
}

void PollCycle::ReadReply() {
    SerialDriver& driver = link_.Driver();
    DriverStatus status = driver.SetReadTimeout(link_.Handle, request_.readTimeoutUs);
    link_.BytesRead = 0;
    if (status == StatusOk)
        status = driver.Read(link_.Handle, link_.RxBuffer, ExpectedLength, link_.BytesRead);
    const int64_t now = time_.MonotonicUs();
    lineActiveUs_ = now;
    if (status == StatusInterrupted) {
        // The timer is stopping: charge nothing, ask again next run, and let a
        // reply that may still be on its way pass first.
        resend_ = true;
        settleUntilUs_ = now + request_.readTimeoutUs;
        return;
    }
    if (status != StatusOk)
        return; // flags stay clear: the next call reads again without sending

    // The next request waits for the inter-frame gap anyway: sleep it in the
    // timer rather than wake up once for the timer and again for the gap.
    nextCallDelay_ = std::chrono::microseconds(InterFrameGapUs(link_.BaudRate) - SpinUs);

    if (link_.BytesRead < ExpectedLength) {
        settleUntilUs_ = link_.BytesRead == 0 ? now + request_.readTimeoutUs : 0;
        TimedOut = true;
        StoreOutcome(false, -1);
        Preview(PreviewLineKind::Timeout);
        return;
    }
    settleUntilUs_ = 0;
    const int result = HandleReply();
    Answered = true;
    StoreOutcome(true, result);
}

int PollCycle::HandleReply() {
    codec_.StoreReply(link_.RxBuffer, link_.BytesRead);
    uint8_t slave = 0;
    uint8_t function = 0;
    uint8_t byteCount = 0;
    int result = codec_.ParseReply(slave, function, byteCount, replyData_, sizeof replyData_);
    if (result == 0 && (slave != static_cast<uint8_t>(request_.slave) ||
                        function != request_.function || byteCount != 2 * request_.wordCount))
        result = MismatchedReply;
    if (preview_ && preview_->PreviewActive()) {
        BuildRxLine(line_, request_.name, codec_.RxBuffer, link_.BytesRead, result != 0);
        preview_->AddPreviewLine(result == 0 ? PreviewLineKind::RxValid : PreviewLineKind::RxBad,
                                 line_);
    }
    return result;
}

// Charges the outcome of the read to its slot, unless the table was rebuilt
// under it so that the slot now asks something else.
void PollCycle::StoreOutcome(bool complete, int result) {
    int count = 0;
    {
        std::lock_guard guard(table_.Lock);
        count = table_.Count;
        RegisterDefinition& reg = table_.Registers[request_.slot];
        if (request_.slot < static_cast<uint32_t>(std::max(count, 0)) &&
            AsksSame(reg, request_.slave, request_.function, request_.address, request_.wordCount)) {
            if (!complete) {
                ++reg.TimeoutCount;
            } else {
                reg.TimeoutCount = 0;
                if (result == 0) {
                    std::copy_n(replyData_, reg.RawData.size(), reg.RawData.begin());
                    DecodeValue(reg, DecimalSeparator);
                }
            }
        }
    }
    EndPassIfLast(count);
}

// A pass ends when the read of the last register concludes, answered or timed out.
void PollCycle::EndPassIfLast(int count) {
    if (count <= 0 || Position + 1 != static_cast<uint32_t>(count))
        return;
    PassDue = false;
    LastPassEnd = Clock.ClockMs;
    if (RecordingActive.load(std::memory_order_relaxed) && recordStep_)
        recordStep_(Clock);
    if (ChartRunning.load(std::memory_order_relaxed)) {
        if (chartStep_)
            chartStep_(Clock);
    } else {
        ChartLastTick.store(Clock.ClockMs, std::memory_order_relaxed);
    }
}

void PollCycle::Preview(PreviewLineKind kind) {
    if (!preview_ || !preview_->PreviewActive())
        return;
    if (kind == PreviewLineKind::Tx)
        BuildTxLine(line_, request_.name, codec_.TxBuffer, codec_.TxLength);
    else
        BuildTimeoutLine(line_, request_.name);
    preview_->AddPreviewLine(kind, line_);
}

std::string PollCycle::FreqMesTimerTimer(uint32_t intervalMs) {
    const uint32_t passes = PassCount.exchange(0, std::memory_order_relaxed);
    const uint32_t rate = intervalMs == 0 ? 0 : static_cast<uint32_t>(uint64_t(passes) * 1000 / intervalMs);
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, rate).ptr;
    return "data/sec: " + std::string(digits, end);
}
