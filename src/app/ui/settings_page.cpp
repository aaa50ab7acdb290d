// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/settings_page.h"

#include "app/core_session.h"
#include "app/ui/pictures.h"
#include "recording/record_line.h"
#include "widgets/file_dialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// An empty item list leaves the box at index -1, with nothing chosen; otherwise the first item is
// chosen.
QComboBox* MakeList(const char* name, const QStringList& items, QWidget* parent) {
    auto* box = new QComboBox(parent); // a drop-down list: no free text
    box->setObjectName(name);
    box->addItems(items);
    box->setCurrentIndex(items.isEmpty() ? -1 : 0);
    return box;
}

QCheckBox* MakeCheck(const char* name, QWidget* parent) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    return box;
}

QLabel* MakeLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

// Shows a stored value without the control reporting it back as the user's change.
void ShowChecked(QCheckBox* box, bool on) {
    // An equal value returns early, and the blocker keeps toggled from firing, so the handlers in
    // ConnectToSession do not write a shown value back into the session and start a loop.
    if (box->isChecked() == on) return;
    const QSignalBlocker block(box);
    box->setChecked(on);
}

// Same early return and signal blocking as ShowChecked, here for currentIndexChanged.
void ShowIndex(QComboBox* box, int index) {
    if (box->currentIndex() == index) return;
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
}

void ShowEditText(QLineEdit* field, const QString& text) {
    if (field->text() == text) return;
    const QSignalBlocker block(field);
    field->setText(text);
}

} // namespace

// The groups are built first because the grid finds them by object name. The settings are shown
// before ConnectToSession, so that first filling makes no ChangeSettings calls.
TSettingsPage::TSettingsPage(CoreSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName("TabSheet3");
    auto* page = new QGridLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    BuildConnectionGroup();
    BuildProgramGroup();
    BuildRecordingGroup();
    page->addWidget(findChild<QGroupBox*>("GroupBox9"), 0, 0);
    page->addWidget(findChild<QGroupBox*>("GroupBox1"), 1, 0);
    // GroupBox3 spans both rows of column 1; row 1 and both columns take the spare space.
    page->addWidget(findChild<QGroupBox*>("GroupBox3"), 0, 1, 2, 1);
    page->setRowStretch(1, 1);
    page->setColumnStretch(0, 1);
    page->setColumnStretch(1, 1);

    // The default chooser opens the file dialog over this page's top-level window.
    ChooseRecordingFile = [this](const FileDialogRequest& r) { return RunFileDialog(window(), r); };
    ShowSettings(session_.Settings());
    ConnectToSession();
}

// ---- The groups -------------------------------------------------------------

void TSettingsPage::BuildConnectionGroup() {
    auto* group = new QGroupBox(this);
    group->setObjectName("GroupBox9");
    auto* form = new QFormLayout(group);
    converters_ = MakeList("ComboB_FTConnectionType", {}, group);
    // Also takes a typed device path, as serial terminals do, for a converter
    // the listing does not show. No completion: it would turn a typed
    // /dev/pts/3 into a listed /dev/pts/31.
    converters_->setEditable(true);
    // NoInsert keeps typed text out of the item list; it stays only as the current text, which
    // SelectedConverter reads.
    converters_->setInsertPolicy(QComboBox::NoInsert);
    converters_->setCompleter(nullptr);
    converters_->setCurrentIndex(-1);
    // The filter sends the box's focus and key events to ConverterListEvent through eventFilter.
    converters_->installEventFilter(this); // refilled when it gets the focus
    converters_->setMinimumWidth(170);
    // The drop-down as wide as its longest item: by-id names differ at their
    // end (the serial number), where a cut would fall.
    QAbstractItemView* popup = converters_->view();
    // Width = widest item + the frame on both sides + one scroll bar's width. It is recomputed on
    // each insert or removal, so it follows every refill.
    const auto fitPopup = [popup] {
        popup->setMinimumWidth(popup->sizeHintForColumn(0) + 2 * popup->frameWidth() +
                               popup->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    };
    connect(converters_->model(), &QAbstractItemModel::rowsInserted, popup, fitPopup);
    connect(converters_->model(), &QAbstractItemModel::rowsRemoved, popup, fitPopup);
    // The unaltered palette, which ShowConverterChoice starts from each time before greying the
    // text.
    converterPalette_ = converters_->lineEdit()->palette();
    // currentTextChanged also fires on each typed character, so the greyed state and the tooltip
    // follow the typing.
    connect(converters_, &QComboBox::currentTextChanged, this, &TSettingsPage::ShowConverterChoice);
    // The baud rate and poll rate are saved as these item indexes, so reordering the items changes
    // what stored settings mean.
    baudRate_ = MakeList("ComboBox_Baudrate", {"9600", "19200", "38400", "57600", "115200"}, group);
    pollRate_ = MakeList("ComboBox_MaxReadFreq",
                         {"Max.", "25 / sek", "10 / sek", "1 / sek", "1 / min"}, group);
    autoConnect_ = MakeCheck("CheckB_AutoConnect", group);
    auto* preview = new QPushButton(group);
    preview->setObjectName("Btn_TransmissionPreview");
    connection_ = new QLineEdit(group);
    connection_->setObjectName("EditConnection");
    // Shows the link's state only; ShowConnection writes it, and it never takes focus.
    connection_->setReadOnly(true);
    connection_->setFocusPolicy(Qt::NoFocus);

    form->addRow(MakeLabel("Label_ConverterName", group), converters_);
    form->addRow(MakeLabel("Label_Baudrate", group), baudRate_);
    form->addRow(MakeLabel("Label_MaxReadFreq", group), pollRate_);
    form->addRow(autoConnect_);
    mergeReads_ = MakeCheck("CheckB_MergeReads", group);
    form->addRow(mergeReads_);
    reconnectOnReturn_ = MakeCheck("CheckB_ReconnectOnReturn", group);
    form->addRow(reconnectOnReturn_);
    form->addRow(preview, connection_);
    // Both buttons only raise signals; the page does not open the preview or the statistics
    // itself.
    connect(preview, &QPushButton::clicked, this, &TSettingsPage::transmissionPreviewRequested);
    auto* statistics = new QPushButton(group);
    statistics->setObjectName("Btn_BusStatistics");
    form->addRow(statistics);
    connect(statistics, &QPushButton::clicked, this, &TSettingsPage::busStatisticsRequested);
}

void TSettingsPage::BuildProgramGroup() {
    auto* group = new QGroupBox(this);
    group->setObjectName("GroupBox1");
    auto* form = new QFormLayout(group);
    language_ = new QComboBox(group);
    language_->setObjectName("siLangCombo1");
    // Item order matters: index 0 is Polish and 1 is English, the mapping that ConnectToSession
    // and the languageChanged handler both use.
    language_->addItem(Pictures::PolishFlag(), "Polski");
    language_->addItem(Pictures::EnglishFlag(), "English");
    language_->setFont(QFont("Tahoma", 8));
    language_->setCurrentIndex(0);
    hexAddresses_ = MakeCheck("CheckBox_DispHEX", group);
    autoShowVisualisation_ = MakeCheck("Cb_AutoShowVisualisation", group);
    chartTitle_ = new QLineEdit(group);
    chartTitle_->setObjectName("Edit_ChartTitle");

    auto* language = new QHBoxLayout;
    language->addWidget(language_);
    language->addStretch(1);
    form->addRow(MakeLabel("Label_Language", group), language);
    form->addRow(hexAddresses_);
    form->addRow(autoShowVisualisation_);
    form->addRow(MakeLabel("Label_ChartTitle", group), chartTitle_);
}

void TSettingsPage::BuildRecordingGroup() {
    auto* group = new QGroupBox(this);
    group->setObjectName("GroupBox3");
    auto* column = new QVBoxLayout(group);
    recordAtStart_ = MakeCheck("Checkbox_Acquistion", group);
    column->addWidget(recordAtStart_);

    auto* file = new QHBoxLayout;
    chooseRecordingFile_ = new QPushButton(group);
    chooseRecordingFile_->setObjectName("Button_AcqustionSaveFilePath");
    // Read-only: the path changes through the choose button and the session, and is shown back
    // from the settings.
    recordingFile_ = new QLineEdit("data.csv", group);
    recordingFile_->setObjectName("Edit_AcquisitionSaveFilePath");
    recordingFile_->setReadOnly(true);
    file->addWidget(chooseRecordingFile_);
    file->addWidget(recordingFile_, 1);
    column->addLayout(file);

    auto* rate = new QHBoxLayout;
    recordingRate_ = MakeList("ComboB_AcquistionFreq",
                              {"Max ", "5 / sek", "1 / sek", "1 / min", "1 / godz"}, group);
    rate->addWidget(MakeLabel("Label_AcquistionFreq", group));
    rate->addWidget(recordingRate_);
    rate->addStretch(1);
    column->addLayout(rate);

    auto* columns = new QGroupBox(group);
    columns->setObjectName("GroupBox11");
    auto* grid = new QGridLayout(columns);
    recordLineNumber_ = MakeCheck("CB_SaveLP", columns);
    recordDate_ = MakeCheck("CB_SaveDate", columns);
    recordTime_ = MakeCheck("CB_SaveTime", columns);
    recordName_ = MakeCheck("CB_SaveRegName", columns);
    grid->addWidget(recordLineNumber_, 0, 0);
    grid->addWidget(recordDate_, 0, 1);
    grid->addWidget(recordTime_, 0, 2);
    // The name box spans columns 3 to 5, so row 0 lines up with the six columns of W boxes below
    // it.
    grid->addWidget(recordName_, 0, 3, 1, 3);
    constexpr int perRow = 6;
    // 36 boxes, six per row starting at grid row 1: for n = 8, row 1 + 7/6 = 2 and column 7 % 6 =
    // 1. recordColumns_ holds box Wn at index n - 1.
    for (int n = 1; n <= 36; ++n) {
        QCheckBox* box = MakeCheck("", columns);
        box->setObjectName(QString("CB_SaveR%1").arg(n));
        box->setText(QString("W%1").arg(n));
        recordColumns_[static_cast<size_t>(n - 1)] = box;
        grid->addWidget(box, 1 + (n - 1) / perRow, (n - 1) % perRow);
    }
    column->addWidget(columns);
    column->addStretch(1);
    connect(chooseRecordingFile_, &QPushButton::clicked, this,
            &TSettingsPage::Button_AcqustionSaveFilePathClick);
}

// ---- Controls and settings --------------------------------------------------

void TSettingsPage::ConnectToSession() {
    using Settings = ProgramSettings;
    // Pointer-to-member helpers: each binds one control's change signal to a write of one settings
    // field through session_.ChangeSettings, so every control saves at once.
    const auto onIndex = [this](QComboBox* box, int Settings::*field) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, field](int index) {
            session_.ChangeSettings([&](Settings& s) { s.*field = index; });
        });
    };
    const auto onCheck = [this](QCheckBox* box, bool Settings::*field) {
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
            session_.ChangeSettings([&](Settings& s) { s.*field = on; });
        });
    };
    const auto onText = [this](QLineEdit* edit, QString Settings::*field) {
        connect(edit, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            session_.ChangeSettings([&](Settings& s) { s.*field = text; });
        });
    };
    // Stores the trimmed text, so a typed path is saved as it is typed. This is connected after
    // ShowConverterChoice, so the box's look is refreshed first.
    connect(converters_, &QComboBox::currentTextChanged, this, [this] {
        session_.ChangeSettings(
            [&](Settings& s) { s.SelectedConverterName = SelectedConverter(); });
    });
    onIndex(baudRate_, &Settings::Baudrate);
    onIndex(pollRate_, &Settings::MaxReadFreq);
    onCheck(autoConnect_, &Settings::AutoConnect);
    onCheck(mergeReads_, &Settings::MergeReads);
    onCheck(reconnectOnReturn_, &Settings::ReconnectOnReturn);
    // The language goes through session_.SetLanguage, not ChangeSettings; index -1 (nothing
    // chosen) is ignored.
    connect(language_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) session_.SetLanguage(index == 1 ? Language::English : Language::Polish);
    });
    onCheck(hexAddresses_, &Settings::DisplayHEX);
    onCheck(autoShowVisualisation_, &Settings::AutoStartVisualisation);
    onText(chartTitle_, &Settings::ChartTitle);
    onCheck(recordAtStart_, &Settings::AcquisitionEnable);
    onText(recordingFile_, &Settings::SaveFileName);
    onIndex(recordingRate_, &Settings::AcquisitionPeriod);
    onCheck(recordLineNumber_, &Settings::SaveLp);
    onCheck(recordDate_, &Settings::SaveDate);
    onCheck(recordTime_, &Settings::SaveTime);
    onCheck(recordName_, &Settings::SaveRegname);
    // Only the first StoredRecordColumnCount boxes are tied to s.SaveR; the rest are never saved
    // or shown from the settings.
    for (int n = 0; n < StoredRecordColumnCount; ++n)
        connect(recordColumns_[size_t(n)], &QCheckBox::toggled, this, [this, n](bool on) {
            session_.ChangeSettings([&](Settings& s) { s.SaveR[size_t(n)] = on; });
        });

    // Every settings change, the page's own included, is shown back. The Show helpers skip equal
    // values and block signals, so this echo does not loop.
    connect(&session_, &CoreSession::settingsChanged, this,
            [this] { ShowSettings(session_.Settings()); });
    connect(&session_, &CoreSession::languageChanged, this, [this](Language language) {
        // Blocked, so this does not call SetLanguage again.
        ShowIndex(language_, language == Language::English ? 1 : 0);
        ShowConvertersAttached(); // the hints in the new language
    });
    // The file cannot change while recording.
    connect(&session_, &CoreSession::recordingSwitched, chooseRecordingFile_,
            [this](bool on) { chooseRecordingFile_->setEnabled(!on); });
}

// Shows each stored value in its control; the language box is left to the languageChanged handler.
void TSettingsPage::ShowSettings(const ProgramSettings& s) {
    // An unchanged name is left as it is, and the blocker keeps the reselection from writing
    // SelectedConverterName back into the session.
    if (SelectedConverter() != s.SelectedConverterName) {
        const QSignalBlocker block(converters_);
        SelectConverter(s.SelectedConverterName);
    }
    ShowIndex(baudRate_, s.Baudrate);
    ShowIndex(pollRate_, s.MaxReadFreq);
    ShowChecked(autoConnect_, s.AutoConnect);
    ShowChecked(mergeReads_, s.MergeReads);
    ShowChecked(reconnectOnReturn_, s.ReconnectOnReturn);
    ShowChecked(hexAddresses_, s.DisplayHEX);
    ShowChecked(autoShowVisualisation_, s.AutoStartVisualisation);
    ShowEditText(chartTitle_, s.ChartTitle);
    ShowChecked(recordAtStart_, s.AcquisitionEnable);
    ShowEditText(recordingFile_, s.SaveFileName);
    ShowIndex(recordingRate_, s.AcquisitionPeriod);
    ShowChecked(recordLineNumber_, s.SaveLp);
    ShowChecked(recordDate_, s.SaveDate);
    ShowChecked(recordTime_, s.SaveTime);
    ShowChecked(recordName_, s.SaveRegname);
    for (int n = 0; n < StoredRecordColumnCount; ++n)
        ShowChecked(recordColumns_[size_t(n)], s.SaveR[size_t(n)]);
}

// Opens the save dialog through ChooseFile with the recent folders and the replaceable chooser; a
// cancelled dialog (empty path) changes nothing.
void TSettingsPage::Button_AcqustionSaveFilePathClick() {
    FileDialogRequest request;
    request.Name = "SaveDialog_AcquistionData";
    request.Save = true;
    request.Filter = QStringLiteral("CSV (*.csv)");
    request.DefaultSuffix = QStringLiteral("csv");
    request.ProposedFile = recordingFile_->text();
    request.AskBeforeOverwrite = false; // lines are appended to it
    const QString chosen = ChooseFile(Folders, FileKind::Recording, request, ChooseRecordingFile);
    if (chosen.isEmpty()) return;
    // The path gets the .csv extension before the session takes it; this handler does not touch
    // the read-only field.
    session_.ChooseRecordingFile(WithCsvExtension(chosen));
}
