// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TFEditDispGauge: the dialog that sets up a gauge (adding or editing), with
// its preview in a small window of its own, PreviewForm, that "Podgląd" shows
// and hides. Created once and reused, it keeps the values of its last use.

#include "texts/message_table.h"

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TColourBox;
class TDisplayGAUGE;

class TFEditDispGauge : public QDialog {
    Q_OBJECT
public:
    // `mainWindow`, if given, is the window the dialog and its preview are
    // centred on.
    explicit TFEditDispGauge(QWidget* mainWindow = nullptr);

    // The gauge kind of each item of cb_GaugeStyle: vertical bar, horizontal
    // bar, pie. A gauge of another kind (text, needle: a project file may give
    // them) gets an item of its own after these while it is the one shown.
    // Each item holds its kind as its data.
    static constexpr std::array<int, 3> GaugeKindTable{2, 1, 3};
    // The preview gauge's sides are held within these.
    static constexpr int MinPreviewSide = 1;
    static constexpr int MaxPreviewSide = 2048;

    // Exchange fields.
    QString RegName = QStringLiteral("Nowy");
    int GaugeWidth = 100;
    int GaugeHeight = 200;
    int GaugeKind = 1;
    int GaugeMin = 0;
    int GaugeMax = 200;

    QGroupBox* GroupBox_ControlValue = nullptr; // "Wartość sterująca"
    QComboBox* Cb_RegName = nullptr;
    QLineEdit* Edit_MinVal = nullptr;
    QLineEdit* Edit_MaxVal = nullptr;
    QCheckBox* Cb_DisplayPercent = nullptr; // reaches the preview with the next change
    QGroupBox* GroupBox_Look = nullptr;     // "Wygląd"
    QComboBox* cb_GaugeStyle = nullptr;
    QLineEdit* Edit_Width = nullptr;
    QLineEdit* Edit_Height = nullptr;
    TColourBox* Cb_ForeColor = nullptr;
    TColourBox* Cb_BackColor = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Podgląd"
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

    QWidget* PreviewForm = nullptr; // a tool window, hidden at first
    TDisplayGAUGE* PreviewGauge = nullptr;

public slots:
    // Its captions, colour names and messages in `language` (the main window's).
    void ApplyLanguage(Language language);
    void FormShow();
    void ParamChanged();
    void BitBtn1Click();
    void Btn_OKClick();
    void Btn_CancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    // However the dialog closes, its preview goes with it.
    void hideEvent(QHideEvent* event) override;

private:
    // The name of a kind the list does not offer.
    QString KindName(int kind) const;
    void BuildControls();
    void BuildPreviewForm();
    bool PreviewSide(QLineEdit* field, int& side);
    // Selects the item of `kind`, with an item of its own for a kind the list
    // does not offer; a kind that is no gauge kind leaves the list as it is.
    void ShowKind(int kind);
    int SelectedKind() const;

    QWidget* mainWindow_;
    Language language_ = Language::Polish;
};
