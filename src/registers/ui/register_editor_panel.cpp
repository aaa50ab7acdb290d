// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/ui/register_editor_panel.h"

#include "numbers/number_parse.h"
#include "registers/register_editor_texts.h"
#include "registers/register_fields.h"
#include "registers/register_lines.h"
#include "registers/ui/byte_order_dialog.h"
#include "registers/register_write_keys.h"
#include "registers/ui/editor_controls.h"
#include "registers/ui/field_feedback.h"
#include "widgets/control_texts.h"
#include "widgets/field_colours.h"
#include "widgets/message_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The two bounds give 246 items. FillFrom and FieldInput both use this FirstSlave, so slave 0
// keeps the list's choice on load.
constexpr int FirstSlave = 1; // "1" .. "246"; item i is slave i + 1
constexpr int LastSlave = 246;

} // namespace

// Every control is built and its start texts are set before any change signal is connected.
// Filling the captions and the start values therefore never enables Save.
TRegisterEditorPanel::TRegisterEditorPanel(RegisterList& list, const MessageTable& mainMessages,
                                           QWidget* parent)
    : QGroupBox(parent), list_(list), mainMessages_(mainMessages) {
    setObjectName("GroupBox8");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);

    CheckBox_EditEnable = new QCheckBox(this);
    CheckBox_EditEnable->setObjectName("CheckBox_EditEnable");
    layout->addWidget(CheckBox_EditEnable);
    BuildReadGroup();
    BuildDisplayGroup();
    layout->addWidget(GroupBox_ReadParams);
    layout->addWidget(GroupBox_DisplayParams);
    // The alarm group is built here and added below the display group, taking its fields from
    // AlarmLimitFields.
    Alarms.Build(this);
    layout->addWidget(Alarms.Group);
    layout->addStretch(1);
    Btn_EditRegSave = new QPushButton(this);
    Btn_EditRegSave->setObjectName("Btn_EditRegSave");
    layout->addWidget(Btn_EditRegSave);

    // The captions are set while no change signal is connected yet. Calling the edit switch's
    // handler directly disables the fields, because the box starts unchecked.
    ApplyLanguage(Language::Polish);
    // Editing is off at start; nothing to save yet.
    CheckBox_EditEnableClick();
    Btn_EditRegSave->setEnabled(false);

    connect(CheckBox_EditEnable, &QCheckBox::toggled, this,
            &TRegisterEditorPanel::CheckBox_EditEnableClick);
    // Programmatic changes count too: a load that flips the box enables saving.
    connect(CheckBox_Scaling, &QCheckBox::toggled, this,
            &TRegisterEditorPanel::CheckBox_ScalingClick);
    connect(Btn_EditRegSave, &QPushButton::clicked, this,
            &TRegisterEditorPanel::Btn_EditRegSaveClick);
    // textChanged also fires on setText. Filling these fields during a load therefore enables
    // Save, unlike the lists below.
    for (QLineEdit* field : {Edit_RegDispName, Edit_RegAddr, Edit_RegTimeout, Edit_RegDispUnit,
                             Edit_RegMathOffs1, Edit_RegMathCoef, Edit_RegMathOffs2})
        connect(field, &QLineEdit::textChanged, this, &TRegisterEditorPanel::EditDataChanged);
    for (QLineEdit* field : Alarms.Fields)
        connect(field, &QLineEdit::textChanged, this, &TRegisterEditorPanel::EditDataChanged);
    // Lists report the user's choices only; a load does not count as a change.
    for (QComboBox* box : {ComboBox_SlaveAddr, ComboBox_RegType, ComboBox_ValType,
                           ComboBox_ByteOrder, ComboBox_RegOrder, ComboBox_RegDispDecp})
        connect(box, &QComboBox::activated, this, &TRegisterEditorPanel::EditDataChanged);
    // clicked fires only on a user's click, so a setChecked made while loading does not count as a
    // change.
    connect(Writing.CheckBox_WriteAllowed, &QCheckBox::clicked, this,
            &TRegisterEditorPanel::EditDataChanged);
    // textEdited fires only on typing, so the write limits filled on a load do not enable Save.
    for (QLineEdit* field : {Writing.Edit_WriteMin, Writing.Edit_WriteMax})
        connect(field, &QLineEdit::textEdited, this, &TRegisterEditorPanel::EditDataChanged);
}

// The order of addRow is the order on screen. The write settings add their rows to the same form,
// after the byte-order button.
void TRegisterEditorPanel::BuildReadGroup() {
    GroupBox_ReadParams = new QGroupBox(this);
    GroupBox_ReadParams->setObjectName("GroupBox_ReadParams");
    QWidget* g = GroupBox_ReadParams;
    auto* form = new QFormLayout(g);
    form->setContentsMargins(6, 4, 6, 4);
    form->setVerticalSpacing(3);
    ComboBox_SlaveAddr =
        MakeDropDownList("ComboBox_SlaveAddr", NumberItemTexts(FirstSlave, LastSlave), g);
    OpenItemsHigh(ComboBox_SlaveAddr);
    // Address "0" and timeout "5" are what the panel shows before any register is loaded.
    Edit_RegAddr = MakeEditField("Edit_RegAddr", QStringLiteral("0"), g);
    ComboBox_RegType = MakeDropDownList("ComboBox_RegType", RegTypeItemTexts(), g);
    ComboBox_ValType = MakeDropDownList("ComboBox_ValType", ValTypeItemTexts(), g);
    Edit_RegTimeout = MakeEditField("Edit_RegTimeout", QStringLiteral("5"), g);
    ComboBox_ByteOrder = MakeDropDownList("ComboBox_ByteOrder", ByteOrderItemTexts(), g);
    ComboBox_RegOrder = MakeDropDownList("ComboBox_RegOrder", RegsOrderItemTexts(), g);
    form->addRow(MakeFieldLabel("Label_SlaveAddr", g), ComboBox_SlaveAddr);
    form->addRow(MakeFieldLabel("Label_RegAddr", g), Edit_RegAddr);
    form->addRow(MakeFieldLabel("Label_RegType", g), ComboBox_RegType);
    form->addRow(MakeFieldLabel("Label_ValType", g), ComboBox_ValType);
    form->addRow(MakeFieldLabel("Label_RegTimeout", g), Edit_RegTimeout);
    form->addRow(MakeFieldLabel("Label_ByteOrder", g), ComboBox_ByteOrder);
    form->addRow(MakeFieldLabel("Label_RegOrder", g), ComboBox_RegOrder);
    Btn_ByteOrder = new QPushButton(g);
    Btn_ByteOrder->setObjectName("Btn_ByteOrder");
    form->addRow(Btn_ByteOrder);
    connect(Btn_ByteOrder, &QPushButton::clicked, this, &TRegisterEditorPanel::Btn_ByteOrderClick);
    Writing.Build(form, g);
}

void TRegisterEditorPanel::BuildDisplayGroup() {
    GroupBox_DisplayParams = new QGroupBox(this);
    GroupBox_DisplayParams->setObjectName("GroupBox_DisplayParams");
    QWidget* g = GroupBox_DisplayParams;
    auto* form = new QFormLayout(g);
    form->setContentsMargins(6, 4, 6, 4);
    form->setVerticalSpacing(3);
    // The start text of the name; the table follows it with the language.
    Edit_RegDispName = MakeEditField("Edit_RegDispName", QStringLiteral("Rejestr A"), g);
    Label_RegActualVal = new QLabel(QStringLiteral("0"), g);
    Label_RegActualVal->setObjectName("Label_RegActualVal");
    QFont bold = Label_RegActualVal->font();
    bold.setBold(true);
    Label_RegActualVal->setFont(bold);
    // The unit starts as a single blank.
    Edit_RegDispUnit = MakeEditField("Edit_RegDispUnit", QStringLiteral(" "), g);
    ComboBox_RegDispDecp = MakeDropDownList("ComboBox_RegDispDecp", DecpItemTexts(), g);
    CheckBox_Scaling = new QCheckBox(g);
    CheckBox_Scaling->setObjectName("CheckBox_Scaling");
    Edit_RegMathOffs1 = MakeEditField("Edit_RegMathOffs1", QStringLiteral("0"), g);
    Edit_RegMathCoef = MakeEditField("Edit_RegMathCoef", QStringLiteral("1"), g);
    Edit_RegMathOffs2 = MakeEditField("Edit_RegMathOffs2", QStringLiteral("0"), g);
    form->addRow(MakeFieldLabel("Label_RegDispName", g), Edit_RegDispName);
    form->addRow(MakeFieldLabel("Label_RegValue", g), Label_RegActualVal);
    form->addRow(MakeFieldLabel("Label_RegDispUnit", g), Edit_RegDispUnit);
    form->addRow(MakeFieldLabel("Label_RegDispDecp", g), ComboBox_RegDispDecp);
    form->addRow(CheckBox_Scaling);
    form->addRow(MakeScalingFormulaRow(Edit_RegMathOffs1, Edit_RegMathCoef, Edit_RegMathOffs2, g,
                                       FormulaLines::Two));
}

// The warning table is switched first, so the checks in ReadPanelFields warn in the same language
// as the captions.
void TRegisterEditorPanel::ApplyLanguage(Language language) {
    messages_.SetLanguage(language);
    ApplyControlTexts(*this, RegisterPanelTexts(), language);
}

// ---- Loading ----------------------------------------------------------------

bool TRegisterEditorPanel::LoadRegisterToPanel(int selectedLine, RegisterLineError* error) {
    // With an empty list the binding and the fields stay as they are.
    if (list_.IsEmpty()) return false;
    // Any line of a register maps to that register's root line. With nothing selected (-1), the
    // first register, root 0, is used.
    const int root = selectedLine < 0 ? 0 : RegisterRootIndex(selectedLine);
    // A register that does not read back is not shown, and the panel is not
    // left bound to it with another register's values in its fields.
    if (!ParseRegisterLines(list_, root, EditedRegister, DecimalSeparator, error)) {
        Unbind();
        return false;
    }
    // The binding changes only after the lines have parsed into EditedRegister.
    EditedRootIndex = root;

    // The address is shown in the form the hex switch currently selects.
    FillFrom(EditedRegister, {.FirstSlave = FirstSlave,
                              .Address = ShownAddressForm(),
                              .DecimalSeparator = DecimalSeparator});
    Alarms.FillFrom(EditedRegister.Limits, DecimalSeparator);
    Writing.FillFrom(EditedRegister, DecimalSeparator);
    return true;
}

void TRegisterEditorPanel::Unbind() {
    if (!IsBound()) return; // never bound: the start-up texts stay
    EditedRootIndex = NoRegisterBound;
    ShowUnbound();
}

// Registers after a deleted one move up by one register's lines. For example, if the register at
// root 0 is deleted, a bound root of 2×RegisterLineCount becomes RegisterLineCount. A deleted
// register below the bound one changes nothing.
void TRegisterEditorPanel::RegisterDeleted(int rootLine) {
    if (!IsBound()) return;
    if (rootLine == EditedRootIndex)
        Unbind();
    else if (rootLine < EditedRootIndex)
        EditedRootIndex -= RegisterLineCount;
}

// Each text field is cleared under a signal blocker. Alarm fields and the write settings are not
// blocked and may enable Save, which is why Save is disabled as the last step.
void TRegisterEditorPanel::ShowUnbound() {
    for (QLineEdit* field : {Edit_RegDispName, Edit_RegAddr, Edit_RegTimeout, Edit_RegDispUnit,
                             Edit_RegMathOffs1, Edit_RegMathCoef, Edit_RegMathOffs2}) {
        const QSignalBlocker noChange(field);
        field->clear();
        SetFieldColour(field, NormalFieldColour()); // a refusal of the old register is gone too
    }
    // The alarms are filled from default-constructed limits.
    Alarms.FillFrom({}, DecimalSeparator);
    // The lists keep a choice, so an add from the emptied panel still stores
    // valid kinds and orders.
    for (QComboBox* box : {ComboBox_SlaveAddr, ComboBox_RegType, ComboBox_ValType,
                           ComboBox_ByteOrder, ComboBox_RegOrder, ComboBox_RegDispDecp})
        box->setCurrentIndex(0);
    {
        // The blocker keeps CheckBox_ScalingClick from running, so the factor fields are disabled
        // by hand on the next line.
        const QSignalBlocker noChange(CheckBox_Scaling);
        CheckBox_Scaling->setChecked(false);
    }
    EnableScalingFields(false);
    Writing.Clear();
    Label_RegActualVal->clear();
    Btn_EditRegSave->setEnabled(false);
}

AddressForm TRegisterEditorPanel::ShownAddressForm() const {
    return hexAddresses_ ? AddressForm::PaddedHex : AddressForm::Decimal;
}

void TRegisterEditorPanel::ShowAddress(int32_t address) {
    Edit_RegAddr->setText(AddressText(address, ShownAddressForm()));
}

// The old form is used to parse the field before the flag flips. For example, decimal "300"
// switched to hex shows "012C", and switching back reads "012C" as hex and shows "300". The
// blocker keeps Save untouched.
void TRegisterEditorPanel::SetHexAddresses(bool hex) {
    if (hex == hexAddresses_) return;
    // The number in the field keeps its value: read it the old way, show it the
    // new way. A text that is no number stays for the user to mend.
    int32_t address = 0;
    const bool isNumber = ParseInt32(QStringView(Edit_RegAddr->text()), address, hexAddresses_);
    hexAddresses_ = hex;
    if (isNumber) {
        const QSignalBlocker sameValue(Edit_RegAddr); // not a change to save
        ShowAddress(address);
    }
}

// ---- Checking, saving, adding ----------------------------------------------

bool TRegisterEditorPanel::ReadPanelFields() {
    // AddressHexDigits makes the address be read in the form it is shown in.
    RegisterFieldInput in = FieldInput(FirstSlave); // slave 0 when no item is chosen
    in.AddressHexDigits = hexAddresses_;
    // The checks run in a fixed order: register fields, then write settings, then alarm limits.
    // Values read before a refusal stay in EditedRegister.
    const FieldRefusal refusal =
        StoreCheckedFields(in, EditedRegister, DecimalSeparator, messages_.ActiveLanguage());
    if (refusal != FieldRefusal::None) {
        ShowWarningBox(this, messages_.Text(RegisterDialogMessages::IDS_2),
                       messages_.Text(RefusalMessageKey(refusal)));
        return false;
    }
    // Store fills `key` with the message key of its refusal.
    if (int key = 0; !Writing.Store(EditedRegister, key)) {
        ShowWarningBox(this, messages_.Text(RegisterDialogMessages::IDS_2), messages_.Text(key));
        return false;
    }
    if (int key = 0; !Alarms.Read(EditedRegister.Limits, key)) {
        ShowWarningBox(this, messages_.Text(RegisterDialogMessages::IDS_2), messages_.Text(key));
        return false;
    }
    return true;
}

// After the lines are replaced, the write keys are stored under the register's position, root
// divided by RegisterLineCount. A root of 2×RegisterLineCount gives register 2. The signal is sent
// only when Replace succeeded.
bool TRegisterEditorPanel::SavePanelToRegister() {
    if (!IsBound() || !ReadPanelFields()) return false;
    if (!list_.Replace(EditedRootIndex, BuildRegisterLines(EditedRegister, DecimalSeparator),
                       EditedRegister.Limits))
        return false;
    StoreWriteKeys(EditedRegister, list_, EditedRootIndex / RegisterLineCount);
    emit registerListChanged();
    return true;
}

bool TRegisterEditorPanel::AddRegisterFromPanel() {
    // The count is checked before any field is read, so a full list colours nothing and changes
    // nothing in EditedRegister.
    if (list_.RegisterCount() >= MaxEditorRegisters) {
        ShowWarningBox(this, mainMessages_.Text(MainMessages::IDS_37),
                       mainMessages_.Text(MainMessages::IDS_36));
        return false;
    }
    if (!ReadPanelFields()) return false;
    if (!list_.Append(BuildRegisterLines(EditedRegister, DecimalSeparator),
                      EditedRegister.Limits))
        return false;
    // After Append the new register is the last one, so its position is RegisterCount() - 1.
    StoreWriteKeys(EditedRegister, list_, list_.RegisterCount() - 1);
    emit registerListChanged();
    return true;
}

// ---- Handlers ---------------------------------------------------------------

void TRegisterEditorPanel::Btn_EditRegSaveClick() {
    // The result of the save is not used here.
    SavePanelToRegister();
    Btn_EditRegSave->setEnabled(false); // also after a refusal: the next change enables it
}

// Save is not in this list, so switching editing off or on leaves the Save button's state as it
// was.
void TRegisterEditorPanel::CheckBox_EditEnableClick() {
    const bool on = CheckBox_EditEnable->isChecked();
    for (QWidget* field : std::initializer_list<QWidget*>{
             Edit_RegDispName, ComboBox_SlaveAddr, Edit_RegAddr, ComboBox_RegType, ComboBox_ValType,
             Edit_RegTimeout, ComboBox_ByteOrder, ComboBox_RegOrder, Edit_RegDispUnit,
             ComboBox_RegDispDecp, CheckBox_Scaling, Btn_ByteOrder})
        field->setEnabled(on);
    Alarms.SetEnabled(on);
    Writing.SetEnabled(on);
    EnableScalingFields(on); // whatever the scaling switch shows
}

// Enabling follows the switch, and every toggle also counts as a change to save.
void TRegisterEditorPanel::CheckBox_ScalingClick() {
    EnableScalingFields(CheckBox_Scaling->isChecked());
    EditDataChanged();
}

void TRegisterEditorPanel::EditDataChanged() {
    Btn_EditRegSave->setEnabled(true);
}

// The assistant gets the fields as they stand, with the address read in the shown form. Only a
// true result (a pick) marks a change.
void TRegisterEditorPanel::Btn_ByteOrderClick() {
    RegisterFieldInput in = FieldInput(FirstSlave);
    in.AddressHexDigits = hexAddresses_;
    // The lists changed by a pick are the user's change: saving is due.
    if (RunByteOrderAssistant(*this, in, EditedRegister, ReadRawBytes, messages_, DecimalSeparator,
                              this))
        EditDataChanged();
}
