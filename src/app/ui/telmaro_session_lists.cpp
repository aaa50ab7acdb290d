// TelmaroSession: register-list files and deleting from the list.
#include "app/ui/telmaro_session.h"

#include "app/list_file.h"
#include "app/ui/main_window.h"
#include "app/ui/settings_controls.h"

bool TelmaroSession::LoadList(const QString& path) {
    ListLoadResult result;
    IniFile ini;
    result.File = IniFile::Load(path, ini);
    if (result.File.Ok) {
        ProgramSettings settings = SettingsFromControls(window_);
        result.LeftOut = ReadListFile(ini, settings, &result.RegistersInFile);
        ShowListSettings(window_, settings);
        StoredConverterName = settings.StoredConverterName;
        window_.List = std::move(settings.List);
        result.Rebuild = window_.ApplyRegisterList(false); // reported with the rest below
    }
    if (const QStringList problems = result.Messages(path); !problems.isEmpty())
        window_.WarnUser(problems.join("\n\n"));
    // Registers left out past the table's end are told, not a failure.
    return result.File.Ok && result.Rebuild.Ok();
}

bool TelmaroSession::SaveList(const QString& path) {
    const FileResult written = SaveListFile(path, SettingsFromControls(window_));
    if (!written.Ok) window_.WarnUser(written.Message());
    return written.Ok;
}

void TelmaroSession::DeleteWholeList() { window_.DeleteAllRegisters(); }

void TelmaroSession::DeleteRegister(int registerIndex) { window_.DeleteRegister(registerIndex); }
