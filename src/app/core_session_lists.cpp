// CoreSession: the register list, register-list files and deleting.
#include "app/core_session.h"

#include "registers/register_table_rebuild.h"

// Emits listApplied whether or not the rebuild succeeded; each caller reports the result itself:
// LoadListReporting folds it into its warning, and the delete methods raise an error box.
RebuildResult CoreSession::ApplyRegisterList(char separator) {
    const RebuildResult rebuilt = RebuildRegisterTable(settings_.List, table_, separator);
    emit listApplied();
    return rebuilt;
}

// True only when the file changed the settings and the rebuild then succeeded; an exception is
// turned into escapedError by Reporting and leaves `loaded` false.
bool CoreSession::LoadList(const QString& path, bool pickedByUser) {
    bool loaded = false;
    Reporting([&] {
        const ListLoadResult result = LoadListReporting(path, pickedByUser);
        // Registers missing or left out past the table's end are told, not a failure.
        loaded = result.Changed() && result.Rebuild.Ok();
    });
    return loaded;
}

// The file is read into a copy, so a read that fails or changes nothing leaves settings_
// untouched; on a change the old copy goes to ApplySettings, so only parts that differ, such as
// the chart window, are reset.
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
