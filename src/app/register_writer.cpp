// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/register_writer.h"

#include "app/core_session.h"
#include "app/write_log.h"
#include "files/file_io.h"
#include "link/frame_preview_sink.h"
#include "link/one_off_requests.h"
#include "link/write_frames.h"
#include "numbers/number_format.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

namespace {

// As the poll cycle waits for a read: its fixed part and the register's Timeout.
constexpr uint32_t BaseReplyTimeoutMs = 15;

// Gives the time a single read or write may wait for its reply: 15 ms plus the register's Timeout,
// with a negative Timeout counted as 0. A Timeout of 100 gives 115 ms, and a Timeout of -5 gives
// 15 ms. The same value bounds the write, bounds the read-back and is quoted in the no-answer
// message.
uint32_t ReplyTimeoutMs(const RegisterDefinition& reg) {
    return BaseReplyTimeoutMs + static_cast<uint32_t>(std::max(reg.Timeout, 0));
}

// The unit is added after a space only when both the value and the trimmed unit are non-empty, so
// an empty value stays empty and never shows as a bare unit. For example, "300" with unit " V "
// gives "300 V".
QString WithUnit(const QString& value, const RegisterDefinition& reg) {
    const QString unit = QString::fromStdString(reg.Unit).trimmed();
    return unit.isEmpty() || value.isEmpty() ? value : value + QLatin1Char(' ') + unit;
}

// Renders each of the plan's first WordCount words as four upper-case hexadecimal digits,
// zero-padded and joined by spaces. Words 1 and 0xE240 give "0001 E240"; a WordCount of 0 gives an
// empty string.
QString WordsText(const WritePlan& plan) {
    QStringList words;
    for (int i = 0; i < plan.WordCount; ++i)
        words << QStringLiteral("%1").arg(plan.Words[static_cast<size_t>(i)], 4, 16,
                                          QLatin1Char('0')).toUpper();
    return words.join(QLatin1Char(' '));
}

} // namespace

// One write's state, carried from Send through both reply callbacks. The lambdas hold it by
// shared_ptr, so it outlives Send. OldValue keeps the value shown when the write was proposed, for
// the log line.
struct RegisterWriter::Running {
    WriteProposal Proposal;
    QString OldValue;
};

RegisterWriter::RegisterWriter(CoreSession& session, QObject* parent)
    : QObject(parent), session_(session) {}

// Looks the key up in the session's language at call time, so every message follows a language
// change.
QString RegisterWriter::Text(int key) const {
    return messages_.Text(key, session_.ActiveLanguage());
}

// Maps a refusal to its message. NotNumber quotes the typed text, trimmed. A limit is formatted
// with one general-number digit setting and is empty when that limit is unset. OutOfRange names
// the register's value type; ValType is clamped into the name table first, so a type outside it
// names the nearest end.
QString RegisterWriter::Refusal(WriteRefusal why, const RegisterDefinition& reg,
                                const QString& typed) const {
    const auto limit = [&](const std::optional<double>& value) {
        return value ? QString::fromStdString(FormatGeneralNumber(*value, 1)) : QString();
    };
    switch (why) {
    case WriteRefusal::None: return {};
    case WriteRefusal::NotHolding: return Text(WriteMessages::NotHolding);
    case WriteRefusal::NotAllowed: return Text(WriteMessages::NotAllowed);
    case WriteRefusal::NotPolled: return Text(WriteMessages::NotPolled);
    case WriteRefusal::NotNumber: return Text(WriteMessages::NotNumber).arg(typed.trimmed());
    case WriteRefusal::NotFinite: return Text(WriteMessages::NotFinite);
    case WriteRefusal::BelowLimit: return Text(WriteMessages::BelowLimit).arg(limit(reg.WriteMin));
    case WriteRefusal::AboveLimit: return Text(WriteMessages::AboveLimit).arg(limit(reg.WriteMax));
    case WriteRefusal::NoInverse: return Text(WriteMessages::NoInverse);
    case WriteRefusal::OutOfRange: {
        const int type = std::clamp(reg.ValType, 0, static_cast<int>(ValTypeNames.size()) - 1);
        return Text(WriteMessages::OutOfRange).arg(QLatin1String(ValTypeNames[size_t(type)]));
    }
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

// Under the table lock, a slot outside 0..Count-1 gets NoRegister. Otherwise the register's own
// writability decides, with no typed text to quote.
QString RegisterWriter::RefusalOf(int slot) const {
    const RegisterTable& table = session_.Table();
    std::lock_guard guard(table.Lock);
    if (slot < 0 || slot >= table.Count) return Text(WriteMessages::NoRegister);
    return Refusal(WritableRefusal(table.Registers[size_t(slot)]), table.Registers[size_t(slot)],
                   {});
}

// Copies the definition under the table lock, then plans and builds the frame without the lock.
// The proposal keeps that copy, so Send and the callbacks use the register as it was when
// proposed.
WriteProposal RegisterWriter::Propose(int slot, const QString& typed) const {
    WriteProposal p;
    p.Slot = slot;
    QString present;
    {
        const RegisterTable& table = session_.Table();
        std::lock_guard guard(table.Lock);
        if (slot < 0 || slot >= table.Count) {
            p.Refusal = Text(WriteMessages::NoRegister);
            return p;
        }
        const RegisterDefinition& reg = table.Registers[size_t(slot)];
        CopyDefinitionFields(reg, p.Register);
        p.Register.NotPolled = reg.NotPolled;
        // A present value is shown only for a polled register with fewer than 5 counted time-outs;
        // otherwise it stays empty.
        if (!reg.NotPolled && reg.TimeoutCount < 5) present = QString::fromStdString(reg.ValueText);
    }
    const RegisterDefinition& reg = p.Register;
    p.Name = QString::fromStdString(reg.Name).trimmed();
    p.PresentValue = WithUnit(present, reg);
    // The typed text is parsed with the poll's decimal separator, so it must use the same
    // separator the values are shown with.
    p.Plan = PlanRegisterWrite(reg, typed, session_.Poll().DecimalSeparator);
    if (!p.Plan.Ok()) {
        p.Refusal = Refusal(p.Plan.Refusal, reg, typed);
        return p;
    }
    p.NewValue = WithUnit(p.Plan.ValueText, reg);
    p.WordsText = WordsText(p.Plan);
    // Slave and address are narrowed to 8 and 16 bits for the frame.
    p.Frame = BuildWriteRequest(static_cast<uint8_t>(reg.Slave), static_cast<uint16_t>(reg.Address),
                                p.Plan.Words.data(), p.Plan.WordCount);
    p.FrameText = QString::fromStdString(HexBytes(p.Frame.data(), p.Frame.size()));
    return p;
}

// Both names are compared trimmed. The first match wins, so a later register with the same name
// cannot be reached by name.
int RegisterWriter::SlotNamed(const QString& name) const {
    const RegisterTable& table = session_.Table();
    std::lock_guard guard(table.Lock);
    for (int k = 0; k < table.Count; ++k)
        if (QString::fromStdString(table.Registers[size_t(k)].Name).trimmed() == name.trimmed())
            return k;
    return -1;
}

// Keyed by slave and address, not by slot, so two slots that point at the same register share one
// guard.
bool RegisterWriter::Pending(const RegisterDefinition& reg) const {
    return pending_.count({reg.Slave, reg.Address}) > 0;
}

QString RegisterWriter::Send(const WriteProposal& proposal) {
    if (!proposal.Ok() || proposal.Frame.size() < 4) return proposal.Refusal;
    const RegisterDefinition& reg = proposal.Register;
    if (Pending(reg)) return Text(WriteMessages::Pending).arg(proposal.Name);
    if (session_.Link().Online.load() == 0) return Text(WriteMessages::NotConnected);

    // Reached only after every check has passed. Nothing is marked pending or queued for a refused
    // write.
    auto run = std::make_shared<Running>();
    run->Proposal = proposal;
    run->OldValue = proposal.PresentValue;
    // Marked before queuing and cleared only in Finish, so a second Send to this register is
    // refused until the first one's outcome arrives.
    pending_.insert({reg.Slave, reg.Address});

    OneOffRequest request;
    request.Slave = static_cast<uint8_t>(reg.Slave);
    // The PDU is the frame without its first byte (the slave address) and its last two (the CRC);
    // an 8-byte function-6 frame gives a 5-byte PDU. The size check above keeps begin+1 no later
    // than end-2.
    request.Pdu.assign(proposal.Frame.begin() + 1, proposal.Frame.end() - 2);
    // Function 6 answers with the request itself; 16 with its first six
    // bytes, checked here.
    if (proposal.Plan.Function == 6) {
        request.Expect = OneOffRequest::ReplyKind::Echo;
    } else {
        request.Expect = OneOffRequest::ReplyKind::Length;
        request.ReplyLength = WriteReplyLength;
    }
    // Converts milliseconds to microseconds: a Timeout of 100 gives 115 ms, which is 115000 µs.
    request.TimeoutUs = ReplyTimeoutMs(reg) * 1000;
    request.Name = reg.Name;
    session_.SendOneOff(std::move(request), this,
                        [this, run](const OneOffOutcome& outcome) { OnWriteAnswer(*run, outcome); });
    return {};
}

// Only a reply that checks out as Confirmed against the sent frame leads on to the read-back.
// Every other result ends the write as not written. LinkGone, Refused and any value outside the
// switch fall through to the broken-link message.
void RegisterWriter::OnWriteAnswer(const Running& run, const OneOffOutcome& outcome) {
    const WriteProposal& p = run.Proposal;
    switch (outcome.Result) {
    case OneOffResult::Reply: {
        const WriteReplyCheck check =
            CheckWriteReply(p.Frame, outcome.Reply.data(), outcome.Reply.size());
        if (check.What != WriteReplyCheck::Kind::Confirmed) {
            Finish(run, false, Text(WriteMessages::BadReply).arg(p.Name));
            return;
        }
        // Confirmed: read it back once, to tell the user what the device holds now.
        const RegisterDefinition& reg = p.Register;
        OneOffRequest read = OneOffRequest::Read(
            static_cast<uint8_t>(reg.Slave), static_cast<uint8_t>(RegisterKind::Holding),
            static_cast<uint16_t>(reg.Address), p.Plan.WordCount, ReplyTimeoutMs(reg) * 1000);
        read.Name = reg.Name;
        // A fresh shared copy is taken because `run` is only a reference into the previous
        // callback's capture. The read-back callback needs its own owner.
        auto next = std::make_shared<Running>(run);
        session_.SendOneOff(std::move(read), this,
                            [this, next](const OneOffOutcome& o) { OnReadBack(*next, o); });
        return;
    }
    case OneOffResult::Exception: {
        const int code = outcome.ExceptionCode;
        // The exception's text is found at ExceptionMeaning plus the code; code 2 looks up
        // ExceptionMeaning+2. An empty text falls back to UnknownException.
        QString meaning = Text(WriteMessages::ExceptionMeaning + code);
        if (meaning.isEmpty()) meaning = Text(WriteMessages::UnknownException);
        Finish(run, false,
               Text(WriteMessages::ExceptionReply).arg(p.Name, QString::number(code), meaning));
        return;
    }
    case OneOffResult::Timeout:
        Finish(run, false,
               Text(WriteMessages::NoAnswer)
                   .arg(p.Name, QString::number(ReplyTimeoutMs(p.Register))));
        return;
    case OneOffResult::BadReply:
        Finish(run, false, Text(WriteMessages::BadReply).arg(p.Name));
        return;
    case OneOffResult::SlaveHeld:
        Finish(run, false, Text(WriteMessages::SlaveHeld).arg(p.Name));
        return;
    case OneOffResult::LinkGone:
    case OneOffResult::Refused:
        break;
    }
    Finish(run, false, Text(WriteMessages::LinkBroken).arg(p.Name));
}

// The write is already confirmed here. This step only settles whether it counts as written.
// Anything but a reply with at least two bytes per planned word fails; for example, two words need
// 4 bytes. The failure message names why: the exception code and its meaning, the time-out, the
// lost link, or otherwise a bad reply.
void RegisterWriter::OnReadBack(const Running& run, const OneOffOutcome& outcome) {
    const WriteProposal& p = run.Proposal;
    const std::vector<uint8_t> data = outcome.ReadData();
    if (outcome.Result != OneOffResult::Reply || data.size() < size_t(2 * p.Plan.WordCount)) {
        QString why;
        if (outcome.Result == OneOffResult::Exception) {
            why = Text(WriteMessages::ExceptionMeaning + outcome.ExceptionCode);
            if (why.isEmpty()) why = Text(WriteMessages::UnknownException);
            why = QString::number(outcome.ExceptionCode) + QStringLiteral(" (") + why +
                  QLatin1Char(')');
        } else if (outcome.Result == OneOffResult::Timeout) {
            why = Text(WriteMessages::NoAnswer)
                      .arg(p.Name, QString::number(ReplyTimeoutMs(p.Register)));
        } else if (outcome.Result == OneOffResult::LinkGone) {
            why = Text(WriteMessages::LinkBroken).arg(p.Name);
        } else {
            why = Text(WriteMessages::BadReply).arg(p.Name);
        }
        Finish(run, false, Text(WriteMessages::ReadBackFailed).arg(p.Name, why));
        return;
    }
    // At most four bytes are copied, and the rest stay zero. The read-back is compared and decoded
    // through this fixed four-byte buffer.
    std::array<uint8_t, 4> raw{};
    std::copy_n(data.begin(), std::min<size_t>(data.size(), raw.size()), raw.begin());
    if (ReadBackMatches(p.Plan, raw)) {
        Finish(run, true, Text(WriteMessages::Written).arg(p.Name, p.NewValue));
        return;
    }
    // On a mismatch, the bytes read are decoded with a copy of the register's definition, so the
    // message shows what the device now holds, with its unit, beside the intended value.
    RegisterDefinition back;
    CopyDefinitionFields(p.Register, back);
    back.RawData = raw;
    DecodeValue(back, session_.Poll().DecimalSeparator);
    Finish(run, false,
           Text(WriteMessages::ReadBackDiffers)
               .arg(p.Name, WithUnit(QString::fromStdString(back.ValueText), p.Register),
                    p.NewValue));
}

// Both callbacks end every sent write here. The pending mark is cleared first, so the register can
// be written again. Then the monitor line is added if the preview is active, then the log line if
// a log path exists, and finally `finished` is emitted.
void RegisterWriter::Finish(const Running& run, bool written, const QString& message) {
    const WriteProposal& p = run.Proposal;
    pending_.erase({p.Register.Slave, p.Register.Address});

    if (preview_ && preview_->IsActive())
        preview_->AddLine(written ? PreviewLineKind::RxValid : PreviewLineKind::RxBad,
                          Text(WriteMessages::MonitorLine)
                              .arg(p.Name, p.NewValue, message)
                              .toStdString());

    // With an empty path, nothing is logged and logError_ keeps its previous value, which
    // `finished` then carries.
    const QString path = WriteLogPath(session_.ConfigPath());
    if (!path.isEmpty()) {
        WriteLogEntry entry{QDateTime::currentDateTime(),
                            p.Name,
                            p.Register.Slave,
                            p.Register.Address,
                            run.OldValue,
                            p.NewValue,
                            p.WordsText,
                            message};
        QString reason;
        // A successful append clears the last error. A failure records the path and the reason in
        // the active language.
        if (AppendWriteLog(path, entry, reason))
            logError_.clear();
        else
            logError_ = Text(WriteMessages::LogFailed)
                            .arg(path, FileErrorReason(reason, session_.ActiveLanguage()));
    }
    emit finished({p.Slot, p.Name, written, message, logError_});
}
