// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/live_values_page.h"

#include "app/ui/pictures.h"
#include "widgets/cached_panel_style.h"
#include "widgets/dimmed.h"
#include "widgets/line_text.h"
#include "widgets/shrink_to_fit.h"
#include "widgets/title_bar.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Returns a copy of `pal` with `colour` for `role` in the active and inactive groups only. Used
// for the blue names and the orange values.
QPalette WithTextColour(QPalette pal, QPalette::ColorRole role, const QColor& colour) {
    pal.setColor(QPalette::Active, role, colour);
    pal.setColor(QPalette::Inactive, role, colour);
    return pal; // the disabled group keeps the greyed look
}

} // namespace

// Places 16 name labels and read-only value fields in a four-column grid by fixed geometry rather
// than layouts, with the visualisation button below the last row. The values start as "00.0" until
// the first tick.
TLiveValuesPage::TLiveValuesPage(QWidget* parent) : QWidget(parent) {
    setObjectName("TabSheet1");
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(4, 4, 4, 4);
    auto* group = new QGroupBox(this);
    group->setStyle(CachedPanelStyle()); // painted under every change of a field
    group->setObjectName("GroupBox4");
    group->setFont(QFont("Verdana", 8));
    pageLayout->addWidget(group);

    auto* groupLayout = new QVBoxLayout(group);
    constexpr int margin = 2;
    constexpr int headerHeight = 24;
    groupLayout->setContentsMargins(margin, margin, margin, margin);
    groupLayout->setSpacing(0);
    groupLayout->addWidget(MakeTitleBar("JvNavPanelHeader1", QString(), group));

    // The grid stands where the group's own coordinates put it: the area
    // below the title bar starts at (margin, margin + headerHeight).
    auto* grid = new QWidget(group);
    grid->setObjectName("LiveValuesGrid");
    groupLayout->addWidget(grid, 1);
    // `columns` and the row formulas below are in the group's coordinates; subtracting dx and dy
    // turns them into the grid's own coordinates.
    const int dx = margin, dy = margin + headerHeight;
    constexpr int columns[4] = {32, 232, 440, 648};

    QFont nameFont("Verdana");
    nameFont.setPixelSize(15);
    nameFont.setBold(true);
    QFont valueFont("Verdana");
    valueFont.setPixelSize(24);
    valueFont.setBold(true);
    for (int n = 1; n <= LiveSlotCount; ++n) {
        // Slot n = 6 works out to row (5)/4 = 1 and column 5%4 = 1, so x = 232 - 2 = 230. Its name
        // then sits at y = 40 + 72 - 26 = 86, and its field at y = 64 + 72 - 26 = 110.
        const int row = (n - 1) / 4, x = columns[(n - 1) % 4] - dx;
        auto* name = new QLabel(grid);
        name->setObjectName(QString("Lab_DispName%1").arg(n));
        name->setFont(nameFont);
        name->setPalette(
            WithTextColour(name->palette(), QPalette::WindowText, QColor(18, 75, 133)));
        name->setGeometry(x, 40 + 72 * row - dy, 190, 22);
        auto* field = new QLineEdit("00.0", grid);
        field->setStyle(CachedPanelStyle()); // its text changes up to every display tick
        field->setObjectName(QString("Edit_Disp%1").arg(n));
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        field->setFont(valueFont);
        field->setPalette(WithTextColour(field->palette(), QPalette::Text, QColor(255, 165, 0)));
        field->setGeometry(x, 64 + 72 * row - dy, 153, 37);
        ShrinkFontToFit(field); // a value and its unit are never cut
        names_[static_cast<size_t>(n - 1)] = name;
        fields_[static_cast<size_t>(n - 1)] = field;
    }

    auto* visualisation = new QToolButton(grid);
    visualisation->setObjectName("Btn_DataVisualisation");
    visualisation->setIcon(Pictures::Visualisation());
    visualisation->setIconSize({32, 32});
    visualisation->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QFont buttonFont("Verdana");
    buttonFont.setPixelSize(15);
    buttonFont.setBold(true);
    visualisation->setFont(buttonFont);
    // Sits one gap below the fourth row of fields: y = 64 + 216 + 37 + 24 - 26 = 315, at x = 32 -
    // 2 = 30.
    visualisation->setGeometry(columns[0] - dx, 64 + 72 * 3 + 37 + 24 - dy, 200, 48);
    connect(visualisation, &QToolButton::clicked, this, &TLiveValuesPage::visualisationRequested);
}

// Only records each slot's wanted state in shown_; ApplyShown puts it on the controls. An Offline
// slot updates its value but keeps its last name and enabled state. An Online slot sets everything
// and enables the controls. An Unused slot is only greyed out. Only a used slot can be dimmed for
// being stale.
void TLiveValuesPage::ShowValues(const std::array<LiveSlotView, LiveSlotCount>& views,
                                 const std::array<QString, LiveSlotCount>& tooltips) {
    for (size_t i = 0; i < views.size(); ++i) {
        const LiveSlotView& v = views[i];
        SlotShown& shown = shown_[i];
        switch (v.State) {
        case LiveSlotView::Kind::Offline:
            shown.Field = QString::fromStdString(v.Field);
            shown.HasField = true;
            break;
        case LiveSlotView::Kind::Online:
            shown.Enabled = 1;
            shown.Name = QString::fromStdString(v.Name);
            shown.HasName = true;
            shown.Field = QString::fromStdString(v.Field);
            shown.HasField = true;
            break;
        case LiveSlotView::Kind::Unused:
            shown.Enabled = 0;
            break;
        }
        shown.Tooltip = tooltips[i];
        shown.Dimmed = v.State != LiveSlotView::Kind::Unused && v.Stale;
    }
    // The controls are touched now only when this page is visible, or when the whole window is not
    // shown. Behind another page of a shown window, the state waits for showEvent.
    if (isVisible() || !window()->isVisible()) ApplyShown();
}

// Brings each slot's controls in line with shown_. Enabled = -1 leaves a slot as built. Name and
// tooltip are set only when they differ, so repeated ticks with the same text do no work.
void TLiveValuesPage::ApplyShown() {
    for (size_t i = 0; i < shown_.size(); ++i) {
        const SlotShown& shown = shown_[i];
        QLabel* name = names_[i];
        QLineEdit* field = fields_[i];
        if (shown.Enabled >= 0) {
            name->setEnabled(shown.Enabled == 1);
            field->setEnabled(shown.Enabled == 1);
        }
        if (shown.HasName && name->text() != shown.Name) name->setText(shown.Name);
        if (shown.HasField) ShowTextFromStart(field, shown.Field);
        if (field->toolTip() != shown.Tooltip) field->setToolTip(shown.Tooltip);
        SetDimmed(field, shown.Dimmed);
    }
}

// Catches up with everything ShowValues recorded while the page was hidden behind another one.
void TLiveValuesPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ApplyShown();
}
