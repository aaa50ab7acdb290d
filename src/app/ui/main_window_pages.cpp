// TFMain: top bar, page control, live values, recording and chart pages, status group.
#include "app/ui/main_window.h"

#include "app/ui/lamp.h"
#include "app/ui/pictures.h"
#include "app/ui/shrink_to_fit.h"
#include "app/ui/title_bar.h"
#include "recording/ui/chart_page.h"
#include "recording/ui/recording_page.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Takes the palette by value and returns the changed copy, so a caller passes the widget's current
// palette and keeps every other role and group as it was.
QPalette WithTextColour(QPalette pal, QPalette::ColorRole role, const QColor& colour) {
    pal.setColor(QPalette::Active, role, colour);
    pal.setColor(QPalette::Inactive, role, colour);
    return pal; // the disabled group keeps the greyed look
}

// The field is read-only and out of the focus chain, so the user can neither type into it nor tab
// to it. Its fixed width keeps the status row from shifting as texts of different lengths are
// written.
QLineEdit* MakeStatusField(const QString& name, QWidget* parent, int width) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setFixedWidth(width);
    return field;
}

} // namespace

// Appends a row to the window's layout, which must already exist and be a QVBoxLayout, because the
// static_cast below does not check it.
void TFMain::BuildTopBar() {
    auto* bar = new QHBoxLayout;
    bar->setSpacing(6);
    BtnConnect = new QPushButton("Połącz", this);
    BtnConnect->setObjectName("BtnConnect");
    Btn_Disconnect = new QPushButton("Rozłącz", this);
    Btn_Disconnect->setObjectName("Btn_Disconnect");
    Btn_Disconnect->setEnabled(false); // nothing to disconnect before a connection
    BtnMinimize = new QPushButton("Ukryj", this);
    BtnMinimize->setObjectName("BtnMinimize");
    BtnMinimize->setToolTip("Minimalizuje program do paska zadań");
    BitBtn1 = new QToolButton(this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setIcon(Pictures::Help());
    BitBtn1->setIconSize({22, 22});
    BitBtn1->setAutoRaise(true);
    // The three buttons share one minimum size and sit at the left. The stretch added after them
    // pushes the help button to the right edge.
    for (QPushButton* b : {BtnConnect, Btn_Disconnect, BtnMinimize}) {
        b->setMinimumSize(90, 26);
        bar->addWidget(b);
    }
    bar->addStretch();
    bar->addWidget(BitBtn1);
    static_cast<QVBoxLayout*>(layout())->addLayout(bar);

    // Connect and Disconnect only re-emit the window's signals, so whoever listens to
    // connectRequested and disconnectRequested does the work.
    connect(BtnConnect, &QPushButton::clicked, this, &TFMain::connectRequested);
    connect(Btn_Disconnect, &QPushButton::clicked, this, &TFMain::disconnectRequested);
    connect(BtnMinimize, &QPushButton::clicked, this, &TFMain::BtnMinimizeClick);
    connect(BitBtn1, &QToolButton::clicked, this, &TFMain::BitBtn1Click);
}

// Creates all five empty tabs first so that each Build*Page can lay out into its page. The
// currentChanged connection is made only after every page exists, so PageControl1Change does not
// run during construction while ChartPage is still null.
void TFMain::BuildPages() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->setIconSize({32, 32});
    static_cast<QVBoxLayout*>(layout())->addWidget(PageControl1, 1);

    // The page pointer is taken by reference so the new widget lands in the member. It is created
    // without a parent because addTab reparents it to the tab widget, which then owns it.
    const auto addPage = [this](QWidget*& page, const char* name, const QIcon& icon) {
        page = new QWidget;
        page->setObjectName(name);
        PageControl1->addTab(page, icon, QString());
    };
    addPage(TabSheet1, "TabSheet1", Pictures::LiveValuesPage());
    addPage(TabSheet_DataAcquisition, "TabSheet_DataAcquisition", Pictures::RecordingPage());
    addPage(TabSheet_Chart, "TabSheet_Chart", Pictures::ChartPage());
    addPage(TabSheet2, "TabSheet2", Pictures::RegistersPage());
    addPage(TabSheet3, "TabSheet3", Pictures::SettingsPage());
    PageControl1->setCurrentWidget(TabSheet1);

    BuildLivePage();
    BuildRecordingPage();
    BuildChartPage();
    BuildRegistersPage();
    BuildSettingsPage();
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFMain::PageControl1Change);
}

// The index is ignored and the current widget is compared instead, so the check still holds if the
// tabs are reordered. Only the chart page is told when it becomes active.
void TFMain::PageControl1Change(int) {
    if (PageControl1->currentWidget() == TabSheet_Chart) ChartPage->ChartPageActivated();
}

void TFMain::BuildLivePage() {
    auto* pageLayout = new QVBoxLayout(TabSheet1);
    pageLayout->setContentsMargins(4, 4, 4, 4);
    GroupBox4 = new QGroupBox(TabSheet1);
    GroupBox4->setObjectName("GroupBox4");
    GroupBox4->setFont(QFont("Verdana", 8));
    pageLayout->addWidget(GroupBox4);

    auto* groupLayout = new QVBoxLayout(GroupBox4);
    constexpr int margin = 2;
    constexpr int headerHeight = 24;
    groupLayout->setContentsMargins(margin, margin, margin, margin);
    groupLayout->setSpacing(0);
    JvNavPanelHeader1 = MakeTitleBar("JvNavPanelHeader1", "Odczyt danych", GroupBox4);
    groupLayout->addWidget(JvNavPanelHeader1);

    // The grid stands where the group's own coordinates put it: the area
    // below the title bar starts at (margin, margin + headerHeight).
    auto* grid = new QWidget(GroupBox4);
    grid->setObjectName("LiveValuesGrid");
    groupLayout->addWidget(grid, 1);
    // The positions below are given in the group box's coordinates. Subtracting dx and dy moves
    // them into the grid's own coordinates, for example (32, 40) in the group becomes (30, 14) in
    // the grid.
    const int dx = margin, dy = margin + headerHeight;
    // These are the left edges of the four columns in group coordinates, 200 and then 208 pixels
    // apart.
    constexpr int columns[4] = {32, 232, 440, 648};

    QFont nameFont("Verdana");
    nameFont.setPixelSize(15);
    nameFont.setBold(true);
    QFont valueFont("Verdana");
    valueFont.setPixelSize(24);
    valueFont.setBold(true);
    for (int n = 1; n <= 16; ++n) {
        // Slot n goes to row (n-1)/4 and column (n-1)%4, with each row 72 pixels tall. For n = 6
        // that is row 1, column 1, so x = 230, the name's top is 40+72-26 = 86 and the value's top
        // is 110.
        const int row = (n - 1) / 4, x = columns[(n - 1) % 4] - dx;
        auto* name = new QLabel(grid);
        name->setObjectName(QString("Lab_DispName%1").arg(n));
        name->setFont(nameFont);
        name->setPalette(
            WithTextColour(name->palette(), QPalette::WindowText, QColor(18, 75, 133)));
        name->setGeometry(x, 40 + 72 * row - dy, 190, 22);
        auto* field = new QLineEdit("00.0", grid);
        field->setObjectName(QString("Edit_Disp%1").arg(n));
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        field->setFont(valueFont);
        field->setPalette(WithTextColour(field->palette(), QPalette::Text, QColor(255, 165, 0)));
        field->setGeometry(x, 64 + 72 * row - dy, 153, 37);
        ShrinkFontToFit(field); // a value and its unit are never cut
        // The arrays are zero-based while the object names count from 1, so Lab_DispName1 is
        // element 0.
        Lab_DispName[static_cast<size_t>(n - 1)] = name;
        Edit_Disp[static_cast<size_t>(n - 1)] = field;
    }

    Btn_DataVisualisation = new QToolButton(grid);
    Btn_DataVisualisation->setObjectName("Btn_DataVisualisation");
    Btn_DataVisualisation->setText("Wizualizacja");
    Btn_DataVisualisation->setIcon(Pictures::Visualisation());
    Btn_DataVisualisation->setIconSize({32, 32});
    Btn_DataVisualisation->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QFont buttonFont("Verdana");
    buttonFont.setPixelSize(15);
    buttonFont.setBold(true);
    Btn_DataVisualisation->setFont(buttonFont);
    // The button sits below the last row: 64+72*3 = 280 is the top of row 3's field, +37 is its
    // bottom at 317, +24 gives a gap, so the top is 341 in the group and 315 in the grid.
    Btn_DataVisualisation->setGeometry(columns[0] - dx, 64 + 72 * 3 + 37 + 24 - dy, 200, 48);
    connect(Btn_DataVisualisation, &QToolButton::clicked, this, &TFMain::visualisationRequested);
}

void TFMain::BuildRecordingPage() {
    Recording = new TRecordingPage(*this);
}

// The label and the time-window combo are added to the chart page's own ButtonRow, so TChartPage
// must create that row in its constructor.
void TFMain::BuildChartPage() {
    auto* page = new QVBoxLayout(TabSheet_Chart);
    page->setContentsMargins(4, 4, 4, 4);
    JvNavPanelHeader3 = MakeTitleBar("JvNavPanelHeader3", QString(), TabSheet_Chart);
    page->addWidget(JvNavPanelHeader3);
    ChartPage = new TChartPage(Table, Messages, TabSheet_Chart);
    page->addWidget(ChartPage, 1);

    Label7 = new QLabel(TabSheet_Chart);
    Label7->setObjectName("Label7");
    Cb_ChartTimeWindow = new QComboBox(TabSheet_Chart);
    Cb_ChartTimeWindow->setObjectName("Cb_ChartTimeWindow");
    Cb_ChartTimeWindow->addItems(
        {"1 sek", "10 sek", "1 min", "10 min", "30 min", "1 godź", "niesk"});
    // Index 0 is set before the connect below, so the chart page receives no change signal for the
    // initial choice.
    Cb_ChartTimeWindow->setCurrentIndex(0);
    Cb_ChartTimeWindow->setMinimumWidth(90);
    ChartPage->ButtonRow->addWidget(Label7);
    ChartPage->ButtonRow->addWidget(Cb_ChartTimeWindow);
    // A change of time window goes straight to the chart page without passing through the window.
    connect(Cb_ChartTimeWindow, &QComboBox::currentIndexChanged, ChartPage,
            &TChartPage::Cb_ChartTimeWindowChange);
}

// Lays out one row: connection lamp and text, then the communication frequency, a stretch, and the
// recording label, lamp and text at the right. It appends to the window's QVBoxLayout, like the
// top bar.
void TFMain::BuildStatusGroup() {
    GroupBox6 = new QGroupBox(this);
    GroupBox6->setObjectName("GroupBox6");
    auto* row = new QHBoxLayout(GroupBox6);
    row->setContentsMargins(8, 4, 8, 4);

    JvLED_ComStatus = new TLamp(GroupBox6);
    JvLED_ComStatus->setObjectName("JvLED_ComStatus");
    StatusBar_ConnectionStatus = MakeStatusField("StatusBar_ConnectionStatus", GroupBox6, 150);
    StatusBar_CommFreq = MakeStatusField("StatusBar_CommFreq", GroupBox6, 130);
    Label14 = new QLabel(GroupBox6);
    Label14->setObjectName("Label14");
    // Only the recording lamp gets an explicit red, while the connection lamp uses TLamp's
    // default.
    LED_DataAcqStatus = new TLamp(GroupBox6, QColor(230, 30, 30));
    LED_DataAcqStatus->setObjectName("LED_DataAcqStatus");
    StatusBar_DataAcqStatus = MakeStatusField("StatusBar_DataAcqStatus", GroupBox6, 150);

    row->addWidget(JvLED_ComStatus);
    row->addWidget(StatusBar_ConnectionStatus);
    row->addSpacing(12);
    row->addWidget(StatusBar_CommFreq);
    row->addStretch(1);
    row->addWidget(Label14);
    row->addWidget(LED_DataAcqStatus);
    row->addWidget(StatusBar_DataAcqStatus);
    static_cast<QVBoxLayout*>(layout())->addWidget(GroupBox6);
}
