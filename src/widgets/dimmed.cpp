// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/dimmed.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

void SetDimmed(QWidget* widget, bool dimmed) {
    // Returning here keeps a second effect from replacing the first, and keeps undimming from
    // removing an effect that is not the dimming one.
    if (IsDimmed(widget) == dimmed) return;
    if (!dimmed) {
        widget->setGraphicsEffect(nullptr); // deletes the effect
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(widget);
    // The name tells this effect apart from any other opacity effect the widget may have.
    effect->setObjectName("DimmedEffect");
    effect->setOpacity(DimmedOpacity);
    widget->setGraphicsEffect(effect);
}

bool IsDimmed(const QWidget* widget) {
    const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    return effect && effect->objectName() == QLatin1String("DimmedEffect");
}
