// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core_session.h"

#include "link/frame_preview_sink.h"
#include "link/open_failure_text.h"
#include "link/posix_serial_driver.h"
#include "recording/record_line.h"
#include "registers/register_table_rebuild.h"
#include "registers/stale_values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <exception>
#include <string>
#include <vector>

namespace {

std::unique_ptr<SerialDriver> OrSystemPorts(std::unique_ptr<SerialDriver> driver) {
    return driver ? std::move(driver) : std::make_unique<PosixSerialDriver>();
}

std::shared_ptr<RecordFileSystem> OrSystemFiles(std::shared_ptr<RecordFileSystem> files) {
    return files ? std::move(files) : std::make_shared<PosixRecordFileSystem>();
}

} // namespace

CoreSession::CoreSession(const QString& configPath, SessionParts parts)
    : configPath_(configPath), lock_(configPath), driver_(OrSystemPorts(std::move(parts.Driver))),
      link_(*driver_, this), time_(parts.Time ? *parts.Time : systemTime_),
      poll_(table_, codec_, link_, time_), chart_(table_),
      recorder_(
          table_,
          [this] {
              // From the poll or the writer thread; the recorder asks again
              // only once the updates were taken.
              QMetaObject::invokeMethod(
                  this, [this] { emit recorderUpdated(); }, Qt::QueuedConnection);
          },
          OrSystemFiles(std::move(parts.RecordFiles))),
      timer_([this] {
          poll_.MainTimerTimer();
          return poll_.NextCallDelay();
      }) {
    link_.AttachTo(codec_);
    timer_.SetInterruptHook([this](bool on) { driver_->CancelReads(on); });
    // The end-of-pass steps run on the poll thread (docs/threads.md): the
    // recording line, and the chart point.
    chart_.UseRunFlags(poll_.ChartRunning, poll_.ChartLastTick);
    poll_.SetEndOfPassSteps([this](const PollClock& clock) { recorder_.RecordStep(clock); },
                            [this](const PollClock& clock) { chart_.ChartStep(clock); });
    ApplySettings(nullptr);
}

CoreSession::~CoreSession() {
    StopPolling();
}

bool CoreSession::OwnsConfiguration() const {
    return !configPath_.isEmpty() && lock_.Owned() && !notAConfiguration_;
}

void CoreSession::Reporting(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        emit escapedError(QString::fromUtf8(e.what()));
    } catch (...) {
        emit escapedError(messages_.Text(MainMessages::UnknownError));
    }
}

// ---- Start-up and shut-down -----------------------------------------------

void CoreSession::Start() {
    if (configPath_.isEmpty()) return;
    // Some other file given as the configuration is neither read nor ever
    // written: the program runs on its defaults and names the file.
    if (!IsConfigurationFile(configPath_)) {
        notAConfiguration_ = true;
        emit warning(messages_.Text(MainMessages::NotAConfiguration)
                         .arg(QDir::toNativeSeparators(configPath_)));
        return;
    }
    Reporting([this] {
        // A register line that does not convert costs that register only: it
        // was reported, and the settings are read as usual, so the save at
        // exit writes them back as they were. A file that cannot be read at
        // all gives nothing more to read.
        if (!LoadListReporting(configPath_, false).File.Ok) return;
        ProgramSettings read = settings_;
        if (const FileResult result = ReadProgramSettings(configPath_, read); !result.Ok) {
            emit warning(result.Message(ActiveLanguage()));
            return;
        }
        // The stored converter stays the choice, attached or not, until the
        // user picks another: written back at the end as it was read.
        if (QFileInfo::exists(configPath_)) read.SelectedConverterName = read.StoredConverterName;
        // A language index outside the box leaves the language as it is.
        const int language = read.Language;
        read.Language = settings_.Language;
        settings_ = std::move(read);
        if (language >= 0) SetLanguage(language == 1 ? Language::English : Language::Polish);
        ApplySettings(nullptr);
        emit settingsChanged();
        // Recording runs exactly when it was left on.
        SetRecording(settings_.AcquisitionEnable);
    });
    // Told after the settings are read: in the language the user chose.
    if (ConfigurationHeldElsewhere())
        emit warning(messages_.Text(MainMessages::ConfigHeldByAnotherCopy)
                         .arg(QDir::toNativeSeparators(configPath_))
                         .arg(lock_.HolderPid()));
}

bool CoreSession::ConnectAtStart() {
    if (!settings_.AutoConnect) return false;
    Connect(settings_.StoredConverterName);
    return true;
}

void CoreSession::Close() {
    StopPolling();
    recorder_.CloseFile();            // what is queued is written first
    if (!OwnsConfiguration()) return; // the copy that holds the configuration writes it
    Reporting([this] {
        FileResult written = SaveListFile(configPath_, settings_);
        if (written.Ok) written = WriteProgramSettings(configPath_, settings_);
        if (!written.Ok) emit warning(written.Message(ActiveLanguage()));
    });
}

void CoreSession::StopPolling() {
    // The timer first: the port is never closed under a running poll call.
    timer_.SetEnabled(false);
    link_.Close();
    MarkAllStale(table_); // no call runs now: every value read is old from here on
    poll_.OneOffs().FailAll(OneOffResult::LinkGone);
}

void CoreSession::SendOneOff(OneOffRequest request, QObject* receiver, OneOffDone done) {
    // From the poll thread or from here: always handed over through the
    // event queue, to a receiver checked on this thread.
    OneOffQueue::Done handOver = [this, receiver = QPointer<QObject>(receiver),
                                  done = std::move(done)](const OneOffOutcome& outcome) {
        QMetaObject::invokeMethod(
            this,
            [receiver, done, outcome] {
                if (receiver && done) done(outcome);
            },
            Qt::QueuedConnection);
    };
    if (link_.Online.load() == 0 || !timer_.Enabled()) {
        handOver(OneOffOutcome{});
        return;
    }
    poll_.OneOffs().Add(std::move(request), std::move(handOver));
}

// ---- Connection -------------------------------------------------------------

void CoreSession::Connect(const QString& converterName) {
    const std::string description = converterName.toStdString();
    {
        // The timer may be running after a failed or broken connection.
        MainTimer::Pause pause(timer_);
        link_.SelectBaudRate(settings_.Baudrate);
        link_.Open(description);
    }
    timer_.SetEnabled(true); // whatever the outcome: it keeps showing the state
    const OpenFailure failure = link_.LastOpenFailure();
    if (failure.reason == OpenFailure::Reason::None) {
        emit linkFailureReason({});
        return;
    }
    emit linkFailureReason([failure, description](Language language) {
        return OpenFailureText(failure, description, language);
    });
}

QStringList CoreSession::ListConverters() {
    std::vector<std::string> found;
    QStringList names;
    if (link_.ListConverters(found) == 0) return names;
    for (const std::string& description : found)
        names << QString::fromStdString(description);
    return names;
}

bool CoreSession::ConverterAttached(const QString& name, const QStringList& listed) {
    return listed.contains(name) || (name.startsWith(QLatin1Char('/')) && QFileInfo::exists(name));
}

void CoreSession::SetFramePreview(FramePreviewSink* sink) {
    MainTimer::Pause pause(timer_); // the poll thread reads the pointer
    poll_.SetPreviewSink(sink);
}

void CoreSession::ShowLinkConnected() {
    emit linkConnected();
}
void CoreSession::ShowLinkDisconnected() {
    emit linkDisconnected();
}
void CoreSession::ShowLinkNotFound() {
    emit linkNotFound();
}
void CoreSession::ShowLinkBroken(const OpenFailure& reason) {
    // On the poll thread: the receiver takes the text over to its own.
    emit linkFailureReason([reason](Language language) { return LinkBreakText(reason, language); });
}

// ---- Recording ----------------------------------------------------------------

std::string CoreSession::RecordingFilePath() const {
    return QFile::encodeName(settings_.SaveFileName).toStdString();
}

void CoreSession::SetRecording(bool on) {
    if (on)
        recorder_.Start(RecordingFilePath()); // the file cannot change while recording
    else
        recorder_.Stop(); // the writer closes the file; nothing is recorded after this
    poll_.RecordingActive = recorder_.RecordingActive();
    emit recordingSwitched(recorder_.RecordingActive());
}

// ---- The register list, register-list files and deleting ---------------------

RebuildResult CoreSession::ApplyRegisterList(char separator) {
    const RebuildResult rebuilt = RebuildRegisterTable(settings_.List, table_, separator);
    emit listApplied();
    return rebuilt;
}

bool CoreSession::LoadList(const QString& path, bool pickedByUser) {
    bool loaded = false;
    Reporting([&] {
        const ListLoadResult result = LoadListReporting(path, pickedByUser);
        // Registers missing or left out past the table's end are told, not a failure.
        loaded = result.Changed() && result.Rebuild.Ok();
    });
    return loaded;
}

ListLoadResult CoreSession::LoadListReporting(const QString& path, bool pickedByUser) {
    ProgramSettings read = settings_;
    ListLoadResult result = ReadListFromFile(path, read, pickedByUser);
    if (result.Changed()) {
        const ProgramSettings before = settings_;
        settings_ = std::move(read);
        ApplySettings(&before);
        result.Rebuild = ApplyRegisterList(); // reported with the rest below
        emit settingsChanged();
    }
    if (const QStringList problems = result.Messages(path, ActiveLanguage()); !problems.isEmpty())
        emit warning(problems.join("\n\n"));
    return result;
}

bool CoreSession::SaveList(const QString& path) {
    const FileResult written = SaveListFile(path, settings_);
    if (!written.Ok) emit warning(written.Message(ActiveLanguage()));
    return written.Ok;
}

void CoreSession::DeleteWholeList() {
    settings_.List.Clear();
    if (const RebuildResult rebuilt = ApplyRegisterList(); !rebuilt.Ok())
        emit error(rebuilt.Message(ActiveLanguage()));
}

void CoreSession::DeleteRegister(int registerIndex) {
    if (!settings_.List.RemoveRegisterAt(registerIndex * RegisterLineCount)) return;
    if (const RebuildResult rebuilt = ApplyRegisterList(); !rebuilt.Ok())
        emit error(rebuilt.Message(ActiveLanguage()));
}

// ---- The settings, the language, and the engines that follow them --------------

namespace {

RecordColumns ColumnsOf(const ProgramSettings& s) {
    RecordColumns c;
    c.LineNumber = s.SaveLp;
    c.Date = s.SaveDate;
    c.Time = s.SaveTime;
    c.RegisterName = s.SaveRegname;
    for (size_t n = 0; n < c.Registers.size(); ++n)
        c.Registers[n] = s.SaveR[n];
    return c;
}

} // namespace

void CoreSession::ApplySettings(const ProgramSettings* before) {
    // Read at every poll call and every record: setting them again changes nothing.
    poll_.MaxReadFreq = settings_.MaxReadFreq;
    recorder_.SetColumns(ColumnsOf(settings_));
    if (const std::optional<uint32_t> period = RecordPeriodForItem(settings_.AcquisitionPeriod))
        recorder_.SetRecordPeriod(*period);
    // Another time window starts the chart afresh.
    if (!before || before->ChartPeriod != settings_.ChartPeriod)
        chart_.SetWindowItem(settings_.ChartPeriod);
}

void CoreSession::ChangeSettings(const std::function<void(ProgramSettings&)>& change) {
    const ProgramSettings before = settings_;
    change(settings_);
    if (settings_ == before) return;
    ApplySettings(&before);
    emit settingsChanged();
}

void CoreSession::ChooseRecordingFile(const QString& path) {
    ChangeSettings([&](ProgramSettings& s) { s.SaveFileName = path; });
    // Kept at once, not only at exit; a configuration that cannot be written
    // is no reason to bother the user here.
    if (OwnsConfiguration()) SaveRecordingFileName(configPath_, path);
}

void CoreSession::SetLanguage(Language language) {
    messages_.SetLanguage(language);
    settings_.Language = language == Language::English ? 1 : 0;
    emit languageChanged(language);
}
