// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/ui/widget_mouse.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWidget>

// unlocked is queried on each press and move, so locking takes effect in the middle of a session.
TWidgetMouse::TWidgetMouse(QWidget* image, std::function<bool()> unlocked, QObject* parent)
    : QObject(parent), image_(image), unlocked_(std::move(unlocked)) {}

void TWidgetMouse::Watch(QWidget* widget) {
    widget->installEventFilter(this);
    widget->setCursor(Qt::PointingHandCursor);
}

bool TWidgetMouse::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only direct children of image_ are handled here; any other watched object gets the base
    // filter.
    if (widget && widget->parent() == image_ && WidgetMouseEvent(widget, event)) return true;
    return QObject::eventFilter(watched, event);
}

bool TWidgetMouse::WidgetMouseEvent(QWidget* widget, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The press is swallowed even when locked or not the left button, so a watched widget
        // never reacts to it on its own.
        if (unlocked_() && e->button() == Qt::LeftButton) {
            dragged_ = widget;
            // The grab point in the widget's own coordinates; subtracting it later keeps that
            // point under the cursor: grabbed at (10,5) with the cursor at (110,55) in image_ puts
            // the widget at (100,50).
            grabOffset_ = e->position().toPoint();
            dragStart_ = widget->pos();
        }
        return true;
    }
    case QEvent::MouseMove: {
        // WidgetMouseMove: the widget follows the cursor while the left button holds it.
        auto* e = static_cast<QMouseEvent*>(event);
        if (unlocked_() && dragged_ == widget && (e->buttons() & Qt::LeftButton))
            widget->move(image_->mapFromGlobal(e->globalPosition().toPoint()) - grabOffset_);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (dragged_ == widget && e->button() == Qt::LeftButton) {
            // Cleared before emitting; a release without any movement emits nothing.
            dragged_ = nullptr;
            if (widget->pos() != dragStart_) emit moved();
        }
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // Signalled whether or not editing is unlocked; the receiver decides what to do.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            emit doubleClicked(widget);
        return true;
    case QEvent::ContextMenu:
        emit menuRequested(widget, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    default:
        // Every other event, painting included, goes on to the widget.
        return false;
    }
}
