// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TFormAddReg: the modal dialog for the settings of one register. It works on
// the editors' working copy: showing fills the controls from it, OK checks the
// fields and stores them into it. It never touches the register list; a caller
// that wants the result there builds the register's lines from the working copy.
//
// Created once after the main window; its creation sets the working copy's
// defaults, which the editor panel relies on for fields left empty.

#include "app/byte_order_source.h"
#include "registers/register_definition.h"
#include "registers/ui/alarm_limit_fields.h"
#include "registers/ui/register_editor_controls.h"
#include "registers/ui/write_settings_controls.h"
#include "texts/message_table.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The controls it shares with the editor panel (RegisterEditorControls) keep
// their form names.
class TFormAddReg : public QDialog, public RegisterEditorControls {
    Q_OBJECT
public:
    // `editedRegister` is the working copy (it must outlive the dialog);
    // `mainWindow`, if given, is the window the dialog is centred on.
    explicit TFormAddReg(RegisterDefinition& editedRegister, QWidget* mainWindow = nullptr);

    // What the dialog reads from the main window each time it is shown: the
    // hexadecimal address switch and the language chosen there.
    std::function<bool()> HexAddressesShown;
    std::function<Language()> MainWindowLanguage;
    // Decimal separator of the factor fields (0 = the user's).
    char DecimalSeparator = 0;

    // The dialog's keyed texts (siLang_FormAddReg) in its active language.
    MessageTable Messages{RegisterDialogMessages::Entries()};
    RegisterDefinition& EditedRegister;

    // ---- Controls of its own, under their form names.
    QGroupBox* GroupBox_Register = nullptr; // "Ustawienia rejestru"
    QGroupBox* GroupBox_Display = nullptr;  // "Wyświetlanie wartości"
    QGroupBox* GroupBox_Advanced = nullptr; // "Ustawieinia rejestru zaawansowane"
    QGroupBox* GroupBox_Scaling = nullptr;  // "Skalowanie / przeliczanie wartości"
    QLabel* Label_DispIndex = nullptr;       // hidden
    QComboBox* ComboBox_DispIndex = nullptr; // hidden, read by nothing
    QPushButton* Button1 = nullptr; // "OK"
    QPushButton* Button2 = nullptr; // "Anuluj"
    AlarmLimitFields Alarms;        // "Granice alarmowe"
    WriteSettingsControls Writing;  // "Zapis dozwolony" and its limits

    // Switches the dialog's caption, buttons and messages to `language`.
    void ApplyLanguage(Language language);

    // "Kolejność bajtów...": the byte-order assistant, on the bytes this reader gives.
    QPushButton* Btn_ByteOrder = nullptr;
    RawBytesReader ReadRawBytes;
    void Btn_ByteOrderClick();

public slots:
    void FormCreate();
    void FormShow();
    void Button1Click();
    void Button2Click();
    void Edit_RegDispUnitChange(const QString& text);
    void CheckBox_ScalingClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Key events of every control pass here first, so Escape works everywhere.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void CentreOnMainWindow();
    bool FormKeyDown(int key);

    QWidget* mainWindow_;
};
