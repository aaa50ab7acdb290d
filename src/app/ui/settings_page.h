// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TSettingsPage: the "Konfiguracja" page: the connection (converter, baud
// rate, poll rate, connecting at start, the frame monitor), the program
// (language, hexadecimal addresses, the visualisation at start, the chart's
// title) and recording to a file (at start, the file, the rate, the columns).
// Each control writes its setting into the session at once and shows what
// the session holds when that changes.

#include "files/recent_folders.h"

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

class CoreSession;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
struct ProgramSettings;

class TSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit TSettingsPage(CoreSession& session, QWidget* parent = nullptr);

    // The converter the box shows: a listed name or a typed device path.
    QString SelectedConverter() const;
    // Shows `converter` as the choice, picking its item or adding it at the
    // top when not listed; empty leaves nothing chosen.
    void SelectConverter(const QString& converter);
    // Refills the converter list; the converter chosen stays.
    void FillConverterList();
    // When the window is first shown: connects to the stored converter when
    // the user asked for that, otherwise lists the converters and chooses the
    // stored one when it is there.
    void ConnectOrListConverters();
    // The link's state: its text and colour, the connection boxes locked while connected.
    void ShowConnection(const QString& text, const QColor& colour, bool connected);

    // The save dialog of "Zapisuj do", started in the given folder; returns
    // the chosen path, empty when the user cancels. Tests replace it.
    FileChooser ChooseRecordingFile;
    // The folders last used per kind of file (null: none kept).
    RecentFolders* Folders = nullptr;

public slots:
    void Button_AcqustionSaveFilePathClick();

signals:
    void converterListFocused(); // the converter list is about to be used: it is refilled
    void transmissionPreviewRequested();
    void busStatisticsRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildConnectionGroup();
    void BuildProgramGroup();
    void BuildRecordingGroup();
    void ConnectToSession();
    void ShowSettings(const ProgramSettings& settings);
    bool ConverterListEvent(QEvent* event); // true: taken
    // Converters that are not attached are greyed, with a hint; so is the
    // box when the one chosen is among them.
    void ShowConvertersAttached();
    void ShowConverterChoice();
    bool ShownNotAttached(const QString& converter) const;

    CoreSession& session_;
    QComboBox* converters_ = nullptr;
    QComboBox* baudRate_ = nullptr;
    QComboBox* pollRate_ = nullptr;
    QCheckBox* autoConnect_ = nullptr;
    QCheckBox* mergeReads_ = nullptr;
    QCheckBox* reconnectOnReturn_ = nullptr;
    QLineEdit* connection_ = nullptr;
    QComboBox* language_ = nullptr;
    QCheckBox* hexAddresses_ = nullptr;
    QCheckBox* autoShowVisualisation_ = nullptr;
    QLineEdit* chartTitle_ = nullptr;
    QCheckBox* recordAtStart_ = nullptr;
    QPushButton* chooseRecordingFile_ = nullptr;
    QLineEdit* recordingFile_ = nullptr;
    QComboBox* recordingRate_ = nullptr;
    QCheckBox* recordLineNumber_ = nullptr;
    QCheckBox* recordDate_ = nullptr;
    QCheckBox* recordTime_ = nullptr;
    QCheckBox* recordName_ = nullptr;
    std::array<QCheckBox*, 36> recordColumns_{}; // W1..W36; only W1..W16 are recorded
    // The converter chosen when the user entered the converter list: Escape,
    // or leaving it emptied, goes back to it.
    QString converterOnEntry_;
    // What the converter list found when last filled.
    QStringList listed_;
    bool listedOnce_ = false;
    QPalette converterPalette_; // the box's own colours
};
