// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TFEditDispVal: the dialog that sets up a value widget (adding or editing).
// The visualisation window fills Cb_RegName, puts a widget's settings into the
// fields and colour boxes, shows the dialog modally and on OK reads them back.
// Created once and reused, it keeps the values of its last use.

#include "texts/message_table.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class TColourBox;

class TFEditDispVal : public QDialog {
    Q_OBJECT
public:
    // `mainWindow`, if given, is the window the dialog is centred on.
    explicit TFEditDispVal(QWidget* mainWindow = nullptr);

    // Exchange fields. "Nowy": never closed with OK nor given a widget's register.
    int FontSize = 10;
    QString RegName = QStringLiteral("Nowy");

    QLineEdit* Edit_Preview = nullptr; // "12.3" as the widget would show it
    QComboBox* Cb_RegName = nullptr;   // "???" then the register names
    TColourBox* Cb_BackgroundColor = nullptr;
    QComboBox* Cb_FontSize = nullptr;
    TColourBox* Cb_FontColor = nullptr;
    QPushButton* Btn_Ok = nullptr;
    QPushButton* Bit_Cancel = nullptr;

public slots:
    // Its captions, colour names and messages in `language` (the main window's).
    void ApplyLanguage(Language language);
    void FormShow();
    void ParamChanged();
    void Btn_OkClick();
    void Bit_CancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();

    QWidget* mainWindow_;
    Language language_ = Language::Polish;
};
