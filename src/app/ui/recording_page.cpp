// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/recording_page.h"

#include "app/converter_return_texts.h"
#include "app/core_session.h"
#include "files/file_io.h"
#include "numbers/number_format.h"
#include "recording/ui/record_preview_model.h"
#include "registers/table_snapshot.h"
#include "widgets/field_colours.h"
#include "widgets/lamp.h"
#include "widgets/message_boxes.h"
#include "widgets/title_bar.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Any language other than English gets the Polish text.
QString InLanguage(Language language, const char* polish, const char* english) {
    return QString::fromUtf8(language == Language::English ? english : polish);
}

// Texts made of these alone (numbers, times) are measured only when they
// could be too wide: measuring every field of 200 rows a second costs.
constexpr std::string_view NumberCharacters = "0123456789+-.,:;eE ";

// True when every character is in NumberCharacters. Example: "12.5" is, "n/a" is not. Empty text
// also counts as number-like.
bool NumberLike(std::string_view text) {
    return text.find_first_not_of(NumberCharacters) == std::string_view::npos;
}

// Made without a caption; only the name and minimum size are set here.
QPushButton* MakeRecordingButton(const char* name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setMinimumSize(110, 30);
    return button;
}

} // namespace

TRecordingPage::TRecordingPage(CoreSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName("TabSheet_DataAcquisition");
    BuildPage();
    // The page is built before the session's signals are connected, since the handlers use the
    // grid, lamp and label.
    connect(&session_, &CoreSession::recordingSwitched, this,
            &TRecordingPage::ShowRecordingSwitched);
    connect(&session_, &CoreSession::recorderUpdated, this, &TRecordingPage::ShowRecorderUpdates);
    connect(&session_, &CoreSession::settingsChanged, this, [this] {
        // The label is set only when the name differs, so unrelated settings changes leave it
        // alone.
        const QString& file = session_.Settings().SaveFileName;
        if (filePath_->text() != file) filePath_->setText(file);
    });
    connect(&session_, &CoreSession::linkResumed, this,
            [this](const QDateTime& lostAt, const QDateTime&, const QDateTime& backAt) {
                // Gaps are recorded only while recording runs.
                if (!session_.RecordingActive()) return;
                // gaps_ keeps at most ShownGaps of the latest gaps, dropping the oldest. gapCount_
                // counts them all, so ShowHealth can tell how many there were beyond those listed.
                if (gaps_.size() == ShownGaps) gaps_.erase(gaps_.begin());
                gaps_.emplace_back(lostAt, backAt);
                ++gapCount_;
                // Rebuilds the tooltip from the last health, so the new gap shows without waiting
                // for a writer update.
                ShowHealth(shownHealth_);
            });
}

void TRecordingPage::BuildPage() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(MakeTitleBar("JvNavPanelHeader2", QString(), this));

    model_ = new TRecordPreviewModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName("StringGrid_data");
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    // With per-item scrolling the scroll bar's value counts rows, which ShowPreviewRows relies on
    // when it subtracts removed rows.
    grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grid_->verticalHeader()->hide(); // column 0 is the fixed column
    grid_->verticalHeader()->setDefaultSectionSize(RowHeight);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setDefaultSectionSize(DefaultColumnWidth);
    grid_->horizontalHeader()->setMinimumSectionSize(20);
    grid_->horizontalHeader()->setHighlightSections(false);
    // A name wider than its column shows its start, as the values do.
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // As the item delegate lays out a cell: a margin either side of the text,
    // and the grid line.
    cellMargins_ =
        2 * (grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1) + 1;
    // Stores the width of each number character, indexed by its code, so FitColumn can add up a
    // field's width without measuring it. Only these characters are stored; NumberLike filters out
    // text with any other character before the lookup.
    const QFontMetricsF metrics(grid_->font());
    for (const char c : NumberCharacters)
        numberAdvance_[static_cast<size_t>(c)] = metrics.horizontalAdvance(QLatin1Char(c));

    auto* startStop = MakeRecordingButton("Btn_AcqStartPause", this);
    auto* reset = MakeRecordingButton("BtnAcqDataReset", this);
    auto* preview = new QCheckBox(this);
    preview->setObjectName("Checkbox_AcquistionPreview");
    lamp_ = new TLamp(this, QColor(230, 30, 30));
    lamp_->setObjectName("LED_DataAcqStatus2");

    auto* buttons = new QVBoxLayout;
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(startStop);
    startRow->addWidget(lamp_);
    buttons->addLayout(startRow);
    buttons->addWidget(reset);
    buttons->addSpacing(8);
    buttons->addWidget(preview);
    buttons->addStretch(1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(grid_, 1);
    middle->addLayout(buttons);
    column->addLayout(middle, 1);

    auto* fileRow = new QHBoxLayout;
    auto* fileLabel = new QLabel(this);
    fileLabel->setObjectName("Label4");
    filePath_ = new QLabel(this);
    filePath_->setObjectName("Label_SaveFilePath");
    filePath_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(filePath_, 1);
    column->addLayout(fileRow);

    connect(startStop, &QPushButton::clicked, this, &TRecordingPage::Btn_AcqStartPauseClick);
    connect(reset, &QPushButton::clicked, this, &TRecordingPage::BtnAcqDataResetClick);
    // The preview check box switches the recorder's preview directly.
    connect(preview, &QCheckBox::toggled, this,
            [this](bool on) { session_.Recording().SetPreview(on); });
}

void TRecordingPage::ApplyLanguage() {
    // The language tables hold a file name of their own for the label: the
    // label shows the file actually chosen.
    filePath_->setText(session_.Settings().SaveFileName);
    // Rebuilds the health tooltip in the new language.
    ShowHealth(shownHealth_);
}

// ---- Start / stop -----------------------------------------------------------

void TRecordingPage::ShowRecordingLamps(bool on) {
    // The signal and the page's own lamp are set together, so every lamp shows the same state.
    emit recordingLampShown(on);
    lamp_->SetStatus(on);
}

// Only asks the session to toggle recording. The page changes when recordingSwitched arrives, in
// ShowRecordingSwitched.
void TRecordingPage::Btn_AcqStartPauseClick() {
    session_.SetRecording(!session_.RecordingActive());
}

// Stopping always turns the lamps off. Starting lights them only while the link is shown
// connected.
void TRecordingPage::ShowRecordingSwitched(bool on) {
    const MessageTable& messages = session_.Messages();
    if (!on) {
        ShowRecordingLamps(false);
        emit recordingStatusShown(messages.Text(MainMessages::IDS_163), false);
    } else {
        if (linkShownConnected_) ShowRecordingLamps(true);
        emit recordingStatusShown(messages.Text(MainMessages::IDS_29), false);
    }
}

void TRecordingPage::ShowLinkState(bool connected) {
    // Stored first, so later calls to ShowRecordingSwitched and ShowRecorderUpdates see the
    // current link state.
    linkShownConnected_ = connected;
    const MessageTable& messages = session_.Messages();
    // When connected but not recording, nothing is emitted and the lamps are left as they are.
    if (!connected) {
        ShowRecordingLamps(false);
        emit recordingStatusShown(messages.Text(MainMessages::IDS_23), true);
    } else if (session_.RecordingActive()) {
        ShowRecordingLamps(true);
        emit recordingStatusShown(messages.Text(MainMessages::IDS_29), true);
    }
}

// ---- The file -----------------------------------------------------------------

void TRecordingPage::BtnAcqDataResetClick() {
    // Nothing happens unless the user confirms the warning.
    const MessageTable& messages = session_.Messages();
    if (!ConfirmWarning(this, "ResetRecordingBox", messages.Text(MainMessages::IDS_37),
                        messages.Text(MainMessages::IDS_164)))
        return;
    // The writer empties the file after the lines already queued; the grid
    // and the numbering follow once it has (ShowRecorderUpdates).
    session_.Recording().Reset(QFile::encodeName(session_.Settings().SaveFileName).toStdString());
}

// The path goes back through QFile::decodeName, the inverse of the encodeName used when resetting,
// and is shown with native separators.
void TRecordingPage::ShowResetFailed(const RecordEmptyOutcome& outcome) {
    const Language language = session_.ActiveLanguage();
    const MessageTable& messages = session_.Messages();
    ShowErrorBox(this, messages.Text(MainMessages::ErrorCaption, language),
                 messages.Text(MainMessages::RecordingResetFailed, language)
                     .arg(QDir::toNativeSeparators(QFile::decodeName(outcome.Path.c_str())),
                          FileErrorReason(QString::fromStdString(outcome.Reason), language)));
}

void TRecordingPage::DisplayTimerTimer() {
    // Requests a flush once every FlushTicks calls. Example: with FlushTicks 5, calls 1 to 4
    // return early and call 5 flushes and restarts the count.
    if (++flushTicks_ < FlushTicks) return;
    flushTicks_ = 0;
    session_.Recording().SetFlushPending();
}

// ---- Preview and status ---------------------------------------------------------

void TRecordingPage::showEvent(QShowEvent* event) {
    // Does the scroll to the bottom that ShowPreviewRows put off while the grid was hidden.
    QWidget::showEvent(event);
    if (!scrollPending_) return;
    scrollPending_ = false;
    grid_->scrollToBottom();
}

void TRecordingPage::ShowPreviewHeadings() {
    const MessageTable& messages = session_.Messages();
    model_->SetHeading(0, messages.Text(MainMessages::IDS_156));
    model_->SetHeading(1, messages.Text(MainMessages::IDS_157));
    TableSnapshot snapshot;
    // There is one column per recorded slot, taken from a snapshot limited to RecordedSlotCount
    // and placed after the two fixed columns.
    TakeTableSnapshot(session_.Table(), snapshot, RecordedSlotCount);
    model_->EnsureColumns(2 + snapshot.Count);
    for (int i = 0; i < snapshot.Count; ++i)
        model_->SetHeading(2 + i, QString::fromStdString(snapshot.Slots[size_t(i)].Name));
    for (int column = 0; column < model_->columnCount(); ++column) {
        // Each column is made at least as wide as its heading needs. Columns 0 and 1 are then set
        // to their fitted width.
        WidenColumn(column, grid_->horizontalHeader()->sectionSizeHint(column));
        // The given widths, or wider for the texts seen.
        if (column < 2) grid_->setColumnWidth(column, fitted_[static_cast<size_t>(column)]);
    }
}

int TRecordingPage::GivenColumnWidth(int column) const {
    return column == 0 ? LineNumberColumnWidth : column == 1 ? TimeColumnWidth : DefaultColumnWidth;
}

// The fast path covers only known columns and number-like text: it adds up the stored advances and
// returns if the text fits. Other text, or a column not yet in fitted_, is measured with the font
// and widened.
void TRecordingPage::FitColumn(int column, std::string_view text) {
    const auto c = static_cast<size_t>(column);
    if (c < fitted_.size() && NumberLike(text)) {
        qreal width = 1; // a pixel to spare for rounding and kerning
        for (const char ch : text)
            width += numberAdvance_[static_cast<size_t>(ch)];
        // Example: three digits of 7 px give 1 + 21 = 22. If cellMargins_ is 7 (a focus margin of
        // 2 gives 2*(2+1)+1), the total is 29, and in a 60 px column nothing changes.
        if (width + cellMargins_ <= fitted_[c]) return;
    }
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    WidenColumn(column,
                static_cast<int>(std::ceil(QFontMetricsF(grid_->font()).horizontalAdvance(shown))) +
                    cellMargins_);
}

void TRecordingPage::WidenColumn(int column, int needed) {
    const auto c = static_cast<size_t>(column);
    // fitted_ grows with the given widths up to this column, so any column index is valid
    // afterwards.
    while (fitted_.size() <= c)
        fitted_.push_back(GivenColumnWidth(static_cast<int>(fitted_.size())));
    // Widths in fitted_ only ever grow.
    if (needed <= fitted_[c]) return;
    fitted_[c] = needed;
    // The view is widened only when it is narrower, so a column the user made wider stays that
    // way.
    if (grid_->columnWidth(column) < needed) grid_->setColumnWidth(column, needed);
}

void TRecordingPage::ShowRecorderUpdates() {
    // Takes everything the recorder has gathered since the last call.
    Recorder::Updates updates = session_.Recording().TakeUpdates();
    // A countdown of a pass from before a stop or a disconnection is out of date.
    if (updates.CountdownMs && session_.RecordingActive() && linkShownConnected_) {
        std::string seconds;
        // Milliseconds are turned into seconds before formatting, for example 2350 becomes 2.35.
        FormatNumber(*updates.CountdownMs * 0.001, 1, 0, seconds);
        emit recordingStatusShown(session_.Messages().Text(MainMessages::IDS_147) +
                                      QString::fromStdString(seconds) + QStringLiteral(" s"),
                                  false);
    }
    // After a successful emptying, the rows, the line count and the gap list start over. Health is
    // redrawn only if there were gaps to drop.
    if (updates.Emptied && updates.Emptied->Ok) {
        previewRow_ = 0;
        model_->ClearRows();
        if (gapCount_ > 0) {
            gaps_.clear();
            gapCount_ = 0;
            ShowHealth(shownHealth_);
        }
    }
    if (!updates.Rows.empty()) ShowPreviewRows(updates.Rows);
    if (updates.Health != shownHealth_) ShowHealth(updates.Health);
    // Last: the box waits for the user while more updates come in.
    if (updates.Emptied && !updates.Emptied->Ok) ShowResetFailed(*updates.Emptied);
}

void TRecordingPage::ShowPreviewRows(const std::vector<RecordPreviewRow>& rows) {
    QScrollBar* bar = grid_->verticalScrollBar();
    // Whether the view was at the bottom is checked before rows are added, because adding them
    // raises the scroll bar's maximum.
    const bool following = bar->value() >= bar->maximum();
    const int top = bar->value();
    previewRow_ += static_cast<uint32_t>(rows.size());
    // AppendRows returns how many of the oldest rows it removed.
    const int gone = model_->AppendRows(rows);
    const int columns = model_->columnCount();
    char digits[12];
    for (const RecordPreviewRow& row : rows) {
        // The line number is written as decimal text into the stack buffer, with no allocation per
        // row.
        const char* end = std::to_chars(digits, digits + sizeof digits, row.LineNumber).ptr;
        FitColumn(0, std::string_view(digits, static_cast<size_t>(end - digits)));
        FitColumn(1, row.Time);
        // Values beyond the model's columns are skipped.
        for (int k = 0; k < static_cast<int>(row.Values.size()) && 2 + k < columns; ++k)
            FitColumn(2 + k, row.Values[static_cast<size_t>(k)]);
    }
    // A hidden grid is laid out and scrolled when it shows, not every line.
    if (following && grid_->isVisible())
        grid_->scrollToBottom();
    else if (following)
        scrollPending_ = true;
    else
        bar->setValue(std::max(0, top - gone)); // the same rows, though the oldest went
}

void TRecordingPage::ShowHealth(const RecordWriterHealth& health) {
    // Stored so that language switches and new gaps can rebuild the tooltip.
    shownHealth_ = health;
    const Language language = session_.ActiveLanguage();
    QStringList tip;
    if (health.Failing)
        tip << session_.Messages()
                   .Text(MainMessages::FileWriteFailed, language)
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
    // The count line appears only when there were more gaps than are listed. Example: 7 gaps with
    // 5 kept gives "7", then the five latest.
    if (gapCount_ > gaps_.size())
        tip << InLanguage(language, "Przerwy w połączeniu: %1, ostatnie:",
                          "Connection gaps: %1, the latest:")
                   .arg(gapCount_);
    for (const auto& [lostAt, backAt] : gaps_)
        tip << LinkGapText(lostAt, backAt, language);
    // The refused colour is used whenever the health reports trouble. The tooltip has one line per
    // entry.
    emit recordingHealthShown(health.Troubled() ? RefusedFieldColour() : NormalFieldColour(),
                              tip.join('\n'));
}
