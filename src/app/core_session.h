// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CoreSession: the program without its windows. It owns the register list
// (inside the program settings) and the table polled from it, the serial
// driver, the converter link, the codec, the poll cycle and its timer, the
// recorder with its file writer, the chart's state, the program settings and
// the configuration file with its lock, and gives the one answer to "do we
// own the configuration". Windows and pages hold a reference to it: they map
// their controls to its settings and read its engines; no widget owns data
// or an engine.
//
// Everything here runs on the thread that created the session (the GUI
// thread in the program); the poll thread runs only what docs/threads.md
// says: the poll cycle, its end-of-pass steps and the link reactions.
//
// Start-up is two calls: Start reads the configuration and applies it,
// ConnectAtStart opens the stored converter when the user asked for that.
// Close ends it: polling stops, the recording file is closed and the
// configuration written by its owner.

#include "app/config_lock.h"
#include "app/list_file.h"
#include "app/program_settings.h"
#include "link/converter_link.h"
#include "link/link_state.h"
#include "link/main_timer.h"
#include "link/modbus_codec.h"
#include "link/poll_clock.h"
#include "link/poll_cycle.h"
#include "link/serial_driver.h"
#include "recording/chart_state.h"
#include "recording/recorder.h"
#include "texts/message_table.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class FramePreviewSink;

// Why the last open failed or the link broke, in a language given; an empty
// function clears it.
using LinkReasonText = std::function<QString(Language)>;

// The session's parts a test replaces; each left empty is the system's own.
struct SessionParts {
    std::unique_ptr<SerialDriver> Driver;          // the serial ports
    PollTimeSource* Time = nullptr;                // the clocks (a scripted line brings its own)
    std::shared_ptr<RecordFileSystem> RecordFiles; // where the recording file is written
};

class CoreSession : public QObject, private LinkObserver {
    Q_OBJECT
public:
    // `configPath`: the configuration read by Start and written by Close,
    // locked for as long as the session lives. Empty: no configuration,
    // nothing is read or written.
    explicit CoreSession(const QString& configPath = {}, SessionParts parts = {});
    ~CoreSession() override;
    CoreSession(const CoreSession&) = delete;
    CoreSession& operator=(const CoreSession&) = delete;

    // ---- The configuration.
    const QString& ConfigPath() const { return configPath_; }
    // False when there is no configuration, another running copy holds it,
    // or the file is no configuration (IsConfigurationFile): then nothing is
    // written to it, nor the files kept beside it.
    bool OwnsConfiguration() const;
    // Another running copy holds the configuration: this one runs without
    // writing it, and says so.
    bool ConfigurationHeldElsewhere() const { return !configPath_.isEmpty() && !lock_.Owned(); }
    // The copy holding the configuration when another does (0: unknown).
    qint64 ConfigurationHolder() const { return lock_.HolderPid(); }

    // ---- Start and end.
    // Reads the configuration as a register-list file, then the program keys,
    // and applies them; a step that fails is reported and the steps after it
    // are skipped. A copy that does not own the configuration says so, and
    // so does one given a file that is no configuration (left on defaults).
    void Start();
    // With "connect at start" on: opens the stored converter; true then.
    bool ConnectAtStart();
    // Stops polling, closes the recording file after what is queued and, in
    // the owner of the configuration, writes it; a failure is reported.
    void Close();

    // ---- The link.
    // Opens `converterName` (a listed name or a device path) at the chosen
    // baud rate and starts the poll timer, whatever the outcome: it keeps
    // showing the state.
    void Connect(const QString& converterName);
    // Stops polling and closes the link.
    void StopPolling();
    // The converters attached now; empty when none are found or none can be listed.
    QStringList ListConverters();
    // Whether the converter named `name` is attached: one of `listed` (what
    // ListConverters found), or the path of a device that is there (a port
    // the list names by its product, a pseudo-terminal).
    static bool ConverterAttached(const QString& name, const QStringList& listed);
    // Where the link reactions go (null: nowhere). Set while no poll call runs.
    // The frame monitor the poll cycle writes to (null: none).
    void SetFramePreview(FramePreviewSink* sink);
    // Passes started since the last call.
    uint32_t TakePassCount() { return poll_.PassCount.exchange(0); }
    // Now on the poll cycle's monotonic clock: what the age of a stale value
    // is counted against. Safe on any thread.
    int64_t MonotonicUs() const { return time_.MonotonicUs(); }
    // Sends `request` once, between two reads of the poll cycle, and calls
    // `done` with its outcome on this session's thread, later, never from
    // within this call, and not at all once `receiver` is gone. Without a
    // link the outcome is LinkGone; StopPolling ends the waiting ones so.
    using OneOffDone = std::function<void(const OneOffOutcome&)>;
    void SendOneOff(OneOffRequest request, QObject* receiver, OneOffDone done);

    // ---- The register list: 14 lines per register, the master copy the
    // table is rebuilt from. Change it, then ApplyRegisterList.
    RegisterList& List() { return settings_.List; }
    // Rebuilds the table from the list (safe while polling); `separator` is
    // the decimal separator the lines were written with (0: the user's).
    RebuildResult ApplyRegisterList(char separator = 0);
    // The "Lista" group and deleting. A file the user picked that is no list
    // file is refused; the configuration at start is read whatever it holds.
    // Problems are reported; each ends with a rebuild when the list changed.
    bool LoadList(const QString& path, bool pickedByUser = true);
    bool SaveList(const QString& path);
    void DeleteWholeList();
    void DeleteRegister(int registerIndex);

    // ---- Settings: what the configuration keeps, as the controls show it.
    const ProgramSettings& Settings() const { return settings_; }
    // Changes settings; the engines follow, then settingsChanged.
    void ChangeSettings(const std::function<void(ProgramSettings&)>& change);
    // The recording file chosen: kept in the settings and written into the
    // configuration at once, by its owner.
    void ChooseRecordingFile(const QString& path);
    Language ActiveLanguage() const { return messages_.ActiveLanguage(); }
    void SetLanguage(Language language);
    // The program's keyed texts in the active language.
    const MessageTable& Messages() const { return messages_; }

    // ---- Recording: on to the chosen file, or off.
    void SetRecording(bool on);
    bool RecordingActive() const { return recorder_.RecordingActive(); }

    // ---- The engines.
    RegisterTable& Table() { return table_; }
    const RegisterTable& Table() const { return table_; }
    CFtdi& Link() { return link_; }
    PollCycle& Poll() { return poll_; }
    MainTimer& Timer() { return timer_; }
    Recorder& Recording() { return recorder_; }
    ChartState& Chart() { return chart_; }

signals:
    // Something the user must be told: a warning box, an error box.
    void warning(const QString& text);
    void error(const QString& text);
    // An unexpected failure of a step (its exception's text).
    void escapedError(const QString& text);
    // Settings() changed (also the list, after a load or a rebuild).
    void settingsChanged();
    // The table was rebuilt from the list.
    void listApplied();
    void languageChanged(Language language);
    void recordingSwitched(bool on);
    // The recorder has a countdown, preview rows or the file's health waiting
    // (queued to this object's thread).
    void recorderUpdated();
    // The link's state and why it last failed. The poll thread emits these
    // too: connect them directly to a receiver that takes the call over to
    // its own thread.
    void linkConnected();
    void linkDisconnected();
    void linkNotFound();
    void linkFailureReason(const LinkReasonText& reason);

private:
    void ShowLinkConnected() override;
    void ShowLinkDisconnected() override;
    void ShowLinkNotFound() override;
    void ShowLinkBroken(const OpenFailure& reason) override;

    // Runs a step that may fail unexpectedly; the failure is reported.
    void Reporting(const std::function<void()>& step);
    // LoadList's work; the result tells a file that could not be read from a
    // list line that does not convert.
    ListLoadResult LoadListReporting(const QString& path, bool pickedByUser);
    // Brings the engines in line with the settings: every part, or only the
    // parts that differ from `before`.
    void ApplySettings(const ProgramSettings* before);
    std::string RecordingFilePath() const;

    const QString configPath_;
    ConfigLock lock_;
    bool notAConfiguration_ = false; // found at start: never read nor written
    MessageTable messages_{MainMessages::Entries()};
    ProgramSettings settings_;
    RegisterTable table_;
    std::unique_ptr<SerialDriver> driver_;
    CFtdi link_;
    CModbus codec_;
    SystemTimeSource systemTime_;
    PollTimeSource& time_;
    PollCycle poll_;
    ChartState chart_;
    Recorder recorder_;
    MainTimer timer_; // last: it stops before anything it calls goes
};
