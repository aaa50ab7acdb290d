// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `telmaro --demo`: the bus simulator as a child process on a pseudo-terminal,
// linked as <runtime folder>/demo-<pid>/bus, and the scratch folder around it
// with the demo's config.ini and default project (app/demo_configuration.h).
// The program then runs on that configuration. When the session goes, it
// stops the simulator and removes the folder; when the program is killed or
// crashes, the system stops the simulator (it is told to end with its
// parent), and the next demo removes the folder left behind.

#include "texts/message_table.h"

#include <QString>

#include <functional>
#include <memory>

class QProcess;

class DemoSession {
public:
    DemoSession();
    ~DemoSession();
    DemoSession(const DemoSession&) = delete;
    DemoSession& operator=(const DemoSession&) = delete;

    // Finds the simulator and the demo files from the program's folder
    // `executableDir`, starts the simulator in a fresh scratch folder under
    // `runtimeFolder` and writes the demo's configuration there, in the
    // language of the user's config.ini at `userConfigPath` (only read).
    // False when any of it fails: FailureText then says why.
    bool Start(const QString& executableDir, const QString& runtimeFolder,
               const QString& userConfigPath);

    QString Folder() const { return folder_; }
    QString ConfigPath() const;
    QString LinkPath() const; // the simulator's device, as config.ini names it
    qint64 SimulatorPid() const;
    Language UserLanguage() const { return language_; }
    // Why Start failed, in `language`; empty after a start that did not fail.
    QString FailureText(Language language) const;

    // Stops the simulator (SIGTERM, so it removes its link) and removes the
    // scratch folder; the destructor does the same.
    void Stop();

private:
    bool MakeFolder(const QString& runtimeFolder);
    bool StartSimulator(const QString& program);

    QString folder_;
    std::unique_ptr<QProcess> simulator_;
    Language language_ = Language::Polish;
    std::function<QString(Language)> failure_;
};

// Removes the scratch folders under `runtimeFolder` of demo sessions whose
// process no longer runs (killed, crashed); a running demo's is kept.
void RemoveAbandonedDemoFolders(const QString& runtimeFolder);
