// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mouse on the widgets of a visualisation. Every mouse event of a watched
// widget stops here, so a locked window stays as it is: while editing is
// unlocked a widget follows the cursor as long as the left button holds it;
// a left double-click and the context menu are passed on as signals.

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class QWidget;

class TWidgetMouse : public QObject {
    Q_OBJECT
public:
    // `image`: the widgets' parent, whose coordinates they move in.
    // `unlocked`: whether editing is unlocked now. Not a child of `image`,
    // whose children are the widgets.
    TWidgetMouse(QWidget* image, std::function<bool()> unlocked, QObject* parent);

    void Watch(QWidget* widget);
    // Ends a drag in progress where the widget stands (on locking).
    void DropDragged() { dragged_ = nullptr; }

signals:
    void moved(); // a drag ended elsewhere than it began
    void doubleClicked(QWidget* widget);
    void menuRequested(QWidget* widget, const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool WidgetMouseEvent(QWidget* widget, QEvent* event);

    QWidget* image_;
    std::function<bool()> unlocked_;
    QPointer<QWidget> dragged_; // the widget being dragged, while the left button is down
    QPoint grabOffset_;         // where in it the widget was grabbed
    QPoint dragStart_;          // its position when grabbed
};
