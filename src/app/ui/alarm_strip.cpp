// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/alarm_strip.h"

#include "numbers/number_format.h"
#include "widgets/alarm_looks.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Column order matches the cells array and the header labels in Rebuild. ButtonColumn holds a push
// button widget instead of a text item.
enum AlarmColumn { TimeColumn, RegisterColumn, StateColumn, ValueColumn, LimitColumn, ButtonColumn };

// A non-finite value, such as a missing value or limit, gives an empty cell. Otherwise the number
// is formatted with `decp` decimals, and the trimmed unit, if any, follows after a space.
QString CellNumber(double value, uint8_t decp, const std::string& unit) {
    if (!std::isfinite(value)) return {};
    QString text = QString::fromStdString(FormatNumber(value, decp, 0));
    const QString u = QString::fromStdString(unit).trimmed();
    return u.isEmpty() ? text : text + QLatin1Char(' ') + u;
}

} // namespace

// Each slot takes its view's alarm state. The off-phase flag is set only when that state is
// abnormal, `blinkOn` is false and the list holds slot i as unacknowledged, so normal or
// acknowledged fields never blink.
std::array<AlarmLook, LiveSlotCount> LiveAlarmLooks(
    const std::array<LiveSlotView, LiveSlotCount>& views, const AlarmList& list, bool blinkOn) {
    std::array<AlarmLook, LiveSlotCount> looks;
    for (int i = 0; i < LiveSlotCount; ++i) {
        const AlarmState state = views[static_cast<size_t>(i)].Alarm;
        looks[static_cast<size_t>(i)] = {state,
                                         IsAbnormal(state) && !blinkOn && list.Unacknowledged(i)};
    }
    return looks;
}

// Builds a heading row with the label and the acknowledge-all button above a six-column, read-only
// table with no selection. It starts hidden; ShowList shows it once the list has entries.
TAlarmStrip::TAlarmStrip(AlarmBook& book, const MessageTable& messages, QWidget* parent)
    : QFrame(parent), book_(book), messages_(messages) {
    setObjectName("AlarmStrip");
    setFrameShape(QFrame::StyledPanel);
    setFixedHeight(StripHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);
    auto* top = new QHBoxLayout;
    Label_Alarms = new QLabel(this);
    Label_Alarms->setObjectName("Label_Alarms");
    QFont bold = Label_Alarms->font();
    bold.setBold(true);
    Label_Alarms->setFont(bold);
    Btn_AlarmAckAll = new QPushButton(this);
    Btn_AlarmAckAll->setObjectName("Btn_AlarmAckAll");
    top->addWidget(Label_Alarms);
    top->addStretch(1);
    top->addWidget(Btn_AlarmAckAll);
    layout->addLayout(top);

    AlarmLines = new QTableWidget(0, 6, this);
    AlarmLines->setObjectName("AlarmList");
    AlarmLines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AlarmLines->setSelectionMode(QAbstractItemView::NoSelection);
    AlarmLines->setFocusPolicy(Qt::NoFocus);
    AlarmLines->verticalHeader()->hide();
    AlarmLines->verticalHeader()->setDefaultSectionSize(22);
    // Every column stretches except the time and button columns, which take their contents' width.
    AlarmLines->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    AlarmLines->horizontalHeader()->setSectionResizeMode(TimeColumn, QHeaderView::ResizeToContents);
    AlarmLines->horizontalHeader()->setSectionResizeMode(ButtonColumn,
                                                        QHeaderView::ResizeToContents);
    layout->addWidget(AlarmLines, 1);

    // Calls ShowList directly: this button is not rebuilt, so refreshing during its own click is
    // harmless, unlike the per-line buttons.
    connect(Btn_AlarmAckAll, &QPushButton::clicked, this, [this] {
        book_.AcknowledgeAll();
        ShowList();
        emit acknowledged();
    });
    hide();
}

// Rebuilds only when the list's version differs from the one last built. Visibility is checked
// relative to the parent, so the result does not depend on whether the window itself is shown, and
// shownChanged fires only on a real change.
void TAlarmStrip::ShowList() {
    if (book_.List().Version() != shownVersion_) Rebuild();
    const bool shown = !book_.List().Empty();
    if (shown != isVisibleTo(parentWidget())) {
        setVisible(shown);
        emit shownChanged(shown);
    }
}

void TAlarmStrip::ApplyLanguage() {
    // Drops the remembered version so that ShowList rebuilds the headers and lines in the current
    // language.
    shownVersion_ = UINT64_MAX;
    ShowList();
}

// The version is stored first, then the headers are rewritten and every row gets new items and a
// new button. The acknowledge-all button is enabled only while some entry is unacknowledged.
void TAlarmStrip::Rebuild() {
    shownVersion_ = book_.List().Version();
    const auto text = [this](int key) { return messages_.Text(key); };
    AlarmLines->setHorizontalHeaderLabels(
        {text(MainMessages::AlarmColumnTime), text(MainMessages::AlarmColumnRegister),
         text(MainMessages::AlarmColumnState), text(MainMessages::AlarmColumnValue),
         text(MainMessages::AlarmColumnLimit), QString()});
    const auto& entries = book_.List().Entries();
    AlarmLines->setRowCount(static_cast<int>(entries.size()));
    bool anyToAcknowledge = false;
    for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
        const AlarmEntry& e = entries[static_cast<size_t>(row)];
        // The entry's time_point is converted to milliseconds since the epoch. The cell shows
        // HH:mm:ss, and the tooltip shows the full date with milliseconds.
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(
            std::chrono::duration_cast<std::chrono::milliseconds>(e.Time.time_since_epoch())
                .count());
        QString state = text(IsAlarm(e.State) ? MainMessages::AlarmAlarm
                                              : MainMessages::AlarmWarning) +
                        QLatin1Char(' ') + QString::fromUtf8(AlarmSymbol(e.State)) +
                        QLatin1Char(' ') + QLatin1String(AlarmStateCode(e.State));
        // An entry no longer active keeps its line, marked as gone, until it is cleared from the
        // list.
        if (!e.Active) state += QStringLiteral(" (%1)").arg(text(MainMessages::AlarmGone));
        const QString cells[] = {time.toString(QStringLiteral("HH:mm:ss")),
                                 QString::fromStdString(e.Name).trimmed(), state,
                                 CellNumber(e.Value, e.Decp, e.Unit), CellNumber(e.Limit, e.Decp, e.Unit)};
        for (int column = TimeColumn; column <= LimitColumn; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (column == TimeColumn)
                item->setToolTip(time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
            // Only the state cell of an active entry gets the alarm colours. Every cell of an
            // inactive entry is greyed.
            if (column == StateColumn && e.Active) {
                item->setBackground(AlarmStateColour(e.State));
                item->setForeground(AlarmTextColour(e.State));
            }
            if (!e.Active) item->setForeground(QColor(110, 110, 110));
            AlarmLines->setItem(row, column, item);
        }
        auto* button = new QPushButton(text(MainMessages::AlarmAcknowledge));
        // Object names number the per-line buttons from 1: row 0 is Btn_AlarmAck1.
        button->setObjectName(QStringLiteral("Btn_AlarmAck%1").arg(row + 1));
        button->setEnabled(!e.Acknowledged);
        anyToAcknowledge = anyToAcknowledge || !e.Acknowledged;
        // The entry by its register: the lines may have moved since they were built.
        connect(button, &QPushButton::clicked, this, [this, slot = e.Slot, name = e.Name] {
            // Slot and name are captured by value, and the entry's index is looked up at click
            // time.
            book_.Acknowledge(book_.List().IndexOf(slot, name));
            // Not now: the rebuild deletes the button whose signal this is.
            QMetaObject::invokeMethod(this, &TAlarmStrip::ShowList, Qt::QueuedConnection);
            emit acknowledged();
        });
        AlarmLines->setCellWidget(row, ButtonColumn, button);
    }
    Btn_AlarmAckAll->setEnabled(anyToAcknowledge);
}
