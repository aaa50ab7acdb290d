// CoreSession: the settings, the language, and the engines that follow them.
#include "app/core_session.h"

#include "recording/record_line.h"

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
