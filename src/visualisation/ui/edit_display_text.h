// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TFEditDispTEXT: the dialog that sets up a text widget (adding or editing).
// The window reads Edit_Text, the colour boxes, Cb_Transparent and FontSize on
// OK. Created once and reused, it keeps the values of its last use.

#include "texts/message_table.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TColourBox;

class TFEditDispTEXT : public QDialog {
    Q_OBJECT
public:
    // `mainWindow`, if given, is the window the dialog is centred on.
    explicit TFEditDispTEXT(QWidget* mainWindow = nullptr);

    int FontSize = 10;

    QLabel* StaticText_Prewiev = nullptr; // keeps " Text": the look, not the text
    QLineEdit* Edit_Text = nullptr;
    TColourBox* Cb_BackgroundColor = nullptr;
    TColourBox* Cb_FontColor = nullptr;
    QComboBox* Cb_FontSize = nullptr;
    QCheckBox* Cb_Transparent = nullptr;
    QPushButton* Btn_Ok = nullptr;
    QPushButton* Btn_Cancel = nullptr;

public slots:
    // Its captions, colour names and messages in `language` (the main window's).
    void ApplyLanguage(Language language);
    void FormShow();
    void ParamChanged();
    void Btn_OkClick();
    void Btn_CancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();

    QWidget* mainWindow_;
    Language language_ = Language::Polish;
};
