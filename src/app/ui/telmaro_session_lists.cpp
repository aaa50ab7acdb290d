// TelmaroSession: register-list files and deleting from the list.
#include "app/ui/telmaro_session.h"

#include "app/list_file.h"
#include "app/ui/main_window.h"
#include "app/ui/settings_controls.h"

// Reports success only when the read changed the list and the window's rebuild of it went well;
// every warning has already been shown by LoadListReporting, so callers need only this yes or no.
bool TelmaroSession::LoadList(const QString& path, bool pickedByUser) {
    const ListLoadResult result = LoadListReporting(path, pickedByUser);
    // Registers missing or left out past the table's end are told, not a failure.
    return result.Changed() && result.Rebuild.Ok();
}

// Reads into a copy of the settings taken from the controls, so keys the file lacks keep what the
// window shows. Only a changed result reaches the window, and all problems, the rebuild's
// included, go to the user in one box, separated by blank lines.
ListLoadResult TelmaroSession::LoadListReporting(const QString& path, bool pickedByUser) {
    ProgramSettings settings = SettingsFromControls(window_);
    ListLoadResult result = ReadListFromFile(path, settings, pickedByUser);
    if (result.Changed()) {
        ShowListSettings(window_, settings);
        StoredConverterName = settings.StoredConverterName;
        window_.List = std::move(settings.List);
        result.Rebuild = window_.ApplyRegisterList(false); // reported with the rest below
    }
    if (const QStringList problems = result.Messages(path, window_.ActiveLanguage());
        !problems.isEmpty())
        window_.WarnUser(problems.join("\n\n"));
    return result;
}

bool TelmaroSession::SaveList(const QString& path) {
    // Saves what the controls show at this moment, not what was last loaded, and reports a failed
    // write to the user as well as returning it.
    const FileResult written = SaveListFile(path, SettingsFromControls(window_));
    if (!written.Ok) window_.WarnUser(written.Message(window_.ActiveLanguage()));
    return written.Ok;
}

void TelmaroSession::DeleteWholeList() {
    window_.DeleteAllRegisters();
}

void TelmaroSession::DeleteRegister(int registerIndex) {
    window_.DeleteRegister(registerIndex);
}
