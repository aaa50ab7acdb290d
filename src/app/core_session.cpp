#include "app/core_session.h"

#include "link/frame_preview_sink.h"
#include "link/open_failure_text.h"
#include "link/posix_serial_driver.h"

#include <QDir>
#include <QFile>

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
    return !configPath_.isEmpty() && lock_.Owned();
}

void CoreSession::Reporting(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        emit escapedError(QString::fromUtf8(e.what()));
    } catch (...) {
        emit escapedError(QStringLiteral("Nieznany błąd"));
    }
}

// ---- Start-up and shut-down -----------------------------------------------

void CoreSession::Start() {
    if (configPath_.isEmpty()) return;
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
    if (!linkView_) return;
    const OpenFailure failure = link_.LastOpenFailure();
    if (failure.reason == OpenFailure::Reason::None) {
        linkView_->ShowLinkFailureReason({});
        return;
    }
    linkView_->ShowLinkFailureReason([failure, description](Language language) {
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

void CoreSession::SetFramePreview(FramePreviewSink* sink) {
    MainTimer::Pause pause(timer_); // the poll thread reads the pointer
    poll_.SetPreviewSink(sink);
}

void CoreSession::ShowLinkConnected() {
    if (linkView_) linkView_->ShowLinkConnected();
}
void CoreSession::ShowLinkDisconnected() {
    if (linkView_) linkView_->ShowLinkDisconnected();
}
void CoreSession::ShowLinkNotFound() {
    if (linkView_) linkView_->ShowLinkNotFound();
}
void CoreSession::ShowLinkBroken(const OpenFailure& reason) {
    // On the poll thread: the view takes the text over to its own.
    if (linkView_)
        linkView_->ShowLinkFailureReason(
            [reason](Language language) { return LinkBreakText(reason, language); });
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
