// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ui/bus_statistics_window.h"

#include "widgets/control_texts.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Shared setup for read-only tables: no editing, no selection, no focus and no row numbers. The
// row height is the font height plus 6 px, and ShowLines relies on it to size the sections.
QTableWidget* MakeGrid(const char* name, QWidget* parent) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setAlternatingRowColors(true);
    return grid;
}

// A section of "label: value" lines: two columns without headings.
QTableWidget* MakeLines(const char* name, QWidget* parent) {
    // The first column fits its labels and the value column takes the remaining width.
    QTableWidget* grid = MakeGrid(name, parent);
    grid->setColumnCount(2);
    grid->horizontalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// Wraps a table in a group box with 4 px margins; the box's object name is the only thing that
// identifies it.
QGroupBox* MakeGroup(const char* name, QWidget* content, QWidget* parent) {
    auto* group = new QGroupBox(parent);
    group->setObjectName(name);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(content);
    return group;
}

// Reuses the existing item so refreshes every 500 ms do not rebuild cells. Alignment is applied
// only when the item is created, so a cell keeps its first alignment. The text is set only when it
// differs.
void SetCell(QTableWidget* grid, int row, int column, const QString& text,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(align);
        grid->setItem(row, column, item);
    }
    if (item->text() != text) item->setText(text);
}

void ShowLines(QTableWidget* grid, const std::vector<BusStatisticsLine>& lines) {
    // Rows beyond the new count are dropped, so a shorter list leaves no old lines behind.
    grid->setRowCount(int(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        SetCell(grid, int(i), 0, lines[i].label);
        SetCell(grid, int(i), 1, lines[i].value, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Big enough for every line in full: the sections do not scroll.
    grid->setFixedHeight(grid->verticalHeader()->defaultSectionSize() * int(lines.size()) +
                         2 * grid->frameWidth());
    int labels = 0;
    int values = 0;
    for (const BusStatisticsLine& line : lines) {
        labels = std::max(labels, grid->fontMetrics().horizontalAdvance(line.label));
        values = std::max(values, grid->fontMetrics().horizontalAdvance(line.value));
    }
    // The widest label plus the widest value, both frames and 24 px for the cell padding; this is
    // measured on every refresh.
    grid->setMinimumWidth(labels + values + 2 * grid->frameWidth() + 24); // the cells' margins
}

} // namespace

// The flags make it a separate top-level window with a title, system menu, minimise and close
// buttons, but no maximise button.
TFBusStatistics::TFBusStatistics(BusStatistics& statistics, LatencySource latency, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      statistics_(statistics), latency_(std::move(latency)) {
    setObjectName("TFBusStatistics");
    resize(1040, 640);
    // Closing only hides it; it must not keep the program alive after the main window.
    setAttribute(Qt::WA_QuitOnClose, false);

    // Unlike the line sections, the slave table keeps its column headings. Each column fits its
    // contents and the last one takes the rest.
    Grid_Slaves = MakeGrid("Grid_BusStatsSlaves", this);
    Grid_Slaves->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Grid_Slaves->horizontalHeader()->setStretchLastSection(true);
    Grid_Bus = MakeLines("Grid_BusStatsBus", this);
    Grid_Budget = MakeLines("Grid_BusStatsBudget", this);
    Grid_Converter = MakeLines("Grid_BusStatsConverter", this);
    Btn_Reset = new QPushButton(this);
    Btn_Reset->setObjectName("Btn_BusStatsReset");
    Btn_Copy = new QPushButton(this);
    Btn_Copy->setObjectName("Btn_BusStatsCopy");

    auto* left = new QVBoxLayout;
    left->addWidget(MakeGroup("GroupBox_BusStatsBus", Grid_Bus, this));
    left->addWidget(MakeGroup("GroupBox_BusStatsConverter", Grid_Converter, this));
    left->addStretch(1);
    auto* sections = new QHBoxLayout;
    // The bus and converter column and the budget section share the width 2:3, and the budget
    // section is pinned to the top.
    sections->addLayout(left, 2);
    sections->addWidget(MakeGroup("GroupBox_BusStatsBudget", Grid_Budget, this), 3, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Btn_Reset);
    buttons->addWidget(Btn_Copy);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    // Stretch 1 gives all extra height to the slave table; the sections below keep their fixed
    // heights.
    layout->addWidget(MakeGroup("GroupBox_BusStatsSlaves", Grid_Slaves, this), 1);
    layout->addLayout(sections);
    layout->addLayout(buttons);

    connect(Btn_Reset, &QPushButton::clicked, this, &TFBusStatistics::Btn_ResetClick);
    connect(Btn_Copy, &QPushButton::clicked, this, &TFBusStatistics::Btn_CopyClick);
    // Created but not started here: showEvent starts it and hideEvent stops it.
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setInterval(RefreshIntervalMs);
    connect(refreshTimer_, &QTimer::timeout, this, &TFBusStatistics::Refresh);
    // ApplyLanguage also runs ShowView, so the tables are filled from the default-constructed
    // snapshot before the first show.
    ApplyLanguage(Language::Polish);
}

void TFBusStatistics::ApplyLanguage(Language language) {
    // Stored before ShowView because the view is formatted in this language. The held snapshot is
    // reused, so switching language shows the same counts.
    language_ = language;
    ApplyControlTexts(*this, BusStatisticsTexts(), language);
    ShowView();
}

// The window is recentred only while hidden, so an open window the user has moved stays where it
// is. showNormal also restores it when minimised.
void TFBusStatistics::ShowCentredOn(const QWidget* owner) {
    if (owner && !isVisible()) {
        QRect frame = frameGeometry();
        frame.moveCenter(owner->frameGeometry().center());
        move(frame.topLeft());
    }
    showNormal();
    raise();
    activateWindow();
}

void TFBusStatistics::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Refreshes at once rather than waiting for the first tick, so the window never shows counts
    // up to 500 ms old.
    Refresh();
    refreshTimer_->start();
}

void TFBusStatistics::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // No snapshots are taken while nobody can see them.
    refreshTimer_->stop();
}

void TFBusStatistics::Refresh() {
    // Copies the poll cycle's counts into snapshot_, which ShowView then formats.
    statistics_.TakeSnapshot(snapshot_);
    ShowView();
}

void TFBusStatistics::ShowView() {
    // Without a latency source, an empty ConverterLatency is shown.
    view_ = DescribeBusStatistics(snapshot_, latency_ ? latency_() : ConverterLatency{}, language_);
    // Column count is changed only when the number of headings differs.
    if (Grid_Slaves->columnCount() != view_.slaveHeadings.size())
        Grid_Slaves->setColumnCount(int(view_.slaveHeadings.size()));
    Grid_Slaves->setHorizontalHeaderLabels(view_.slaveHeadings);
    Grid_Slaves->setRowCount(int(view_.slaveRows.size()));
    for (size_t row = 0; row < view_.slaveRows.size(); ++row) {
        const QStringList& cells = view_.slaveRows[row];
        // Numeric columns are right-aligned and the last column is left-aligned. Under SetCell
        // this takes effect only when a cell is first created.
        for (qsizetype column = 0; column < cells.size(); ++column)
            SetCell(Grid_Slaves, int(row), int(column), cells[column],
                    column + 1 == cells.size() ? Qt::AlignLeft | Qt::AlignVCenter
                                               : Qt::AlignRight | Qt::AlignVCenter);
    }
    ShowLines(Grid_Bus, view_.bus);
    ShowLines(Grid_Budget, view_.budget);
    ShowLines(Grid_Converter, view_.converter);
}

// Built from view_, the last view shown, without taking a new snapshot; Btn_CopyClick refreshes
// first for that reason.
QString TFBusStatistics::ReportText() const {
    return BusStatisticsReportText(view_, language_);
}

void TFBusStatistics::Btn_ResetClick() {
    // Refreshes right after the reset so the zeroed counts show at once instead of at the next
    // tick.
    statistics_.Reset();
    Refresh();
}

void TFBusStatistics::Btn_CopyClick() {
    Refresh(); // what the window shows now, not half a second ago
    QApplication::clipboard()->setText(ReportText());
}
