// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// RegisterWriter: writing a value typed by the user to a register, on the
// session's thread. A write is proposed first (the words and the exact frame,
// or why not), sent only when the user confirms it, queued to the poll thread
// as a one-off request between two reads, and judged by its answer: the exact
// echo (function 6) or confirmation (16) within the register's time-out. A
// confirmed write is read back once; it counts as written only when the words
// read back are the words written. Nothing is ever sent again by itself.
// Every write that went out ends in a frame-monitor line and a line of the
// write log (write_log.h).

#include "registers/register_definition.h"
#include "registers/register_write.h"
#include "texts/message_table.h"
#include "texts/write_messages.h"

#include <QObject>
#include <QString>

#include <set>
#include <utility>
#include <vector>

class CoreSession;
class FramePreviewSink;
struct OneOffOutcome;

struct WriteProposal {
    int Slot = -1;
    RegisterDefinition Register; // its definition when proposed
    QString Refusal;             // why not, in the active language; empty: may be sent
    WritePlan Plan;
    QString Name;         // without trailing blanks
    QString PresentValue; // as shown now, with its unit ("" while none is read)
    QString NewValue;     // what the register will show, with its unit
    QString WordsText;    // "012C", "0001 E240"
    QString FrameText;    // the request exactly as it goes out, in hexadecimal
    std::vector<uint8_t> Frame;

    bool Ok() const { return Refusal.isEmpty(); }
};

struct WriteOutcome {
    int Slot = -1;
    QString Name;
    bool Written = false; // confirmed and read back equal
    QString Message;      // in the active language
    QString LogError;     // why writes.csv did not get its line; empty when it did
};

class RegisterWriter : public QObject {
    Q_OBJECT
public:
    explicit RegisterWriter(CoreSession& session, QObject* parent = nullptr);

    // Why slot `slot` cannot be written at all (empty: it can).
    QString RefusalOf(int slot) const;
    // The write of `typed` (in the register's units) to slot `slot`.
    WriteProposal Propose(int slot, const QString& typed) const;
    // Sends a proposal the user confirmed. Empty when it went out; otherwise
    // why not (a write to that register still under way, no link, the
    // register changed), and nothing was sent.
    QString Send(const WriteProposal& proposal);
    bool Pending(const RegisterDefinition& reg) const;
    // The first slot whose register is named `name` (trailing blanks aside); -1: none.
    int SlotNamed(const QString& name) const;
    void SetFramePreview(FramePreviewSink* sink) { preview_ = sink; }
    // The last failure to append to the write log (empty: none).
    const QString& LogError() const { return logError_; }

signals:
    void finished(const WriteOutcome& outcome);

private:
    struct Running;
    void OnWriteAnswer(const Running& run, const OneOffOutcome& outcome);
    void OnReadBack(const Running& run, const OneOffOutcome& outcome);
    void Finish(const Running& run, bool written, const QString& message);
    QString Text(int key) const;
    QString Refusal(WriteRefusal why, const RegisterDefinition& reg, const QString& typed) const;

    CoreSession& session_;
    MessageTable messages_{WriteMessages::Entries()};
    std::set<std::pair<int, int>> pending_; // slave and address of writes under way
    FramePreviewSink* preview_ = nullptr;
    QString logError_;
};
