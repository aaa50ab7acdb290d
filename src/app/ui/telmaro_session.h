#pragma once
// TelmaroSession: what the main window runs on. It owns the converter link
// (CFtdi on a serial driver), the codec, the poll cycle and its MainTimer,
// knows where config.ini is, and carries out the main window's start-up,
// shut-down, connection and register-list requests.
//
// Created right after TFMain (its constructor is the start-up sequence's
// first part) and destroyed before it. Everything here runs on the GUI
// thread; the poll thread only runs PollCycle::MainTimerTimer and the link
// reactions, as poll_cycle.h describes.

#include "app/config_lock.h"
#include "app/list_file.h"
#include "link/converter_link.h"
#include "link/link_state.h"
#include "link/main_timer.h"
#include "link/modbus_codec.h"
#include "link/poll_clock.h"
#include "link/poll_cycle.h"
#include "link/serial_driver.h"

#include <QObject>
#include <QString>

#include <memory>

class FramePreviewSink;
class TFMain;

class TelmaroSession : public QObject, private LinkObserver {
    Q_OBJECT
public:
    // The first half of the start-up: wires the link to the window, loads
    // `configPath` as a register-list file, then the program keys; a step that fails is
    // reported and the steps after it are skipped. `driver` defaults to the
    // system's serial ports, `time` to the system's clocks (a scripted line
    // comes with the clock it moves, so the poll cycle sees its bus timing).
    TelmaroSession(TFMain& window, const QString& configPath,
                   std::unique_ptr<SerialDriver> driver = nullptr, PollTimeSource* time = nullptr);
    ~TelmaroSession() override;
    TelmaroSession(const TelmaroSession&) = delete;
    TelmaroSession& operator=(const TelmaroSession&) = delete;

    // The frame monitor the poll cycle writes to (nullptr: none).
    void SetFramePreview(FramePreviewSink* sink);

    const QString& ConfigPath() const { return configPath_; }
    // False when another running copy holds config.ini: this copy then writes
    // nothing there (nor the default project beside it) and says so.
    bool OwnsConfiguration() const { return lock_.Owned(); }
    // [Options] ConverterName as last read: what the automatic connection opens.
    QString StoredConverterName;

    // Stops polling and closes the link; the window keeps showing the state.
    void StopPolling();

    CFtdi& Link() { return link_; }
    PollCycle& Poll() { return poll_; }
    MainTimer& Timer() { return timer_; }

public slots:
    void FormShow();  // second half of the start-up: connect, or list the converters
    void FormClose(); // shut-down: stop, close, write config.ini
    void BtnConnectClick();
    void Btn_DisconnectClick();
    void ListConverters(); // refills the converter list; the converter chosen stays
    // The "Lista" group and deleting; every change ends in TFMain::ApplyRegisterList.
    // A file the user picked that is no list file is refused; config.ini at
    // start-up is read whatever it holds.
    bool LoadList(const QString& path, bool pickedByUser = true);
    bool SaveList(const QString& path);
    void DeleteWholeList();
    void DeleteRegister(int registerIndex);

private:
    void ShowLinkConnected() override;
    void ShowLinkDisconnected() override;
    void ShowLinkNotFound() override;
    void ShowLinkBroken(const OpenFailure& reason) override;

    void FormCreate();
    void Connect(const QString& converterName);
    // LoadList's work; the result tells a file that could not be read from a
    // list line that does not convert.
    ListLoadResult LoadListReporting(const QString& path, bool pickedByUser);

    TFMain& window_;
    const QString configPath_;
    ConfigLock lock_;
    std::unique_ptr<SerialDriver> driver_;
    CFtdi link_;
    CModbus codec_;
    SystemTimeSource systemTime_;
    PollTimeSource& time_;
    PollCycle poll_;
    MainTimer timer_; // last: it stops before anything it calls goes
};
