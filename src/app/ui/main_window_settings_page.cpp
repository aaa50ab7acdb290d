// TFMain: the settings page: connection, program and recording-to-file groups.
#include "app/ui/main_window.h"

#include "app/ui/pictures.h"
#include "recording/ui/chart_page.h"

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

// Creates a named drop-down list with the given items. The first item is selected, or nothing
// (index -1) when the list is empty, so an empty list shows a blank box instead of a leftover
// choice.
QComboBox* MakeList(const char* name, const QStringList& items, QWidget* parent) {
    auto* box = new QComboBox(parent); // a drop-down list: no free text
    box->setObjectName(name);
    box->addItems(items);
    box->setCurrentIndex(items.isEmpty() ? -1 : 0);
    return box;
}

// Creates a named check box. A new QCheckBox starts unchecked, so every option built with this
// starts off.
QCheckBox* MakeCheck(const char* name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QLabel* MakeLabel(const char* name, const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

// The three groups are built first because the Build calls assign the GroupBox pointers that
// addWidget then uses. Connection goes top-left, program below it, and recording on the right
// across both rows.
void TFMain::BuildSettingsPage() {
    auto* page = new QGridLayout(TabSheet3);
    page->setContentsMargins(6, 6, 6, 6);
    BuildConnectionGroup();
    BuildProgramGroup();
    BuildRecordingGroup();
    page->addWidget(GroupBox9, 0, 0);
    page->addWidget(GroupBox1, 1, 0);
    page->addWidget(GroupBox3, 0, 1, 2, 1);
    // Row 1 takes the spare height, so the connection group keeps its natural height and only the
    // program group grows. The two columns share the width equally.
    page->setRowStretch(1, 1);
    page->setColumnStretch(0, 1);
    page->setColumnStretch(1, 1);
}

void TFMain::BuildConnectionGroup() {
    GroupBox9 = new QGroupBox("Połączenie USB-RS485", TabSheet3);
    GroupBox9->setObjectName("GroupBox9");
    auto* form = new QFormLayout(GroupBox9);
    // Starts empty; the device names are filled in later, not here.
    ComboB_FTConnectionType = MakeList("ComboB_FTConnectionType", {}, GroupBox9);
    // Also takes a typed device path, as serial terminals do, for a converter
    // the listing does not show. No completion: it would turn a typed
    // /dev/pts/3 into a listed /dev/pts/31.
    ComboB_FTConnectionType->setEditable(true);
    // A typed path stays as edit text and is not added to the list on Enter, so the list holds
    // only the devices that were found.
    ComboB_FTConnectionType->setInsertPolicy(QComboBox::NoInsert);
    ComboB_FTConnectionType->setCompleter(nullptr);
    // With an editable box this leaves the edit text blank until a device is chosen or a path is
    // typed.
    ComboB_FTConnectionType->setCurrentIndex(-1);
    ComboB_FTConnectionType->installEventFilter(this); // refilled when it gets the focus
    ComboB_FTConnectionType->setMinimumWidth(170);
    // The drop-down as wide as its longest item: by-id names differ at their
    // end (the serial number), where a cut would fall.
    QAbstractItemView* popup = ComboB_FTConnectionType->view();
    // The popup's minimum width is the widest item in column 0, plus the frame on both sides, plus
    // a vertical scroll bar, so a scroll bar never covers an item's end. Example: a 300 px item, a
    // 1 px frame and a 16 px bar give 318.
    const auto fitPopup = [popup] {
        popup->setMinimumWidth(popup->sizeHintForColumn(0) + 2 * popup->frameWidth() +
                               popup->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    };
    // Recomputed whenever rows come or go, since the list is refilled over time. With the popup as
    // the context object, the connection ends with the view.
    connect(ComboB_FTConnectionType->model(), &QAbstractItemModel::rowsInserted, popup, fitPopup);
    connect(ComboB_FTConnectionType->model(), &QAbstractItemModel::rowsRemoved, popup, fitPopup);
    // A long path shows its end in the box; the whole of it in the tooltip.
    connect(ComboB_FTConnectionType, &QComboBox::currentTextChanged, ComboB_FTConnectionType,
            &QComboBox::setToolTip);
    // The rates are stored as text; index 0, 9600, is the default.
    ComboBox_Baudrate =
        MakeList("ComboBox_Baudrate", {"9600", "19200", "38400", "57600", "115200"}, GroupBox9);
    // The first entry is selected at start.
    ComboBox_MaxReadFreq = MakeList(
        "ComboBox_MaxReadFreq", {"Max.", "25 / sek", "10 / sek", "1 / sek", "1 / min"}, GroupBox9);
    CheckB_AutoConnect =
        MakeCheck("CheckB_AutoConnect", "Połącz automatycznie po starcie programu", GroupBox9);
    CheckB_AutoConnect->setToolTip(
        "Automatycznie łączy z konwerterem RS485-USB po urhcomieniu programu");
    // Its clicks are only forwarded as a signal below; the preview itself is not opened here.
    Btn_TransmissionPreview = new QPushButton("Podgląd transmisji", GroupBox9);
    Btn_TransmissionPreview->setObjectName("Btn_TransmissionPreview");
    EditConnection = new QLineEdit(GroupBox9);
    EditConnection->setObjectName("EditConnection");
    // Read-only and out of the focus chain, so Tab skips this field and the user cannot change it.
    EditConnection->setReadOnly(true);
    EditConnection->setFocusPolicy(Qt::NoFocus);

    form->addRow(MakeLabel("Label_ConverterName", "Nazwa konwertera USB-RS485:", GroupBox9),
                 ComboB_FTConnectionType);
    form->addRow(MakeLabel("Label_Baudrate", "Prędkosc transmisji (baudrate)", GroupBox9),
                 ComboBox_Baudrate);
    form->addRow(MakeLabel("Label_MaxReadFreq", "Częstotliwosc odpytywania:", GroupBox9),
                 ComboBox_MaxReadFreq);
    // A row with a single widget spans both form columns.
    form->addRow(CheckB_AutoConnect);
    // The button takes the label column, with the field beside it.
    form->addRow(Btn_TransmissionPreview, EditConnection);
    connect(Btn_TransmissionPreview, &QPushButton::clicked, this,
            &TFMain::transmissionPreviewRequested);
}

void TFMain::BuildProgramGroup() {
    GroupBox1 = new QGroupBox("Program", TabSheet3);
    GroupBox1->setObjectName("GroupBox1");
    auto* form = new QFormLayout(GroupBox1);
    // Built directly rather than through MakeList because the items carry flag icons. Item order
    // sets the index that siLangCombo1Change receives: 0 for the first item, 1 for the second.
    siLangCombo1 = new QComboBox(GroupBox1);
    siLangCombo1->setObjectName("siLangCombo1");
    siLangCombo1->addItem(Pictures::PolishFlag(), "Polski");
    siLangCombo1->addItem(Pictures::EnglishFlag(), "English");
    siLangCombo1->setFont(QFont("Tahoma", 8));
    // The index handler is connected only at the end of this method, so filling and selecting here
    // never calls siLangCombo1Change.
    siLangCombo1->setCurrentIndex(0);
    CheckBox_DispHEX =
        MakeCheck("CheckBox_DispHEX", "Wyświetlaj adresy rejestrów w formacie Hex", GroupBox1);
    Cb_AutoShowVisualisation = MakeCheck(
        "Cb_AutoShowVisualisation", "Po uruchomieniu programu pokaż okno wizualizacji", GroupBox1);
    Edit_ChartTitle = new QLineEdit(GroupBox1);
    Edit_ChartTitle->setObjectName("Edit_ChartTitle");

    // The stretch keeps the combo at its own size instead of filling the form's field column.
    auto* language = new QHBoxLayout;
    language->addWidget(siLangCombo1);
    language->addStretch(1);
    form->addRow(MakeLabel("Label_Language", "Język", GroupBox1), language);
    form->addRow(CheckBox_DispHEX);
    form->addRow(Cb_AutoShowVisualisation);
    form->addRow(MakeLabel("Label_ChartTitle", "Tytuł wykresu", GroupBox1), Edit_ChartTitle);
    connect(siLangCombo1, &QComboBox::currentIndexChanged, this, &TFMain::siLangCombo1Change);
    // Every keystroke goes straight to the chart page. ChartPage must already exist when this
    // runs, because Qt does not connect to a null receiver.
    connect(Edit_ChartTitle, &QLineEdit::textChanged, ChartPage,
            &TChartPage::Edit_ChartTitleChange);
}

void TFMain::BuildRecordingGroup() {
    GroupBox3 = new QGroupBox("Rejestracja do pliku", TabSheet3);
    GroupBox3->setObjectName("GroupBox3");
    auto* column = new QVBoxLayout(GroupBox3);
    Checkbox_Acquistion =
        MakeCheck("Checkbox_Acquistion", "Uruchom po starcie programu", GroupBox3);
    column->addWidget(Checkbox_Acquistion);

    auto* file = new QHBoxLayout;
    Button_AcqustionSaveFilePath = new QPushButton("Zapisuj do", GroupBox3);
    Button_AcqustionSaveFilePath->setObjectName("Button_AcqustionSaveFilePath");
    // The initial value is "data.csv". The field is read-only, so the path is only ever set by
    // code.
    Edit_AcquisitionSaveFilePath = new QLineEdit("data.csv", GroupBox3);
    Edit_AcquisitionSaveFilePath->setObjectName("Edit_AcquisitionSaveFilePath");
    Edit_AcquisitionSaveFilePath->setReadOnly(true);
    file->addWidget(Button_AcqustionSaveFilePath);
    // The stretch factor gives the path field all the width the button leaves.
    file->addWidget(Edit_AcquisitionSaveFilePath, 1);
    column->addLayout(file);

    auto* rate = new QHBoxLayout;
    // The first entry is the default rate.
    ComboB_AcquistionFreq = MakeList(
        "ComboB_AcquistionFreq", {"Max ", "5 / sek", "1 / sek", "1 / min", "1 / godz"}, GroupBox3);
    rate->addWidget(MakeLabel("Label_AcquistionFreq", "Częstotliwosc zapisu:", GroupBox3));
    rate->addWidget(ComboB_AcquistionFreq);
    rate->addStretch(1);
    column->addLayout(rate);

    // A nested group holding the column choices for the file.
    GroupBox11 = new QGroupBox("Rejestruj do pliku", GroupBox3);
    GroupBox11->setObjectName("GroupBox11");
    auto* grid = new QGridLayout(GroupBox11);
    CB_SaveLP = MakeCheck("CB_SaveLP", "Lp", GroupBox11);
    CB_SaveDate = MakeCheck("CB_SaveDate", "Data", GroupBox11);
    CB_SaveTime = MakeCheck("CB_SaveTime", "Godzina", GroupBox11);
    CB_SaveRegName = MakeCheck("CB_SaveRegName", "Nazwa rejestru", GroupBox11);
    grid->addWidget(CB_SaveLP, 0, 0);
    grid->addWidget(CB_SaveDate, 0, 1);
    grid->addWidget(CB_SaveTime, 0, 2);
    // The register-name box spans three of the grid's six columns.
    grid->addWidget(CB_SaveRegName, 0, 3, 1, 3);
    constexpr int perRow = 6;
    // Adds 36 boxes, W1 to W36, six per row from grid row 1. Example: n = 14 lands at row 1 + 13/6
    // = 3 and column 13 % 6 = 1.
    for (int n = 1; n <= 36; ++n) {
        // MakeCheck takes a const char*, so the box is made with an empty name and gets its
        // numbered name on the next line.
        QCheckBox* box = MakeCheck("", QString("W%1").arg(n), GroupBox11);
        box->setObjectName(QString("CB_SaveR%1").arg(n));
        // Slot n-1, so CB_SaveR must hold at least 36 entries.
        CB_SaveR[static_cast<size_t>(n - 1)] = box;
        grid->addWidget(box, 1 + (n - 1) / perRow, (n - 1) % perRow);
    }
    column->addWidget(GroupBox11);
    column->addStretch(1);
}
