// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TRegisterEditorPanel: the register editor beside the register tree (group
// "Rejestr"). It shows one register of the list, checks and saves the user's
// changes back into that register's lines, and adds a register built from its
// fields at the end of the list. It changes the list it was given and then
// says so (registerListChanged); the owner of the list rebuilds the table and
// the tree from it.

#include "app/byte_order_source.h"
#include "registers/register_definition.h"
#include "registers/register_lines.h"
#include "registers/ui/alarm_limit_fields.h"
#include "registers/ui/register_editor_controls.h"
#include "registers/ui/write_settings_controls.h"
#include "texts/message_table.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The controls it shares with the register dialog (RegisterEditorControls)
// keep their form names.
class TRegisterEditorPanel : public QGroupBox, public RegisterEditorControls {
    Q_OBJECT
public:
    // EditedRootIndex while no register is bound.
    static constexpr int32_t NoRegisterBound = 65535;

    // `list` and `mainMessages` (for the list-full warning) must outlive the panel.
    TRegisterEditorPanel(RegisterList& list, const MessageTable& mainMessages,
                         QWidget* parent = nullptr);

    // The working copy the panel and the register dialog read into and build
    // lines from; never polled.
    RegisterDefinition EditedRegister;
    // Line index of the root of the register the panel shows, or NoRegisterBound.
    int32_t EditedRootIndex = NoRegisterBound;
    // Decimal separator of the factor fields and the lines (0 = the user's).
    char DecimalSeparator = 0;

    // Binds the panel to the register that owns line `selectedLine` of the
    // list (the first register when it is -1, nothing selected) and fills the
    // fields from its lines.
    // With an empty list nothing happens. A register whose lines do not
    // convert is not shown: the panel is left unbound, `error` (if given)
    // says why, and the result is false.
    bool LoadRegisterToPanel(int selectedLine, RegisterLineError* error = nullptr);
    // Checks the fields and rewrites the bound register's lines; nothing while
    // no register is bound. True when the lines were rewritten.
    bool SavePanelToRegister();
    // Appends a register built from the fields as they stand (a full list is
    // refused before any check). True when one was added.
    bool AddRegisterFromPanel();
    // The checks shared by save and add: each value goes into EditedRegister as
    // soon as it is read; the first refusal colours its field, shows its
    // warning and ends the reading (false). Factors and offsets never refuse.
    bool ReadPanelFields();
    // Forgets the binding: the list changed under it (a list load or a list
    // delete), so the bound index may now name another register. A panel that
    // was bound then looks unbound: its fields emptied (the lists back on their
    // first item, scaling off), the value label empty, nothing to save.
    void Unbind();
    // The register whose root is line `rootLine` was deleted: the panel
    // unbinds if it showed that one, and follows its own register when that
    // moved up in the list.
    void RegisterDeleted(int rootLine);
    bool IsBound() const { return EditedRootIndex != NoRegisterBound; }

    // The captions and the panel's warnings in `language` (the main window's).
    void ApplyLanguage(Language language);

    // Addresses as hexadecimal (CheckBox_DispHEX): the address field is shown
    // and read in the new form from now on, its current number rewritten.
    void SetHexAddresses(bool hex);
    bool HexAddresses() const { return hexAddresses_; }

    // ---- Controls of its own, under their form names.
    QCheckBox* CheckBox_EditEnable = nullptr;
    QGroupBox* GroupBox_ReadParams = nullptr;    // "Parametry odczytu"
    QGroupBox* GroupBox_DisplayParams = nullptr; // "Parametry wyświetlania"
    QLabel* Label_RegActualVal = nullptr;
    QPushButton* Btn_EditRegSave = nullptr;
    AlarmLimitFields Alarms; // "Granice alarmowe"
    // "Kolejność bajtów...": the byte-order assistant, on the bytes this reader gives.
    QPushButton* Btn_ByteOrder = nullptr;
    RawBytesReader ReadRawBytes;
    WriteSettingsControls Writing; // "Zapis dozwolony" and its limits

public slots:
    void Btn_EditRegSaveClick();
    void CheckBox_EditEnableClick();
    void CheckBox_ScalingClick();
    void EditDataChanged();
    void Btn_ByteOrderClick();

signals:
    // The list was changed by a save or an add.
    void registerListChanged();

private:
    void BuildReadGroup();
    void BuildDisplayGroup();
    void ShowAddress(int32_t address);
    void ShowUnbound();
    AddressForm ShownAddressForm() const;

    RegisterList& list_;
    const MessageTable& mainMessages_;
    // The warnings of the field checks: the register dialog's texts.
    MessageTable messages_{RegisterDialogMessages::Entries()};
    bool hexAddresses_ = false;
};
