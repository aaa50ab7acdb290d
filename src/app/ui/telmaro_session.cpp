#include "app/ui/telmaro_session.h"

#include "app/list_file.h"
#include "app/open_failure_text.h"
#include "app/ui/main_window.h"
#include "app/ui/settings_controls.h"
#include "app/ui/telmaro_application.h"
#include "link/frame_preview_sink.h"
#include "link/posix_serial_driver.h"
#include "recording/ui/chart_page.h"
#include "recording/ui/recording_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::unique_ptr<SerialDriver> OrSystemPorts(std::unique_ptr<SerialDriver> driver) {
    return driver ? std::move(driver) : std::make_unique<PosixSerialDriver>();
}

} // namespace

TelmaroSession::TelmaroSession(TFMain& window, const QString& configPath,
                               std::unique_ptr<SerialDriver> driver, PollTimeSource* time)
    : window_(window), configPath_(configPath), lock_(configPath),
      driver_(OrSystemPorts(std::move(driver))), link_(*driver_, this),
      time_(time ? *time : systemTime_), poll_(window.Table, codec_, link_, time_), timer_([this] {
          poll_.MainTimerTimer();
          return poll_.NextCallDelay();
      }) {
    link_.AttachTo(codec_);
    timer_.SetInterruptHook([this](bool on) { driver_->CancelReads(on); });

    // The poll rate is read at every call; the box can change at any time.
    poll_.MaxReadFreq = window_.ComboBox_MaxReadFreq->currentIndex();
    connect(window_.ComboBox_MaxReadFreq, &QComboBox::currentIndexChanged, this,
            [this](int index) { poll_.MaxReadFreq = index; });
    window_.SetPassCountSource([this] { return poll_.PassCount.exchange(0); });
    window_.ChartPage->AttachPoll(poll_);

    // The end-of-pass steps run on the poll thread (poll_cycle.h): the
    // recording line, and the chart point.
    poll_.SetEndOfPassSteps([&recorder = window_.Recording->Core()](
                                const PollClock& clock) { recorder.RecordStep(clock); },
                            window_.ChartPage->Step());
    connect(window_.Recording, &TRecordingPage::recordingSwitched, this,
            [this](bool on) { poll_.RecordingActive = on; });
    // A second copy does not write the recording file's name either.
    window_.Recording->SetConfigPath(lock_.Owned() ? configPath_ : QString());

    connect(&window_, &TFMain::formShown, this, &TelmaroSession::FormShow);
    connect(&window_, &TFMain::formClosing, this, &TelmaroSession::FormClose);
    connect(&window_, &TFMain::connectRequested, this, &TelmaroSession::BtnConnectClick);
    connect(&window_, &TFMain::disconnectRequested, this, &TelmaroSession::Btn_DisconnectClick);
    connect(&window_, &TFMain::converterListFocused, this, &TelmaroSession::ListConverters);
    connect(&window_, &TFMain::loadListRequested, this,
            [this](const QString& path) { LoadList(path); });
    connect(&window_, &TFMain::saveListRequested, this,
            [this](const QString& path) { SaveList(path); });
    connect(&window_, &TFMain::deleteListConfirmed, this, &TelmaroSession::DeleteWholeList);
    connect(&window_, &TFMain::deleteRegisterRequested, this, &TelmaroSession::DeleteRegister);

    FormCreate();
}

TelmaroSession::~TelmaroSession() {
    StopPolling();
    window_.SetPassCountSource({});
}

void TelmaroSession::SetFramePreview(FramePreviewSink* sink) {
    MainTimer::Pause pause(timer_); // the poll thread reads the pointer
    poll_.SetPreviewSink(sink);
}

// ---- Start-up and shut-down -----------------------------------------------

void TelmaroSession::FormCreate() {
    RunReportingErrors([this] {
        // A register line that does not convert costs that register only: it
        // was reported, and the settings are read as usual, so the save at
        // exit writes them back as they were. A file that cannot be read at
        // all gives nothing more to read.
        if (!LoadListReporting(configPath_, false).File.Ok) return;
        ProgramSettings settings = SettingsFromControls(window_);
        if (const FileResult read = ReadProgramSettings(configPath_, settings); !read.Ok) {
            window_.WarnUser(read.Message(window_.ActiveLanguage()));
            return;
        }
        ShowProgramSettings(window_, settings);
        // The caption follows the language (TFMain::SetLanguage); recording
        // and chart take their state from these controls.
        window_.Label_SaveFilePath->setText(window_.Edit_AcquisitionSaveFilePath->text());
        window_.Recording->ApplyStartupState();
        window_.ChartPage->Cb_ChartTimeWindowChange(window_.Cb_ChartTimeWindow->currentIndex());
        window_.ChartPage->Edit_ChartTitleChange(window_.Edit_ChartTitle->text());
    });
    // Told after the settings are read: in the language the user chose.
    if (!lock_.Owned()) {
        window_.ShowConfigurationNotSaved(true);
        window_.WarnUser(window_.Messages.Text(MainMessages::ConfigHeldByAnotherCopy)
                             .arg(QDir::toNativeSeparators(configPath_))
                             .arg(lock_.HolderPid()));
    }
}

void TelmaroSession::FormShow() {
    RunReportingErrors([this] {
        QComboBox* converters = window_.ComboB_FTConnectionType;
        if (window_.CheckB_AutoConnect->isChecked()) {
            // The stored name as item 0; showing the window again (from the
            // tray) does not add it a second time.
            if (converters->count() == 0 || converters->itemText(0) != StoredConverterName)
                converters->insertItem(0, StoredConverterName);
            converters->setCurrentIndex(0);
            Connect(StoredConverterName);
        } else {
            // Shown again from the tray, the converter chosen stays; at start the
            // stored one is preselected when it is attached, else the first.
            ListConverters();
            if (window_.SelectedConverter().isEmpty() && converters->count() > 0)
                converters->setCurrentIndex(std::max(0, converters->findText(StoredConverterName)));
        }
    });
}

void TelmaroSession::FormClose() {
    StopPolling();
    window_.Recording->Core().CloseFile(); // what is queued is written first
    if (!lock_.Owned()) return;            // the copy that holds config.ini writes it
    RunReportingErrors([this] {
        const ProgramSettings settings = SettingsFromControls(window_);
        FileResult written = SaveListFile(configPath_, settings);
        if (written.Ok) written = WriteProgramSettings(configPath_, settings);
        if (!written.Ok) window_.WarnUser(written.Message(window_.ActiveLanguage()));
    });
}

void TelmaroSession::StopPolling() {
    // The timer first: the port is never closed under a running poll call.
    timer_.SetEnabled(false);
    link_.Close();
}

// ---- Connection -------------------------------------------------------------

void TelmaroSession::Connect(const QString& converterName) {
    const std::string description = converterName.toStdString();
    {
        // The timer may be running after a failed or broken connection.
        MainTimer::Pause pause(timer_);
        link_.SelectBaudRate(window_.ComboBox_Baudrate->currentIndex());
        link_.Open(description);
    }
    timer_.SetEnabled(true); // whatever the outcome: it keeps showing the state
    const OpenFailure failure = link_.LastOpenFailure();
    if (failure.reason == OpenFailure::Reason::None) {
        window_.ShowLinkFailureReason({});
        return;
    }
    window_.ShowLinkFailureReason([failure, description](Language language) {
        return OpenFailureText(failure, description, language);
    });
}

void TelmaroSession::BtnConnectClick() {
    Connect(window_.SelectedConverter());
}

void TelmaroSession::Btn_DisconnectClick() {
    StopPolling();
}

void TelmaroSession::ListConverters() {
    std::vector<std::string> found;
    // With none found, or no list to be had, the box keeps what it holds.
    if (link_.ListConverters(found) == 0 || found.empty()) return;
    // The converter chosen stays chosen (added at the top if it is no longer
    // listed) until the user picks another: leaving the list without a choice
    // must not leave nothing to connect to, nor an empty ConverterName at exit.
    const QString chosen = window_.SelectedConverter();
    QComboBox* converters = window_.ComboB_FTConnectionType;
    converters->clear();
    for (const std::string& description : found)
        converters->addItem(QString::fromStdString(description));
    window_.SelectConverter(chosen);
}

void TelmaroSession::ShowLinkConnected() {
    window_.ShowLinkConnected();
}
void TelmaroSession::ShowLinkDisconnected() {
    window_.ShowLinkDisconnected();
}
void TelmaroSession::ShowLinkNotFound() {
    window_.ShowLinkNotFound();
}
void TelmaroSession::ShowLinkBroken(const OpenFailure& reason) {
    // On the poll thread: the window takes the text over to its own.
    window_.ShowLinkFailureReason(
        [reason](Language language) { return LinkBreakText(reason, language); });
}
