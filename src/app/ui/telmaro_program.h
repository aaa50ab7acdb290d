// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program: the core session and the windows over it, created in their
// fixed order at start and released in reverse at the end: the session, TFMain,
// the register dialog, the transmission preview, the bargraph and value
// editors, the visualisation window, then the text and gauge editors
// (attached to the window once they exist). The session's start-up runs once
// the windows are there; polling stops before any window goes.

#include "link/serial_driver.h"

#include <QString>

#include <memory>

class CoreSession;
class TFBusStatistics;
class PollTimeSource;
class RecentFolders;
class TFComPreview;
class TFEditDispBargraph;
class TFEditDispGauge;
class TFEditDispTEXT;
class TFEditDispVal;
class TFormAddReg;
class TFMain;
class TFVisualisation;

class TelmaroProgram {
public:
    // `configPath`: where config.ini is read and written (ConfigPath() in the
    // program; a temporary folder in tests). `driver` defaults to the
    // system's serial ports. `defaultProjectPath`: the visualisation's
    // default project; empty means Visualisation/default.tvp beside config.ini.
    // `time`: the clock a scripted line moves (tests); the system's by default.
    explicit TelmaroProgram(const QString& configPath,
                            std::unique_ptr<SerialDriver> driver = nullptr,
                            const QString& defaultProjectPath = {}, PollTimeSource* time = nullptr);
    ~TelmaroProgram();
    TelmaroProgram(const TelmaroProgram&) = delete;
    TelmaroProgram& operator=(const TelmaroProgram&) = delete;

    TFMain& Main() { return *main_; }
    CoreSession& Session() { return *session_; }
    TFormAddReg& RegisterDialog() { return *formAddReg_; }
    TFComPreview& Preview() { return *preview_; }
    TFBusStatistics& BusStatisticsWindow() { return *busStatistics_; }
    TFVisualisation& Visualisation() { return *visualisation_; }
    TFEditDispVal& ValueEditor() { return *editDispVal_; }
    TFEditDispTEXT& TextEditor() { return *editDispText_; }
    TFEditDispBargraph& BargraphEditor() { return *editDispBargraph_; }
    TFEditDispGauge& GaugeEditor() { return *editDispGauge_; }

    // The folders the file dialogs start in, kept beside config.ini.
    RecentFolders& Folders() { return *folders_; }

private:
    std::unique_ptr<RecentFolders> folders_; // first: the windows point to it
    std::unique_ptr<CoreSession> session_;
    std::unique_ptr<TFMain> main_;
    std::unique_ptr<TFormAddReg> formAddReg_;
    std::unique_ptr<TFComPreview> preview_;
    std::unique_ptr<TFBusStatistics> busStatistics_;
    std::unique_ptr<TFEditDispBargraph> editDispBargraph_;
    std::unique_ptr<TFEditDispVal> editDispVal_;
    std::unique_ptr<TFVisualisation> visualisation_;
    std::unique_ptr<TFEditDispTEXT> editDispText_;
    std::unique_ptr<TFEditDispGauge> editDispGauge_;
};
