// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/ui/register_dialog.h"

#include "registers/register_editor_texts.h"
#include "registers/register_fields.h"
#include "registers/ui/byte_order_dialog.h"
#include "registers/ui/editor_controls.h"
#include "registers/ui/field_feedback.h"
#include "widgets/control_texts.h"
#include "widgets/message_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The slave list holds 248 items, "0" to "247". FormShow passes FirstSlave 0, so an item's index
// equals its slave number.
constexpr int LastSlaveItem = 247; // "0" .. "247"; item i is slave i
// The display index list holds the 16 items "0" to "15"; its row is hidden.
constexpr int LastDispIndexItem = 15;
// Edit_RegDispUnitChange cuts any unit longer than this.
constexpr int MaxUnitLength = 8;

} // namespace

// The dialog has no parent; mainWindow_ serves only for centring. FormCreate runs at the end of
// construction and overwrites the caller's register with defaults, so values meant for the dialog
// must be set after construction and before it is shown.
TFormAddReg::TFormAddReg(RegisterDefinition& editedRegister, QWidget* mainWindow)
    : QDialog(nullptr), EditedRegister(editedRegister), mainWindow_(mainWindow) {
    setObjectName("FormAddReg");
    // A tool window of its own: not a child of the main window, whose controls
    // share these controls' names.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    BuildControls();
    ApplyLanguage(Language::Polish);
    FormCreate();
}

void TFormAddReg::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* groups = new QGridLayout;
    layout->addLayout(groups);

    const auto makeGroup = [this](const char* name) {
        auto* g = new QGroupBox(this);
        g->setObjectName(name);
        return g;
    };
    const auto makeForm = [](QGroupBox* g) {
        auto* form = new QFormLayout(g);
        form->setVerticalSpacing(3);
        return form;
    };

    GroupBox_Register = makeGroup("GroupBox_Register");
    QFormLayout* form = makeForm(GroupBox_Register);
    QWidget* g = GroupBox_Register;
    // The slave list is built empty here and filled by FormCreate.
    ComboBox_SlaveAddr = MakeDropDownList("ComboBox_SlaveAddr", {}, g);
    OpenItemsHigh(ComboBox_SlaveAddr);
    Edit_RegAddr = MakeEditField("Edit_RegAddr", QString(), g);
    ComboBox_RegType = MakeDropDownList("ComboBox_RegType", RegTypeItemTexts(), g);
    ComboBox_ValType = MakeDropDownList("ComboBox_ValType", ValTypeItemTexts(), g);
    form->addRow(MakeFieldLabel("Label_SlaveAddr", g), ComboBox_SlaveAddr);
    form->addRow(MakeFieldLabel("Label_RegAddr", g), Edit_RegAddr);
    form->addRow(MakeFieldLabel("Label_RegType", g), ComboBox_RegType);
    form->addRow(MakeFieldLabel("Label_ValType", g), ComboBox_ValType);

    GroupBox_Display = makeGroup("GroupBox_Display");
    form = makeForm(GroupBox_Display);
    g = GroupBox_Display;
    Edit_RegDispName = MakeEditField("Edit_RegDispName", QString(), g);
    Edit_RegDispUnit = MakeEditField("Edit_RegDispUnit", QString(), g);
    ComboBox_RegDispDecp = MakeDropDownList("ComboBox_RegDispDecp", DecpItemTexts(), g);
    ComboBox_DispIndex = MakeDropDownList("ComboBox_DispIndex", {}, g);
    Label_DispIndex = MakeFieldLabel("Label_DispIndex", g);
    form->addRow(MakeFieldLabel("Label_RegDispName", g), Edit_RegDispName);
    form->addRow(MakeFieldLabel("Label_RegDispUnit", g), Edit_RegDispUnit);
    form->addRow(MakeFieldLabel("Label_RegDispDecp", g), ComboBox_RegDispDecp);
    form->addRow(Label_DispIndex, ComboBox_DispIndex);
    // Hiding the row hides both its label and the list.
    form->setRowVisible(ComboBox_DispIndex, false); // the values page has fixed places

    GroupBox_Advanced = makeGroup("GroupBox_Advanced");
    form = makeForm(GroupBox_Advanced);
    g = GroupBox_Advanced;
    Edit_RegTimeout = MakeEditField("Edit_RegTimeout", QString(), g);
    ComboBox_ByteOrder = MakeDropDownList("ComboBox_ByteOrder", ByteOrderItemTexts(), g);
    ComboBox_RegOrder = MakeDropDownList("ComboBox_RegOrder", RegsOrderItemTexts(), g);
    form->addRow(MakeFieldLabel("Label_RegTimeout", g), Edit_RegTimeout);
    form->addRow(MakeFieldLabel("Label_ByteOrder", g), ComboBox_ByteOrder);
    form->addRow(MakeFieldLabel("Label_RegOrder", g), ComboBox_RegOrder);
    Btn_ByteOrder = new QPushButton(g);
    Btn_ByteOrder->setObjectName("Btn_ByteOrder");
    form->addRow(Btn_ByteOrder);
    // The writing controls are built into the same form and group as the advanced fields.
    Writing.Build(form, g);

    GroupBox_Scaling = makeGroup("GroupBox_Scaling");
    auto* scaling = new QVBoxLayout(GroupBox_Scaling);
    g = GroupBox_Scaling;
    CheckBox_Scaling = new QCheckBox(g);
    CheckBox_Scaling->setObjectName("CheckBox_Scaling");
    Edit_RegMathOffs1 = MakeEditField("Edit_RegMathOffs1", QString(), g);
    Edit_RegMathCoef = MakeEditField("Edit_RegMathCoef", QString(), g);
    Edit_RegMathOffs2 = MakeEditField("Edit_RegMathOffs2", QString(), g);
    scaling->addWidget(CheckBox_Scaling);
    scaling->addLayout(
        MakeScalingFormulaRow(Edit_RegMathOffs1, Edit_RegMathCoef, Edit_RegMathOffs2, g));

    groups->addWidget(GroupBox_Register, 0, 0);
    groups->addWidget(GroupBox_Display, 0, 1);
    groups->addWidget(GroupBox_Advanced, 1, 0);
    groups->addWidget(GroupBox_Scaling, 1, 1);
    Alarms.Build(this);
    // The alarm group is built on the dialog and placed in row 2, spanning both columns.
    groups->addWidget(Alarms.Group, 2, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button1 = new QPushButton(this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    Button2 = new QPushButton(this);
    Button2->setObjectName("Button2");
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TFormAddReg::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormAddReg::Button2Click);
    connect(Btn_ByteOrder, &QPushButton::clicked, this, &TFormAddReg::Btn_ByteOrderClick);
    connect(Edit_RegDispUnit, &QLineEdit::textChanged, this, &TFormAddReg::Edit_RegDispUnitChange);
    connect(CheckBox_Scaling, &QCheckBox::toggled, this, &TFormAddReg::CheckBox_ScalingClick);

    // Every child widget that exists at this point gets this dialog's event filter, so Escape
    // pressed in any of them closes the dialog. Widgets created later are not covered.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void TFormAddReg::ApplyLanguage(Language language) {
    // The messages' language is set first, so warnings and captions follow the same language.
    Messages.SetLanguage(language);
    ApplyControlTexts(*this, RegisterDialogTexts(), language);
}

// ---- Creation and showing ---------------------------------------------------

void TFormAddReg::FormCreate() {
    // Clearing each list before filling it keeps a repeated call from adding duplicate items.
    ComboBox_DispIndex->clear();
    ComboBox_DispIndex->addItems(NumberItemTexts(0, LastDispIndexItem));
    ComboBox_DispIndex->setCurrentIndex(0);
    ComboBox_SlaveAddr->clear();
    ComboBox_SlaveAddr->addItems(NumberItemTexts(0, LastSlaveItem));
    ComboBox_SlaveAddr->setCurrentIndex(0);

    // The working copy's defaults: what a field the panel leaves empty keeps.
    RegisterDefinition& reg = EditedRegister;
    // These defaults overwrite whatever the caller's register held.
    reg.Slave = 1;
    reg.Address = 0;
    reg.ValType = 0;
    reg.Timeout = 5;
    reg.RegType = static_cast<uint8_t>(RegisterKind::Holding);
    reg.ByteOrder = 0;
    reg.RegsOrder = 0;
    reg.Name = "Register A";
    reg.Unit = " ";
    reg.Decp = 0;
    reg.Coef = 1.0f;
    reg.OffsetA = 0.0f;
    reg.OffsetB = 0.0f;
}

void TFormAddReg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only non-spontaneous shows, those caused by show() or exec(), recentre and refill the
    // dialog. A re-show caused by the window system leaves the fields as the user left them.
    if (!event->spontaneous()) {
        CentreOnMainWindow();
        FormShow();
    }
}

void TFormAddReg::CentreOnMainWindow() {
    if (!mainWindow_) return;
    // adjustSize runs first so that rect() has the final size. For example, a 400 × 300 dialog has
    // its centre at (199, 149); over a frame centred at (800, 450) it moves to (601, 301).
    adjustSize();
    const QRect frame = mainWindow_->frameGeometry();
    move(frame.center() - rect().center());
}

void TFormAddReg::FormShow() {
    // HexAddressesShown and MainWindowLanguage may be unset, which gives decimal addresses and
    // Polish.
    const bool hex = HexAddressesShown && HexAddressesShown();
    FillFrom(EditedRegister, {.FirstSlave = 0, // item i is slave i
                              .Address = hex ? AddressForm::PrefixedHex : AddressForm::Decimal,
                              .DecimalSeparator = DecimalSeparator});
    Alarms.FillFrom(EditedRegister.Limits, DecimalSeparator);
    Writing.FillFrom(EditedRegister, DecimalSeparator);
    ApplyLanguage(MainWindowLanguage ? MainWindowLanguage() : Language::Polish);
}

// ---- Buttons and fields -----------------------------------------------------

void TFormAddReg::Button1Click() {
    // The address as shown: "0x.." in hexadecimal, else decimal. No chosen
    // slave item reads as slave -1.
    const FieldRefusal refusal = StoreCheckedFields(FieldInput(0), EditedRegister, DecimalSeparator,
                                                    Messages.ActiveLanguage());
    // A refusal of the fields, then of the writing settings, then of the alarm limits each stops
    // here with a warning, and the dialog stays open. Only when all three pass is the dialog
    // accepted.
    if (refusal != FieldRefusal::None) {
        ShowWarningBox(this, Messages.Text(RegisterDialogMessages::IDS_2),
                       Messages.Text(RefusalMessageKey(refusal)));
        return; // the dialog stays open for the user to mend the field
    }
    // Writing.Store puts the message key of its refusal into `key`.
    if (int key = 0; !Writing.Store(EditedRegister, key)) {
        ShowWarningBox(this, Messages.Text(RegisterDialogMessages::IDS_2), Messages.Text(key));
        return;
    }
    if (int key = 0; !Alarms.Read(EditedRegister.Limits, key)) {
        ShowWarningBox(this, Messages.Text(RegisterDialogMessages::IDS_2), Messages.Text(key));
        return;
    }
    accept();
}

void TFormAddReg::Btn_ByteOrderClick() {
    // The dialog itself serves as the controls whose value type, byte order and register order
    // lists are set. The return value is not used.
    RunByteOrderAssistant(*this, FieldInput(0), EditedRegister, ReadRawBytes, Messages,
                          DecimalSeparator, this);
}

void TFormAddReg::Button2Click() {
    reject();
}

void TFormAddReg::Edit_RegDispUnitChange(const QString& text) {
    // For example, pasting "kilowatts" (9 characters) leaves "kilowatt". setText fires textChanged
    // again with 8 characters, which passes unchanged, so no loop follows.
    if (text.size() > MaxUnitLength) Edit_RegDispUnit->setText(text.left(MaxUnitLength));
}

void TFormAddReg::CheckBox_ScalingClick() {
    // toggled also fires when the box is checked by code, so filling the checkbox enables or
    // disables the scaling fields too.
    EnableScalingFields(CheckBox_Scaling->isChecked());
}

// ---- Keys -------------------------------------------------------------------

bool TFormAddReg::FormKeyDown(int key) {
    // Only Escape is handled: it rejects the dialog and reports that the key was used.
    if (key != Qt::Key_Escape) return false;
    reject();
    return true;
}

void TFormAddReg::keyPressEvent(QKeyEvent* event) {
    if (!FormKeyDown(event->key())) QDialog::keyPressEvent(event);
}

bool TFormAddReg::eventFilter(QObject* watched, QEvent* event) {
    // Escape caught here is swallowed before the child widget sees it; every other event passes on
    // to QDialog::eventFilter.
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}
