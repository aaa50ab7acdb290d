// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TFVisualisation: value, text, bargraph and gauge widgets placed over a
// background picture, following the polled registers by name. Locked it only
// shows; unlocked ("edycja odblokowana") widgets can be added, dragged,
// edited and deleted and the background changed. The layout is a project
// file; the default project is loaded at creation and saved at every close.
//
// The widgets are the children of Image1, in creation order; positions are
// Image1's coordinates: the picture's, from the top-left corner of the client
// area under the menu while the picture is not scrolled. The window stays
// within the screen's available area; a picture larger than the window
// scrolls inside it, so the status panel and its padlock stay in reach.

#include "files/recent_folders.h"
#include "registers/alarm_list.h"
#include "texts/message_table.h"
#include "visualisation/project_file.h"
#include "visualisation/register_snapshot.h"
#include "visualisation/ui/display_editors.h"

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QScrollArea;
class QTimer;
class QToolButton;
class TDisplayGAUGE;
class TDisplayWidget;
class TFEditDispBargraph;
class TFEditDispGauge;
class TFEditDispTEXT;
class TFEditDispVal;
class TWidgetMouse;
struct DisplayKind;
struct RegisterTable;

// The picture control: the background unscaled from its top-left corner, the
// window's face colour where there is none. The widgets live on it. It is
// never smaller than its picture (the window scrolls it instead).
class TVisualisationImage : public QWidget {
    Q_OBJECT
public:
    explicit TVisualisationImage(QWidget* parent = nullptr);
    const QPixmap& Picture() const { return picture_; }
    void SetPicture(const QPixmap& picture);

signals:
    void pressed(const QPoint& pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
};

class TFVisualisation : public QWidget {
    Q_OBJECT
public:
    static constexpr int DesignClientWidth = 805;
    static constexpr int DesignClientHeight = 525;
    static constexpr int StatusPanelHeight = 32;
    static constexpr int PictureSizeLimit = 2048;
    static constexpr int TimerInterval = 50;
    // The smallest outer size, unlocked or as a project gives it.
    static constexpr int MinOuterWidth = 200;
    static constexpr int MinOuterHeight = 150;

    // Reads `table` on every tick; loads `defaultProjectPath` (FormCreate),
    // telling of a failure in `language` (the main window's at creation), and
    // starts locked and hidden.
    TFVisualisation(const RegisterTable& table, const QString& defaultProjectPath,
                    std::function<Language()> language = {}, QWidget* parent = nullptr);
    ~TFVisualisation() override;

    // The editor dialogs, created around this window at start-up: one per
    // kind of widget, found by its class.
    void AttachEditors(TFEditDispVal* val, TFEditDispTEXT* text, TFEditDispBargraph* bar,
                       TFEditDispGauge* gauge);
    void AttachEditor(QDialog* editor);

    // ---- State besides the controls.
    QPoint LastClickPos;       // last press on Image1; new widgets go here
    bool EditUnlocked = false; // gates dragging, double-clicks and the commands
    QString BackgroundPath;    // full path of the background picture file
    int HeightAllowance = StatusPanelHeight + 50;
    const QString DefaultProjectPath;

    // ---- Project files. Both report a failure to the user and return false.
    // A project with more widgets than MaxProjectWidgets is refused whole,
    // before any is made; when that is the default project, the window does
    // not write over it at closing or at program end ("Zapisz jako" to it
    // still does). A picture the project names that is not there is reported
    // and loading goes on; the name stays the project's (SaveProjectFile).
    bool LoadProject(const QString& path);
    bool SaveProject(const QString& path);
    // True when the layout differs from what was last saved as the default project.
    bool ChangedSinceSave() const;
    // At program end: saves the default project if it has unsaved changes.
    // A failure is reported; returns false then.
    bool SaveDefaultProjectIfChanged();

    // ---- The work of the timer and the commands.
    void UpdateWidgets();
    void UpdateCursorLabel();
    void SetEditMode(bool on);
    void FillRegisterNames(QComboBox* box) const;
    // Adds a widget of `kind` at LastClickPos, set up in its editor.
    void AddWidget(const DisplayKind& kind);
    // Opens `widget`'s editor; on OK it takes the new settings.
    void EditWidget(TDisplayWidget* widget);
    void EditGaugeWidget(TDisplayGAUGE* widget); // the same, for the manual's pictures
    // Loads a picture as the background and sizes the window to it; the
    // loader's reason is shown when it fails, and nothing changes.
    bool SetBackgroundPicture(const QString& path);
    // Outer size: the window's own frame, without the window manager's, as
    // the project stores it. That is the window's size, unless the screen is
    // too small for the size the project asked for: then the window is as
    // large as the screen allows and this stays the size asked for, so a
    // project saved on a small screen keeps its size.
    QSize OuterSize() const;
    // A size below MinOuterWidth x MinOuterHeight is taken as that minimum.
    void SetOuterSize(int width, int height);
    // Shows the popup menu for `component` (a widget, or nullptr for the background).
    void OpenPopupMenu(QWidget* component, const QPoint& globalPos);
    QWidget* PopupComponent() const { return popupComponent_; }

    // File dialogs, started in the given folder; each returns the chosen path,
    // empty when cancelled. Tests replace them.
    FileChooser ChooseProjectToOpen; // OpenDialogProject
    FileChooser ChooseProjectToSave; // SaveDialogProject
    FileChooser ChoosePicture;       // OpenPictureDialog1
    // The folders last used per kind of file (null: none kept).
    RecentFolders* Folders = nullptr;
    // The operator's alarm list: an alarm it holds unacknowledged blinks its
    // widgets' frames (null: none blinks).
    const AlarmList* Alarms = nullptr;

    // ---- Controls.
    QMenuBar* MainMenu1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QScrollArea* ImageScroll = nullptr; // scrolls Image1 when the window is smaller
    TVisualisationImage* Image1 = nullptr;
    QWidget* PanelStatus = nullptr;
    QLineEdit* Edit_ComStatus = nullptr;
    QLabel* Label_CursorPos = nullptr;
    QToolButton* SpeedBtn_BlockEdit = nullptr;
    QTimer* Timer1 = nullptr;
    // The commands that add a widget, made from the table of kinds (display_kinds.h).
    QAction* Action_AddDispVal = nullptr;
    QAction* Action_AddDispText = nullptr;
    QAction* Action_AddDispBar = nullptr;
    QAction* Action_AddGauge = nullptr;
    QAction* Action_EditDisp = nullptr;
    QAction* Action_DeleteDisp = nullptr;
    QAction* Action_AddBackground = nullptr;
    QAction* Action_DeleteBackground = nullptr;
    QAction* Action_NewProject = nullptr;
    QAction* Action_OpenProject = nullptr;
    QAction* Action1_SaveProjectAs = nullptr;
    QAction* Action_Version = nullptr;
    // "Zapisz wartość..." on a value display, locked or not.
    QAction* Action_WriteValue = nullptr;

signals:
    // The write of a value to the register a value display shows (by name).
    void writeValueRequested(const QString& registerName);

public slots:
    // Its menus, captions and messages in `language` (the main window's).
    void ApplyLanguage(Language language);
    void Timer1Timer();
    void SpeedBtn_BlockEditClick();
    // The main window's link reactions: status text and colour.
    void ShowConnectionStatus(const QString& text, const QColor& colour);
    void Action_EditDispExecute();
    void Action_DeleteDispExecute();
    void Action_AddBackgroundExecute();
    void Action_DeleteBackgroundExecute();
    void Action_NewProjectExecute();
    void Action_OpenProjectExecute();
    void Action1_SaveProjectAsExecute();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Language MessageLanguage() const;
    // The keyed text of the window's table in its language.
    QString Text(int key) const;
    void UpdateCaption();
    // A file that cannot be read or written, in an error box of the active language.
    void ShowFileError(const QString& text);
    // A file matter that does not stop the work, in a warning box.
    void ShowFileWarning(const QString& text);
    // The window at the size asked for (designSize_), as far as the screen's
    // available area allows, and its frame within that area.
    void FitToScreen();
    bool IsDefaultProject(const QString& path) const;
    // Whether the default project may be written without the user naming it.
    bool MaySaveDefaultProject() const { return !defaultProjectRefused_; }
    void FormCreate();
    void BuildMenus();
    void BuildStatusPanel();
    void InstallDefaultFileDialogs();
    // Makes `widget` one of the window's widgets: mouse handling, popup menu.
    void Adopt(QWidget* widget);
    void AddWidgets(const VisualisationProject& project);
    VisualisationProject CurrentProject() const;
    void WidgetDblClick(QWidget* widget);
    void MarkChanged() { changed_ = true; }

    const RegisterTable& table_;
    VisualisationSnapshot snapshot_;
    DisplayEditors editors_;

    TWidgetMouse* mouse_ = nullptr;
    QPointer<QWidget> popupComponent_;
    QString cursorText_;
    bool changed_ = false;
    QSize savedSize_;
    QSize designSize_; // the outer size asked for (OuterSize())
    QSize shownSize_;  // the size given for it on this screen
    bool defaultProjectRefused_ = false;
    Language language_;
};
