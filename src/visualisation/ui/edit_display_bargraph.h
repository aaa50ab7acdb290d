// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TFEditDispBargraph: the dialog that sets up a bargraph (adding or editing).
// "Szerokość:" is the bar's extent across its orientation and "Długość:" along
// it; the exchange fields hold the widget's own width and height. Created once
// and reused, it keeps the values of its last use.

#include "texts/message_table.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class TFEditDispBargraph : public QDialog {
    Q_OBJECT
public:
    // `mainWindow`, if given, is the window the dialog is centred on.
    explicit TFEditDispBargraph(QWidget* mainWindow = nullptr);

    // Exchange fields. BarOrientation: 1 vertical, 0 horizontal. BarMin is
    // read from its field but a bar's minimum is always 0.
    QString RegName = QStringLiteral("Nowy");
    int BarWidth = 20;
    int BarHeight = 200;
    int BarOrientation = 1;
    int BarMax = 500;
    int BarMin = 0;

    QProgressBar* Pb_BargraphPreview = nullptr; // horizontal whatever the orientation
    QComboBox* Cb_RegName = nullptr;
    QLineEdit* Edit_MinVal = nullptr;
    QLineEdit* Edit_MaxVal = nullptr;
    QRadioButton* Rb_Veritical = nullptr;
    QRadioButton* Rb_Horizontal = nullptr;
    QLineEdit* Edit_Width = nullptr;
    QLineEdit* Edit_Length = nullptr;
    QPushButton* BitBtn1 = nullptr; // "OK"
    QPushButton* BitBtn2 = nullptr; // "Anuluj"

public slots:
    // Its captions, colour names and messages in `language` (the main window's).
    void ApplyLanguage(Language language);
    void FormShow();
    void ParamChanged();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void PlacePreview();

    QWidget* mainWindow_;
    Language language_ = Language::Polish;
};
