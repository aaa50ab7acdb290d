/*
 * Builds the recording page's widgets on TFMain's tab and passes events between them and the core
 * Recorder, which holds the recording state. The button handlers start, stop and reset the
 * recorder and choose its file. ConnectControls wires the settings check boxes so that each toggle
 * hands the recorder a fresh RecordColumns copy. The recorder's callback is queued onto this
 * object's thread, where ShowRecorderUpdates appends preview rows and shows the countdown and the
 * writer's health. BuildPage runs in the constructor. ConnectControls and ApplyStartupState use
 * the main window's settings and status controls, so they are called afterwards.
 */
#include "recording/ui/recording_page.h"

#include "app/file_io.h"

#include "app/program_settings.h"
#include "app/ui/lamp.h"
#include "app/ui/main_window.h"
#include "app/ui/title_bar.h"
#include "link/number_format.h"
#include "recording/ui/record_preview_model.h"
#include "registers/ui/field_feedback.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <mutex>

namespace {

// Any language other than English gets the Polish text.
QString InLanguage(Language language, const char* polish, const char* english) {
    return QString::fromUtf8(language == Language::English ? english : polish);
}

QPushButton* MakeButton(const char* name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setMinimumSize(110, 30);
    return button;
}

} // namespace

TRecordingPage::TRecordingPage(TFMain& window, std::shared_ptr<RecordFileSystem> files)
    : QObject(&window), window_(window),
      recorder_(
          window.Table,
          [this] {
              // The callback may come from the recorder's threads. A queued invoke posts it to
              // this object's thread, so the grid and status widgets are only touched there.
              QMetaObject::invokeMethod(this, &TRecordingPage::ShowRecorderUpdates,
                                        Qt::QueuedConnection);
          },
          std::move(files)) {
    setObjectName("RecordingPage");
    ChooseRecordingFile = [this](const QString& folder) {
        QFileDialog dialog(&window_, QString(), folder);
        dialog.setObjectName("SaveDialog_AcquistionData");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter("CSV (*.csv)");
        dialog.setDefaultSuffix("csv");
        dialog.setOption(QFileDialog::DontConfirmOverwrite); // lines are appended to it
        // Preselects the current path, so the dialog opens on the file now in use.
        dialog.selectFile(window_.Edit_AcquisitionSaveFilePath->text());
        // Cancel, or an accept with nothing selected, returns an empty string, which
        // Button_AcqustionSaveFilePathClick takes as "keep the current file".
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
    BuildPage();
}

// The writer ends with the recorder: queued lines reach the file first.
TRecordingPage::~TRecordingPage() = default;

void TRecordingPage::BuildPage() {
    QWidget* page = window_.TabSheet_DataAcquisition;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(4, 4, 4, 4);
    window_.JvNavPanelHeader2 = MakeTitleBar("JvNavPanelHeader2", QString(), page);
    column->addWidget(window_.JvNavPanelHeader2);

    // The model is parented to the page, not to the view, so PreviewModel() stays valid as long as
    // the page lives.
    model_ = new TRecordPreviewModel(this);
    StringGrid_data = new QTableView(page);
    StringGrid_data->setObjectName("StringGrid_data");
    StringGrid_data->setModel(model_);
    StringGrid_data->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid_data->setSelectionMode(QAbstractItemView::NoSelection);
    // Scrolling by whole rows suits the fixed row height set below. scrollToBottom then lands on a
    // row boundary.
    StringGrid_data->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    StringGrid_data->verticalHeader()->hide(); // column 0 is the fixed column
    StringGrid_data->verticalHeader()->setDefaultSectionSize(RowHeight);
    StringGrid_data->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid_data->horizontalHeader()->setDefaultSectionSize(DefaultColumnWidth);
    StringGrid_data->horizontalHeader()->setMinimumSectionSize(20);
    StringGrid_data->horizontalHeader()->setHighlightSections(false);
    // A name wider than its column shows its start, as the values do.
    StringGrid_data->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    Btn_AcqStartPause = MakeButton("Btn_AcqStartPause", page);
    BtnAcqDataReset = MakeButton("BtnAcqDataReset", page);
    Checkbox_AcquistionPreview = new QCheckBox(page);
    Checkbox_AcquistionPreview->setObjectName("Checkbox_AcquistionPreview");
    window_.LED_DataAcqStatus2 = new TLamp(page, QColor(230, 30, 30));
    window_.LED_DataAcqStatus2->setObjectName("LED_DataAcqStatus2");

    auto* buttons = new QVBoxLayout;
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(Btn_AcqStartPause);
    startRow->addWidget(window_.LED_DataAcqStatus2);
    buttons->addLayout(startRow);
    buttons->addWidget(BtnAcqDataReset);
    buttons->addSpacing(8);
    buttons->addWidget(Checkbox_AcquistionPreview);
    buttons->addStretch(1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(StringGrid_data, 1);
    middle->addLayout(buttons);
    column->addLayout(middle, 1);

    auto* fileRow = new QHBoxLayout;
    window_.Label4 = new QLabel(page);
    window_.Label4->setObjectName("Label4");
    window_.Label_SaveFilePath = new QLabel(page);
    window_.Label_SaveFilePath->setObjectName("Label_SaveFilePath");
    window_.Label_SaveFilePath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fileRow->addWidget(window_.Label4);
    fileRow->addWidget(window_.Label_SaveFilePath, 1);
    column->addLayout(fileRow);

    connect(Btn_AcqStartPause, &QPushButton::clicked, this,
            &TRecordingPage::Btn_AcqStartPauseClick);
    connect(BtnAcqDataReset, &QPushButton::clicked, this, &TRecordingPage::BtnAcqDataResetClick);
    connect(Checkbox_AcquistionPreview, &QCheckBox::toggled, this,
            [this](bool on) { recorder_.SetPreview(on); });
}

void TRecordingPage::ConnectControls() {
    connect(window_.Button_AcqustionSaveFilePath, &QPushButton::clicked, this,
            &TRecordingPage::Button_AcqustionSaveFilePathClick);
    connect(window_.ComboB_AcquistionFreq, &QComboBox::currentIndexChanged, this,
            &TRecordingPage::ComboB_AcquistionFreqChange);
    // The poll thread works on a copy of the choices, renewed at every change.
    const auto columnsChanged = [this] { recorder_.SetColumns(ColumnsFromControls()); };
    for (QCheckBox* box :
         {window_.CB_SaveLP, window_.CB_SaveDate, window_.CB_SaveTime, window_.CB_SaveRegName})
        connect(box, &QCheckBox::toggled, this, columnsChanged);
    // CB_SaveR must hold at least RecordedSlotCount boxes.
    for (int n = 0; n < RecordedSlotCount; ++n)
        connect(window_.CB_SaveR[size_t(n)], &QCheckBox::toggled, this, columnsChanged);
    // Called once now, so the recorder starts with the controls' current choices before any
    // toggle.
    columnsChanged();
    // Headings are refreshed only when the recording tab becomes current, picking up register
    // names changed elsewhere in the meantime.
    connect(window_.PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (window_.PageControl1->currentWidget() == window_.TabSheet_DataAcquisition)
            ShowPreviewHeadings();
    });
    // The language tables hold a file name of their own for the label: the
    // label shows the file actually chosen.
    connect(&window_, &TFMain::languageChanged, this, [this] {
        window_.Label_SaveFilePath->setText(window_.Edit_AcquisitionSaveFilePath->text());
        // ShowHealth reads the active language, so calling it again rebuilds the tooltip in the
        // new one.
        ShowHealth(shownHealth_);
    });
}

RecordColumns TRecordingPage::ColumnsFromControls() const {
    RecordColumns c;
    c.LineNumber = window_.CB_SaveLP->isChecked();
    c.Date = window_.CB_SaveDate->isChecked();
    c.Time = window_.CB_SaveTime->isChecked();
    c.RegisterName = window_.CB_SaveRegName->isChecked();
    for (size_t n = 0; n < c.Registers.size(); ++n)
        c.Registers[n] = window_.CB_SaveR[n]->isChecked();
    return c;
}

std::string TRecordingPage::FilePath() const {
    // Converts to the local file-system encoding, because the writer takes the path as a
    // std::string.
    return QFile::encodeName(window_.Edit_AcquisitionSaveFilePath->text()).toStdString();
}

void TRecordingPage::ApplyStartupState() {
    // Sets the opposite state so that the click below flips it to the checked one. For example,
    // checked gives SetRecordingActive(false), then the click sees it inactive and calls Start.
    // The click also sets the button, the lamps and the status text to match.
    recorder_.SetRecordingActive(!window_.Checkbox_Acquistion->isChecked());
    Btn_AcqStartPauseClick();
    ComboB_AcquistionFreqChange(window_.ComboB_AcquistionFreq->currentIndex());
}

// ---- Start / stop -----------------------------------------------------------

void TRecordingPage::ShowRecordingLamps(bool on) {
    // Both lamps, the status group's and this page's, always show the same state.
    window_.LED_DataAcqStatus->SetStatus(on);
    window_.LED_DataAcqStatus2->SetStatus(on);
}

void TRecordingPage::SetStatusText(const QString& text) {
    QLineEdit* field = window_.StatusBar_DataAcqStatus;
    // Writes only when the text differs, so frequent countdown updates leave an unchanged field
    // alone.
    if (field->text() != text) field->setText(text);
}

void TRecordingPage::Btn_AcqStartPauseClick() {
    const Language language = window_.ActiveLanguage();
    // The branch follows the recorder's own state, not any text on the button.
    if (recorder_.RecordingActive()) {
        recorder_.Stop(); // the writer closes the file; nothing is recorded after this
        window_.Button_AcqustionSaveFilePath->setEnabled(true);
        ShowRecordingLamps(false);
        SetStatusText(window_.Messages.Text(MainMessages::IDS_163, language));
    } else {
        recorder_.Start(FilePath());
        // The file cannot change while recording.
        window_.Button_AcqustionSaveFilePath->setEnabled(false);
        // When the link is not shown as connected, the lamps are left as they are.
        if (window_.LinkShownConnected()) ShowRecordingLamps(true);
        SetStatusText(window_.Messages.Text(MainMessages::IDS_29, language));
    }
    // Reports the state after the switch, whichever branch ran.
    emit recordingSwitched(recorder_.RecordingActive());
}

void TRecordingPage::ComboB_AcquistionFreqChange(int index) {
    // An item without a period leaves the current period unchanged.
    if (const std::optional<uint32_t> period = RecordPeriodForItem(index))
        recorder_.SetRecordPeriod(*period);
}

// ---- The file -----------------------------------------------------------------

void TRecordingPage::Button_AcqustionSaveFilePathClick() {
    // Folders may be null; ChooseRecordingFile can be replaced by tests.
    const QString chosen = ChooseFile(Folders, FileKind::Recording, ChooseRecordingFile);
    if (chosen.isEmpty()) return;
    const QString path = WithCsvExtension(chosen);
    window_.Edit_AcquisitionSaveFilePath->setText(path);
    // Kept at once, not only at exit; a config.ini that cannot be written is
    // no reason to bother the user here.
    if (!configPath_.isEmpty()) SaveRecordingFileName(configPath_, path);
    // The label is set after the edit field, from the same path with its .csv extension.
    window_.Label_SaveFilePath->setText(path);
}

void TRecordingPage::BtnAcqDataResetClick() {
    QMessageBox box(QMessageBox::Warning, window_.Messages.Text(MainMessages::IDS_37),
                    window_.Messages.Text(MainMessages::IDS_164),
                    QMessageBox::Ok | QMessageBox::Cancel, &window_);
    box.setObjectName("ResetRecordingBox");
    box.setEscapeButton(QMessageBox::Cancel); // closing the box counts as Cancel
    // Anything but Ok leaves the file and the grid untouched: Cancel, Escape or closing the box.
    if (box.exec() != QMessageBox::Ok) return;
    // The writer empties the file after the lines already queued; the grid is
    // emptied now, and rows built before the reset never reach it.
    recorder_.Reset(FilePath());
    // The row counter restarts with the grid, so PreviewRow counts from the reset.
    previewRow_ = 0;
    model_->ClearRows();
}

void TRecordingPage::DisplayTimerTimer() {
    // With FlushTicks 51, ticks 1 to 50 only count. The 51st sets the mark and restarts the count,
    // giving one mark every 51 ticks.
    if (++flushTicks_ < FlushTicks) return;
    flushTicks_ = 0;
    recorder_.SetFlushPending();
}

// ---- Preview and status ---------------------------------------------------------

void TRecordingPage::ShowPreviewHeadings() {
    model_->SetHeading(0, window_.Messages.Text(MainMessages::IDS_156));
    model_->SetHeading(1, window_.Messages.Text(MainMessages::IDS_157));
    QStringList names;
    {
        // The table is shared with the poll thread. Names are copied under the lock, so the
        // model's signals fire after it is released.
        std::lock_guard guard(window_.Table.Lock);
        // The count is clamped to 0..RecordedSlotCount, so a negative count yields no names.
        const int count = std::clamp(window_.Table.Count, 0, RecordedSlotCount);
        for (int i = 0; i < count; ++i)
            names << QString::fromStdString(window_.Table.Registers[size_t(i)].Name);
    }
    // Columns only grow. If the table now has fewer registers, the extra columns keep their old
    // headings.
    model_->EnsureColumns(2 + static_cast<int>(names.size()));
    for (int i = 0; i < names.size(); ++i)
        model_->SetHeading(2 + i, names[i]);
    // Widths are set on every call, so columns 0 and 1 return to their fixed widths whenever the
    // page is shown.
    StringGrid_data->setColumnWidth(0, LineNumberColumnWidth);
    StringGrid_data->setColumnWidth(1, TimeColumnWidth);
}

void TRecordingPage::ShowRecorderUpdates() {
    Recorder::Updates updates = recorder_.TakeUpdates();
    // A countdown of a pass from before a stop or a disconnection is out of date.
    if (updates.CountdownMs && recorder_.RecordingActive() && window_.LinkShownConnected()) {
        std::string seconds;
        // CountdownMs is in milliseconds and is scaled to seconds before formatting; for example,
        // 2500 becomes 2.5.
        FormatNumber(*updates.CountdownMs * 0.001, 1, 0, seconds);
        SetStatusText(window_.Messages.Text(MainMessages::IDS_147) +
                      QString::fromStdString(seconds) + QStringLiteral(" s"));
    }
    if (!updates.Rows.empty()) {
        // Counts every row handed over, including those the model later drops beyond MaxRows.
        // AppendRows's return value is not used.
        previewRow_ += static_cast<uint32_t>(updates.Rows.size());
        model_->AppendRows(updates.Rows);
        StringGrid_data->scrollToBottom();
    }
    // ShowHealth runs only on a change, so the colour and tooltip are not rebuilt on every update.
    if (updates.Health != shownHealth_) ShowHealth(updates.Health);
}

void TRecordingPage::ShowHealth(const RecordWriterHealth& health) {
    // Kept so that a language switch can redraw the same health in the new language.
    shownHealth_ = health;
    QLineEdit* field = window_.StatusBar_DataAcqStatus;
    SetFieldColour(field, health.Troubled() ? RefusedFieldColour() : NormalFieldColour());
    const Language language = window_.ActiveLanguage();
    QStringList tip;
    // Each problem adds one tooltip line. With none, the joined tooltip is empty.
    if (health.Failing)
        tip << window_.Messages.Text(MainMessages::FileWriteFailed, language)
                   .arg(QDir::toNativeSeparators(QFile::decodeName(health.Path.c_str())),
                        FileErrorReason(QString::fromStdString(health.Reason), language));
    if (health.DroppedLines > 0)
        tip << InLanguage(language, "Wiersze pominięte, bo zapis nie nadążał: %1",
                          "Lines skipped, the disk did not keep up: %1")
                   .arg(health.DroppedLines);
    if (health.FailedLines > 0)
        tip << InLanguage(language, "Wiersze niezapisane z powodu błędu: %1",
                          "Lines not written because of an error: %1")
                   .arg(health.FailedLines);
    field->setToolTip(tip.join('\n'));
}
