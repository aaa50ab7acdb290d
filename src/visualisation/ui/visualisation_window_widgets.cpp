// The window's widgets under the mouse: dragging, double-clicks, the popup
// menu, and the commands that act on the widget the menu was opened on.
#include "visualisation/ui/display_widget.h"
#include "visualisation/ui/visualisation_window.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

void TFVisualisation::Adopt(QWidget* widget) {
    // Every mouse event of a widget passes the window first: it decides
    // whether anything moves or opens, so a locked window stays as it is.
    widget->installEventFilter(this);
    widget->setCursor(Qt::PointingHandCursor);
    widget->show();
}

bool TFVisualisation::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->parent() == Image1 && WidgetMouseEvent(widget, event)) return true;
    return QWidget::eventFilter(watched, event);
}

bool TFVisualisation::WidgetMouseEvent(QWidget* widget, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (EditUnlocked && e->button() == Qt::LeftButton) {
            dragged_ = widget;
            grabOffset_ = e->position().toPoint();
            dragStart_ = widget->pos();
        }
        return true;
    }
    case QEvent::MouseMove: {
        // WidgetMouseMove: the widget follows the cursor while the left button holds it.
        auto* e = static_cast<QMouseEvent*>(event);
        if (EditUnlocked && dragged_ == widget && (e->buttons() & Qt::LeftButton))
            widget->move(Image1->mapFromGlobal(e->globalPosition().toPoint()) - grabOffset_);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (dragged_ == widget && e->button() == Qt::LeftButton) {
            if (widget->pos() != dragStart_) MarkChanged();
            dragged_ = nullptr;
        }
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) WidgetDblClick(widget);
        return true;
    case QEvent::ContextMenu:
        OpenPopupMenu(widget, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    default:
        return false;
    }
}

void TFVisualisation::WidgetDblClick(QWidget* widget) {
    auto* display = qobject_cast<TDisplayWidget*>(widget);
    if (EditUnlocked && display && display->EditedOnDoubleClick()) EditWidget(display);
}

void TFVisualisation::OpenPopupMenu(QWidget* component, const QPoint& globalPos) {
    popupComponent_ = component;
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
    popupComponent_ = nullptr;
    delete widget;
    MarkChanged();
}
