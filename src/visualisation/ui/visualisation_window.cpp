// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/ui/visualisation_window.h"

#include "files/file_io.h"
#include "visualisation/visualisation_texts.h"
#include "widgets/control_texts.h"
#include "widgets/field_colours.h"
#include "widgets/file_dialog.h"

#include "visualisation/ui/display_gauge.h"
#include "visualisation/ui/display_kinds.h"
#include "visualisation/ui/display_val.h"
#include "visualisation/ui/display_widget.h"
#include "visualisation/ui/edit_display_bargraph.h"
#include "visualisation/ui/edit_display_gauge.h"
#include "visualisation/ui/edit_display_text.h"
#include "visualisation/ui/edit_display_val.h"
#include "visualisation/ui/visualisation_pictures.h"
#include "visualisation/ui/widget_alarms.h"
#include "visualisation/ui/widget_mouse.h"
#include "widgets/alarm_looks.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <initializer_list>
#include <cerrno>
#include <unistd.h>

namespace {

// The picture at `path`, or the reason in `error`, in `language`.
QImage ReadPicture(const QString& path, QString& error, Language language) {
    // Only English gets the English text; every other language gets the Polish one.
    const QString message = language == Language::English
                                ? QStringLiteral("Cannot read the picture %1: %2")
                                : QStringLiteral("Nie można odczytać obrazu %1: %2");
    // A file that cannot be opened: the system's reason, in own words where known.
    if (::access(QFile::encodeName(path).constData(), R_OK) != 0) {
        // errno is read straight after access() fails, before any other call can change it.
        error = message.arg(QDir::toNativeSeparators(path), FileErrorReason(errno, language));
        return {};
    }
    QImageReader reader(path);
    QImage image = reader.read();
    // On success the image is returned and error is left untouched, so callers test the image and
    // not the string.
    if (image.isNull()) // the loader's words, translated with Qt's own texts
        error = message.arg(QDir::toNativeSeparators(path), reader.errorString());
    return image;
}

// The message's placeholders take, in order: the path, the total, the counts of kinds 0 to 3, and
// the limit.
QString TooManyWidgetsMessage(const QString& path, const ProjectWidgetCounts& counts,
                              Language language) {
    const MessageTable texts(VisualisationMessages::Entries());
    const auto n = [&counts](std::size_t kind) { return QString::number(counts[kind]); };
    return texts.Text(VisualisationMessages::ProjectTooManyWidgets, language)
        .arg(QDir::toNativeSeparators(path), QString::number(TotalWidgets(counts)), n(0), n(1),
             n(2), n(3), QString::number(MaxProjectWidgets));
}

// Room kept for the window manager's frame while its size is not known (before
// the window is first framed): a title bar's height.
constexpr QMargins UnknownFrame(0, 32, 0, 0);

// The project dialogs. The pattern has no dot: any name ending in tvp is listed.
FileDialogRequest ProjectDialog(bool save) {
    FileDialogRequest request;
    request.Name = save ? "SaveDialogProject" : "OpenDialogProject";
    request.Save = save;
    // The pattern has no dot, so a file named "xtvp" is listed too.
    request.Filter = QStringLiteral("Telmaro Visualisation Project (*tvp)");
    request.DefaultSuffix = QStringLiteral("tvp");
    return request;
}

} // namespace

// ---- Image1 ------------------------------------------------------------------

TVisualisationImage::TVisualisationImage(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::CrossCursor);
    // It paints every pixel itself, and only the parts asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TVisualisationImage::SetPicture(const QPixmap& picture) {
    // The minimum size follows the picture. With widgetResizable set, the scroll area can stretch
    // Image1 but never shrink it below the picture, and scroll bars appear instead.
    picture_ = picture;
    setMinimumSize(picture.size());
    update();
}

void TVisualisationImage::paintEvent(QPaintEvent* event) {
    // Rectangle by rectangle: widgets updating all over a large picture make
    // a region whose bounding box would be most of it.
    QPainter p(this);
    const QColor face = palette().color(QPalette::Window);
    for (const QRect& r : event->region()) {
        // WA_OpaquePaintEvent means nothing is cleared before painting, so each rectangle is
        // covered in full. For an 800 x 480 picture and the rectangle (700, 400, 200 x 150), the
        // area (700, 400, 100 x 80) is drawn from the picture and the L-shaped rest is filled with
        // the window colour.
        const QRect onPicture = r & picture_.rect();
        if (!onPicture.isEmpty()) p.drawPixmap(onPicture, picture_, onPicture);
        for (const QRect& rest : QRegion(r).subtracted(onPicture))
            p.fillRect(rest, face);
    }
}

void TVisualisationImage::mousePressEvent(QMouseEvent* event) {
    // Right-button presses count too: the press that opens the menu sets LastClickPos, which
    // AddWidget later uses to place the new widget.
    emit pressed(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

// ---- Construction --------------------------------------------------------------

TFVisualisation::TFVisualisation(const RegisterTable& table, const QString& defaultProjectPath,
                                 std::function<Language()> language, QWidget* parent)
    : QWidget(parent, Qt::Window), DefaultProjectPath(defaultProjectPath), table_(table),
      language_(language ? language() : Language::Polish) {
    // The editor dialogs fill their register lists through this hook.
    editors_.FillRegisterNames = [this](QComboBox* box) { FillRegisterNames(box); };
    setObjectName("TFVisualisation");
    setFont(QFont("Tahoma", 8));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildMenus();
    layout->setMenuBar(MainMenu1);

    ImageScroll = new QScrollArea(this);
    ImageScroll->setObjectName("ImageScroll");
    ImageScroll->setFrameShape(QFrame::NoFrame);
    // Image1 fills the window, and is never smaller than its picture.
    ImageScroll->setWidgetResizable(true);
    Image1 = new TVisualisationImage(this);
    Image1->setObjectName("Image1");
    // The brushed-metal surface is shown until a project brings a background picture of its own.
    Image1->SetPicture(QPixmap::fromImage(VisualisationPictures::BrushedMetal()));
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Image1, &TVisualisationImage::pressed, this, [this](const QPoint& pos) {
        LastClickPos = pos; // Image1MouseDown
    });
    connect(Image1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { OpenPopupMenu(nullptr, Image1->mapToGlobal(pos)); });
    // The mouse handler is given a function rather than a value, so it reads the lock state each
    // time it needs it.
    mouse_ = new TWidgetMouse(Image1, [this] { return EditUnlocked; }, this);
    connect(mouse_, &TWidgetMouse::moved, this, [this] { MarkChanged(); });
    connect(mouse_, &TWidgetMouse::doubleClicked, this, &TFVisualisation::WidgetDblClick);
    connect(mouse_, &TWidgetMouse::menuRequested, this, &TFVisualisation::OpenPopupMenu);
    ImageScroll->setWidget(Image1);
    layout->addWidget(ImageScroll, 1);
    BuildStatusPanel();
    layout->addWidget(PanelStatus);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(TimerInterval);
    connect(Timer1, &QTimer::timeout, this, &TFVisualisation::Timer1Timer);

    InstallDefaultFileDialogs();
    // This call must come after BuildStatusPanel, because it writes to Label_CursorPos.
    ApplyLanguage(language_);
    // This is the starting size only; a loaded project sets its own size through SetOuterSize.
    resize(DesignClientWidth, DesignClientHeight + MainMenu1->sizeHint().height());
    if (const QScreen* s = screen()) move(s->availableGeometry().topLeft());
    // FormCreate comes last: LoadProject needs the status panel's height, Image1 and the mouse
    // handler, all built above.
    FormCreate();
    // The timer starts after the default project has loaded, so the first tick already sees its
    // widgets.
    Timer1->start();
}

TFVisualisation::~TFVisualisation() = default;

void TFVisualisation::BuildMenus() {
    auto action = [this](const char* name, auto handler) {
        auto* a = new QAction(this);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QList<QAction*> addActions;
    for (const DisplayKind& kind : DisplayKinds()) {
        // Each display kind names, through a pointer to member, the member that holds its add
        // action, so this loop fills those members as well as the list.
        this->*kind.AddAction = action(kind.AddActionName, [this, &kind] { AddWidget(kind); });
        addActions << this->*kind.AddAction;
    }
    Action_EditDisp = action("Action_EditDisp", &TFVisualisation::Action_EditDispExecute);
    Action_DeleteDisp = action("Action_DeleteDisp", &TFVisualisation::Action_DeleteDispExecute);
    Action_AddBackground =
        action("Action_AddBackground", &TFVisualisation::Action_AddBackgroundExecute);
    Action_DeleteBackground =
        action("Action_DeleteBackground", &TFVisualisation::Action_DeleteBackgroundExecute);
    Action_NewProject = action("Action_NewProject", &TFVisualisation::Action_NewProjectExecute);
    Action_OpenProject = action("Action_OpenProject", &TFVisualisation::Action_OpenProjectExecute);
    Action1_SaveProjectAs =
        action("Action1_SaveProjectAs", &TFVisualisation::Action1_SaveProjectAsExecute);
    // Action_Version is created without a handler.
    Action_Version = new QAction(this);
    Action_Version->setObjectName("Action_Version");

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    PopupMenu1->addActions(addActions);
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({Action_EditDisp, Action_DeleteDisp});
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Action_AddBackground);
    Action_WriteValue = new QAction(this);
    Action_WriteValue->setObjectName("Action_WriteValue");
    // On an empty menu value(0) gives null, and inserting before null appends, so "Write value"
    // always ends up first, followed by a separator.
    QAction* first = PopupMenu1->actions().value(0);
    PopupMenu1->insertAction(first, Action_WriteValue);
    PopupMenu1->insertSeparator(first);
    connect(Action_WriteValue, &QAction::triggered, this, [this] {
        // qobject_cast gives null for the background and for other kinds of widget, and then
        // nothing is emitted.
        if (auto* display = qobject_cast<TDisplayVAL*>(popupComponent_.data()))
            emit writeValueRequested(display->RegisterName);
    });

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName("MainMenu1");
    // The menus are created without titles; ApplyLanguage sets their texts.
    QMenu* project = MainMenu1->addMenu(QString());
    project->setObjectName("Projekt1");
    project->addActions({Action_NewProject, Action_OpenProject, Action1_SaveProjectAs});
    QMenu* visualisation = MainMenu1->addMenu(QString());
    visualisation->setObjectName("Wizualizacja1");
    visualisation->addActions({Action_AddBackground, Action_DeleteBackground});
    QMenu* help = MainMenu1->addMenu(QString());
    help->setObjectName("Pomoc1");
    help->addAction(Action_Version);
}

void TFVisualisation::BuildStatusPanel() {
    PanelStatus = new QWidget(this);
    PanelStatus->setObjectName("PanelStatus");
    PanelStatus->setFixedHeight(StatusPanelHeight);
    PanelStatus->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(PanelStatus);
    row->setContentsMargins(4, 2, 2, 2);
    row->setSpacing(12);

    Edit_ComStatus = new QLineEdit("Brak połączenia", PanelStatus);
    Edit_ComStatus->setObjectName("Edit_ComStatus");
    Edit_ComStatus->setReadOnly(true);
    // The box is disabled so it takes no focus or input; ShowConnectionStatus keeps its text
    // readable anyway.
    Edit_ComStatus->setEnabled(false);
    Edit_ComStatus->setFixedWidth(140);
    ShowConnectionStatus(Edit_ComStatus->text(), InactiveBorderColour());
    row->addWidget(Edit_ComStatus);

    Label_CursorPos = new QLabel(PanelStatus);
    Label_CursorPos->setObjectName("Label_CursorPos");
    // The label is hidden while the window is locked; SetEditMode shows it when editing is
    // unlocked.
    Label_CursorPos->setVisible(false);
    row->addWidget(Label_CursorPos);
    row->addStretch(1);

    SpeedBtn_BlockEdit = new QToolButton(PanelStatus);
    SpeedBtn_BlockEdit->setObjectName("SpeedBtn_BlockEdit");
    // A checked button means that editing is unlocked.
    SpeedBtn_BlockEdit->setCheckable(true);
    SpeedBtn_BlockEdit->setFixedSize(32, 28);
    SpeedBtn_BlockEdit->setIconSize(QSize(24, 24));
    SpeedBtn_BlockEdit->setIcon(VisualisationPictures::Padlock(false));
    SpeedBtn_BlockEdit->setAutoRaise(true);
    connect(SpeedBtn_BlockEdit, &QToolButton::clicked, this,
            &TFVisualisation::SpeedBtn_BlockEditClick);
    row->addWidget(SpeedBtn_BlockEdit);
}

void TFVisualisation::InstallDefaultFileDialogs() {
    // By default all three hooks share one dialog runner, but each can be replaced on its own.
    ChooseProjectToOpen = [this](const FileDialogRequest& r) { return RunFileDialog(this, r); };
    ChooseProjectToSave = ChooseProjectToOpen;
    ChoosePicture = ChooseProjectToOpen;
}

void TFVisualisation::FormCreate() {
    LoadProject(DefaultProjectPath);
    SpeedBtn_BlockEdit->setChecked(false);
    // A successful LoadProject ends unlocked, and this pair of calls locks it again, so the window
    // always starts locked.
    SpeedBtn_BlockEditClick();
    // What was just loaded is what the default project holds.
    changed_ = false;
    // The size as loaded is the baseline that ChangedSinceSave compares against.
    savedSize_ = OuterSize();
}

// ---- Lock --------------------------------------------------------------------

void TFVisualisation::SpeedBtn_BlockEditClick() {
    const bool unlocked = SpeedBtn_BlockEdit->isChecked();
    SpeedBtn_BlockEdit->setIcon(VisualisationPictures::Padlock(unlocked));
    SetEditMode(unlocked);
}

void TFVisualisation::SetEditMode(bool on) {
    Label_CursorPos->setVisible(on);
    // All popup actions, "Write value" included, follow the lock; OpenPopupMenu enables "Write
    // value" again for value displays.
    for (QAction* a : PopupMenu1->actions())
        a->setEnabled(on);
    // The main menu's commands that change the project go with the lock too.
    for (QAction* a :
         {Action_DeleteBackground, Action_NewProject, Action_OpenProject, Action1_SaveProjectAs})
        a->setEnabled(on);
    EditUnlocked = on;
    // Locking drops any widget being dragged, so a drag cannot continue while the window is
    // locked.
    if (!on) mouse_->DropDragged();
    if (on) {
        setMinimumSize(MinOuterWidth, MinOuterHeight);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        // When locked, the window is fixed at its current size, so the user cannot resize it.
        setFixedSize(size());
    }
    UpdateCaption();
    // When the mode is set from code, as LoadProject does, the button and its icon are brought
    // into line; after a click they already agree.
    if (SpeedBtn_BlockEdit->isChecked() != on) {
        SpeedBtn_BlockEdit->setChecked(on);
        SpeedBtn_BlockEdit->setIcon(VisualisationPictures::Padlock(on));
    }
}

void TFVisualisation::SetOuterSize(int width, int height) {
    // Each side is raised to its minimum before fitting, and the result is kept as the design size
    // that is saved.
    designSize_ = QSize(std::max(width, MinOuterWidth), std::max(height, MinOuterHeight));
    FitToScreen();
}

QSize TFVisualisation::OuterSize() const {
    // Resized since (by the user, unlocked): the size it has now.
    return size() == shownSize_ ? designSize_ : size();
}

void TFVisualisation::FitToScreen() {
    const QScreen* s = screen();
    const QRect area = s ? s->availableGeometry() : QRect();
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // A zero margin means the frame is not known yet, so room for a title bar is assumed.
    if (frame.isNull()) frame = UnknownFrame;
    QSize fitted = designSize_;
    // The window is bounded by the area minus the frame, and then raised to the minimum size,
    // which wins over a small screen. A 1920 x 1080 design on a 1920 x 1040 area with a 32-pixel
    // title bar becomes 1920 x 1008.
    if (!area.isEmpty())
        fitted = fitted.boundedTo(area.size().shrunkBy(frame))
                     .expandedTo(QSize(MinOuterWidth, MinOuterHeight));
    shownSize_ = fitted;
    // A locked window has fixed minimum and maximum sizes, which a plain resize cannot change, so
    // it is given a new fixed size instead.
    if (EditUnlocked)
        resize(fitted);
    else
        setFixedSize(fitted);
    if (area.isEmpty()) return;
    // The frame's top-left corner where the whole frame lies within the area,
    // as near as it can be to where it is.
    const QSize outer = fitted.grownBy(frame);
    // std::max keeps the upper bound of the clamp at or above the lower one when the window is
    // larger than the area. With area columns 0 to 1919 and an outer width of 2000, the bound is
    // max(0, -80) = 0, so x becomes 0.
    const QPoint at(
        std::clamp(x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
        std::clamp(y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    if (at != pos()) move(at);
}

void TFVisualisation::showEvent(QShowEvent* event) {
    // The screen, or what is known of the frame, may have changed since it was sized.
    designSize_ = OuterSize();
    FitToScreen();
    QWidget::showEvent(event);
}

// ---- Language ------------------------------------------------------------------

void TFVisualisation::ApplyLanguage(Language language) {
    language_ = language;
    ApplyControlTexts(*this, VisualisationWindowTexts(), language);
    UpdateCaption();
    // The cursor's place is written again in the new words at the next tick.
    cursorText_.clear();
    // The label shows 0, 0 until the first tick writes the real position.
    Label_CursorPos->setText(Text(VisualisationMessages::CursorPosition).arg(0).arg(0));
}

void TFVisualisation::UpdateCaption() {
    QString caption = Text(VisualisationMessages::Caption);
    caption += EditUnlocked ? Text(VisualisationMessages::UnlockedCaption) : QStringLiteral(" ");
    setWindowTitle(caption);
}

// ---- Timer ---------------------------------------------------------------------

void TFVisualisation::Timer1Timer() {
    UpdateWidgets();
    UpdateCursorLabel();
}

void TFVisualisation::UpdateWidgets() {
    // One snapshot per tick is shared by every widget, so all widgets show values from the same
    // moment.
    TakeVisualisationSnapshot(table_, snapshot_);
    // The blink phase is read once per tick, so all alarms blink together.
    const bool blinkOn = AlarmBlinkOn();
    // Only direct children of Image1 are display widgets; anything else among the children is
    // skipped by the cast.
    for (QObject* child : Image1->children())
        if (auto* widget = qobject_cast<TDisplayWidget*>(child)) {
            widget->ShowSnapshot(snapshot_);
            ShowWidgetAlarm(*widget, snapshot_, Alarms, blinkOn);
        }
}

void TFVisualisation::UpdateCursorLabel() {
    // Asking where the cursor is goes to the display server: only while the
    // label can be seen (shown and unlocked); it is right again a tick after.
    if (!Label_CursorPos->isVisible()) return;
    const QPoint p = Image1->mapFromGlobal(QCursor::pos());
    const QString text = Text(VisualisationMessages::CursorPosition).arg(p.x()).arg(p.y());
    // When the text is unchanged, the label is not set again, which saves a repaint every tick.
    if (text == cursorText_) return;
    cursorText_ = text;
    Label_CursorPos->setText(text);
}

void TFVisualisation::ShowConnectionStatus(const QString& text, const QColor& colour) {
    if (Edit_ComStatus->text() != text) Edit_ComStatus->setText(text);
    QPalette pal = Edit_ComStatus->palette();
    // When the colour is already in place, the palette is left alone, so repeated calls with the
    // same status do not repaint.
    if (pal.color(QPalette::Disabled, QPalette::Base) == colour) return;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, colour);
    // Disabled, but it must stay readable.
    pal.setColor(QPalette::Disabled, QPalette::Text, pal.color(QPalette::Active, QPalette::Text));
    Edit_ComStatus->setPalette(pal);
}

void TFVisualisation::FillRegisterNames(QComboBox* box) const {
    QStringList names{QStringLiteral("???")};
    TableSnapshot every;
    // Asking for the table's full capacity lists every register; each name has its trailing blanks
    // stripped.
    TakeTableSnapshot(table_, every, RegisterTable::Capacity);
    for (int i = 0; i < every.Count; ++i)
        names << WithoutTrailingBlanks(every.Slots[static_cast<size_t>(i)].Name);
    // Clearing the box drops its selection; a dialog's FormShow chooses its register again
    // afterwards.
    box->clear();
    box->addItems(names);
}

// ---- Project files -----------------------------------------------------------------

Language TFVisualisation::MessageLanguage() const {
    return language_;
}

QString TFVisualisation::Text(int key) const {
    // The message table is built anew on each call, from the current language_.
    return MessageTable(VisualisationMessages::Entries()).Text(key, language_);
}

void TFVisualisation::ShowFileError(const QString& text) {
    const MessageTable texts(MainMessages::Entries());
    QMessageBox box(QMessageBox::Critical,
                    texts.Text(MainMessages::ErrorCaption, MessageLanguage()), text,
                    QMessageBox::Ok, this);
    box.setObjectName("ErrorBox");
    box.exec();
}

void TFVisualisation::ShowFileWarning(const QString& text) {
    const MessageTable texts(MainMessages::Entries());
    QMessageBox box(QMessageBox::Warning, texts.Text(MainMessages::IDS_37, MessageLanguage()), text,
                    QMessageBox::Ok, this);
    box.setObjectName("WarningBox");
    box.exec();
}

bool TFVisualisation::IsDefaultProject(const QString& path) const {
    // Both paths are made absolute, so a relative and an absolute form of the same file compare
    // equal; symbolic links are not resolved.
    return QFileInfo(path).absoluteFilePath() == QFileInfo(DefaultProjectPath).absoluteFilePath();
}

bool TFVisualisation::LoadProject(const QString& path) {
    VisualisationProject project;
    const ProjectFileRead read = LoadProjectFile(path, project);
    // On a read error nothing is changed: no size, widgets or picture are touched.
    if (!read.File.Ok) {
        ShowFileError(read.File.Message(MessageLanguage()));
        return false;
    }
    if (read.TooManyWidgets) {
        // Nothing of it is taken, and the file is kept as it is for the user to mend.
        if (IsDefaultProject(path)) defaultProjectRefused_ = true;
        ShowFileError(TooManyWidgetsMessage(path, read.Counts, MessageLanguage()));
        return false;
    }
    // The allowance is the status panel's height plus 50; SetBackgroundPicture adds it to a
    // picture's height.
    HeightAllowance = PanelStatus->height() + 50;
    SetOuterSize(project.Width, project.Height);
    AddWidgets(project);
    // Loading counts as a change; FormCreate clears it again for the default project.
    MarkChanged();
    BackgroundPath = BackgroundPathFor(path, project.ImageBackground);
    // A picture is read only when it exists as a file. A missing picture leads to a warning only
    // when the project names a picture of its own.
    if (QFileInfo(BackgroundPath).isFile()) {
        QString error;
        const QImage picture = ReadPicture(BackgroundPath, error, MessageLanguage());
        if (picture.isNull()) {
            ShowFileError(error);
            return false;
        }
        Image1->SetPicture(QPixmap::fromImage(picture));
    } else if (NamesOwnPicture(project.ImageBackground)) {
        const MessageTable texts(VisualisationMessages::Entries());
        ShowFileWarning(
            texts.Text(VisualisationMessages::ProjectPictureMissing, MessageLanguage())
                .arg(QDir::toNativeSeparators(BackgroundPath), QDir::toNativeSeparators(path)));
    }
    // A successfully loaded project is left unlocked for editing.
    SetEditMode(true);
    return true;
}

bool TFVisualisation::SaveProject(const QString& path) {
    const FileResult written = SaveProjectFile(path, CurrentProject(), BackgroundPath);
    if (!written.Ok) {
        ShowFileError(written.Message(MessageLanguage()));
        return false;
    }
    // Only a save to the default path resets the changed state. "Save as" elsewhere leaves it set,
    // so closing still writes the default project.
    if (IsDefaultProject(path)) {
        changed_ = false;
        savedSize_ = OuterSize();
        defaultProjectRefused_ = false; // the user wrote it: it is a project again
    }
    return true;
}

bool TFVisualisation::ChangedSinceSave() const {
    // A change of size alone also counts as a change.
    return changed_ || OuterSize() != savedSize_;
}

bool TFVisualisation::SaveDefaultProjectIfChanged() {
    // This returns true when saving is not allowed, when nothing has changed, or when the save
    // succeeds; false means the save failed.
    return !MaySaveDefaultProject() || !ChangedSinceSave() || SaveProject(DefaultProjectPath);
}

VisualisationProject TFVisualisation::CurrentProject() const {
    VisualisationProject p;
    p.Width = OuterSize().width();
    p.Height = OuterSize().height();
    // Widgets are written in Image1's child order, which is the order they were created.
    for (QObject* child : Image1->children())
        if (auto* widget = qobject_cast<TDisplayWidget*>(child))
            p.Widgets.push_back(widget->ProjectSection());
    return p;
}

void TFVisualisation::AddWidgets(const VisualisationProject& project) {
    // DisplayKindOf picks the kind from the section, FromSection creates the widget under Image1,
    // and Adopt shows it and hands it to the mouse handler.
    for (const ProjectWidget& section : project.Widgets)
        Adopt(DisplayKindOf(section).FromSection(section, Image1)->Widget());
}

// ---- Widgets: adding, editing, the popup menu ---------------------------------------
// The editor dialogs keep the values of their last use: a new widget starts
// from them.

void TFVisualisation::AttachEditors(TFEditDispVal* val, TFEditDispTEXT* text,
                                    TFEditDispBargraph* bar, TFEditDispGauge* gauge) {
    for (QDialog* editor : std::initializer_list<QDialog*>{val, text, bar, gauge})
        AttachEditor(editor);
}

void TFVisualisation::AttachEditor(QDialog* editor) {
    editors_.Attach(editor);
}

void TFVisualisation::Adopt(QWidget* widget) {
    // The mouse handler starts watching the widget before it is shown.
    mouse_->Watch(widget);
    widget->show();
}

void TFVisualisation::AddWidget(const DisplayKind& kind) {
    // FromEditor returns null when the editor is cancelled; then nothing is placed or marked as
    // changed.
    TDisplayWidget* added = kind.FromEditor(editors_, Image1);
    if (!added) return;
    // The new widget goes where the press that opened the menu was.
    added->Widget()->move(LastClickPos);
    Adopt(added->Widget());
    MarkChanged();
}

void TFVisualisation::EditWidget(TDisplayWidget* widget) {
    // Only an edit confirmed with OK marks the project as changed.
    if (widget && widget->Edit(editors_)) MarkChanged();
}

void TFVisualisation::EditGaugeWidget(TDisplayGAUGE* widget) {
    EditWidget(widget);
}

void TFVisualisation::WidgetDblClick(QWidget* widget) {
    auto* display = qobject_cast<TDisplayWidget*>(widget);
    // When the window is locked, a double-click does nothing.
    if (EditUnlocked && display && display->EditedOnDoubleClick()) EditWidget(display);
}

void TFVisualisation::OpenPopupMenu(QWidget* component, const QPoint& globalPos) {
    popupComponent_ = component;
    // Offered on a value display only, and whether editing is locked or not.
    const bool value = qobject_cast<TDisplayVAL*>(component) != nullptr;
    Action_WriteValue->setVisible(value);
    // This overrides SetEditMode, which disables every popup action while the window is locked.
    Action_WriteValue->setEnabled(value);
    // Not exec(): the event that opened it has ended before a command can
    // delete the widget it was opened on.
    PopupMenu1->popup(globalPos);
}

void TFVisualisation::Action_EditDispExecute() {
    EditWidget(qobject_cast<TDisplayWidget*>(popupComponent_.data()));
}

void TFVisualisation::Action_DeleteDispExecute() {
    QWidget* widget = popupComponent_;
    if (!widget) return;
    // The pointer is cleared before the delete, so a later command finds no widget.
    popupComponent_ = nullptr;
    delete widget;
    MarkChanged();
}

// ---- Commands on the project and the background ------------------------------------

void TFVisualisation::Action_NewProjectExecute() {
    QMessageBox box(QMessageBox::Warning, Text(VisualisationMessages::NewProjectCaption),
                    Text(VisualisationMessages::NewProjectQuestion),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setObjectName("NewProjectBox");
    if (box.exec() != QMessageBox::Ok) return;
    // The list is copied first, because deleting a child removes it from children() while the loop
    // is running.
    const QObjectList children = Image1->children();
    for (QObject* child : children)
        if (qobject_cast<TDisplayWidget*>(child)) delete child;
    MarkChanged();
    Image1->update();
}

void TFVisualisation::Action_OpenProjectExecute() {
    FileDialogRequest request = ProjectDialog(false);
    request.Title = Text(VisualisationMessages::ProjectDialogCaption);
    request.Sizable = true;
    // An empty path means the dialog was cancelled, and the current project stays.
    const QString path = ChooseFile(Folders, FileKind::Project, request, ChooseProjectToOpen);
    if (!path.isEmpty()) LoadProject(path);
}

void TFVisualisation::Action1_SaveProjectAsExecute() {
    FileDialogRequest request = ProjectDialog(true);
    request.ProposedFile = QStringLiteral("Project");
    // The save dialog does not ask before overwriting an existing file.
    request.AskBeforeOverwrite = false;
    const QString path = ChooseFile(Folders, FileKind::Project, request, ChooseProjectToSave);
    if (!path.isEmpty()) SaveProject(path);
}

bool TFVisualisation::SetBackgroundPicture(const QString& path) {
    QString error;
    const QImage picture = ReadPicture(path, error, MessageLanguage());
    if (picture.isNull()) {
        ShowFileError(error);
        return false;
    }
    Image1->SetPicture(QPixmap::fromImage(picture));
    // Each side at or beyond the limit is cut to the limit, and only a height within the limit
    // gets the allowance. With a 30-pixel panel the allowance is 80, so a 640 x 400 picture asks
    // for 640 x 480.
    const int width = picture.width() < PictureSizeLimit ? picture.width() : PictureSizeLimit;
    const int height =
        picture.height() < PictureSizeLimit ? picture.height() + HeightAllowance : PictureSizeLimit;
    SetOuterSize(width, height);
    // The path is stored as absolute, so later saves find the picture whatever the current folder
    // is.
    BackgroundPath = QFileInfo(path).absoluteFilePath();
    MarkChanged();
    return true;
}

void TFVisualisation::Action_AddBackgroundExecute() {
    FileDialogRequest request;
    request.Name = "OpenPictureDialog1";
    request.Filter =
        "Image (*.gif *.jpg *.jpeg *.bmp *.png);;" + Text(VisualisationMessages::AllFilesFilter);
    const QString path = ChooseFile(Folders, FileKind::Picture, request, ChoosePicture);
    if (!path.isEmpty()) SetBackgroundPicture(path);
}

void TFVisualisation::Action_DeleteBackgroundExecute() {
    // BackgroundPath stays: the next save still names and copies the picture.
    Image1->SetPicture(QPixmap());
}

// ---- Closing -------------------------------------------------------------------------

void TFVisualisation::closeEvent(QCloseEvent* event) {
    // FormClose: the default project is saved; if it cannot be, the window
    // stays. One refused at loading is left as it is.
    if (MaySaveDefaultProject() && !SaveProject(DefaultProjectPath)) {
        // Ignoring the event keeps the window open, so the user can retry or fix the cause of the
        // failed save.
        event->ignore();
        return;
    }
    event->accept();
}
