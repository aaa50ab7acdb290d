// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TDisplayWidget: what the visualisation window asks of every kind of widget
// on its picture. The kinds stay the Qt widgets they are drawn as (an edit
// box, a label, ...), so this is an interface beside their QWidget base;
// qobject_cast<TDisplayWidget*> finds them among other children.

#include "visualisation/project_file.h"
#include "visualisation/register_snapshot.h"

#include <QObject>
#include <QString>

class DisplayEditors;
class QWidget;

class TDisplayWidget {
public:
    virtual ~TDisplayWidget() = default;

    // The Name (without trailing blanks) of the register shown. A text only
    // carries it through the project file.
    QString RegisterName;

    virtual QWidget* Widget() = 0;

    // One tick of the window's timer: shows what `snapshot` holds for
    // RegisterName, by its kind's rule (widget_rules.h).
    virtual void ShowSnapshot(const VisualisationSnapshot& snapshot) = 0;

    // Its settings as its project section (creating one from a section is
    // the kind table's part: display_kinds.h).
    virtual ProjectWidget ProjectSection() const = 0;

    // Opens its kind's editor with its settings; true when OK gave it new ones.
    virtual bool Edit(const DisplayEditors& editors) = 0;
    // Whether a double-click opens the editor, besides the popup menu's command.
    virtual bool EditedOnDoubleClick() const { return true; }
    // Just added from the menu, before the first tick.
    virtual void StartAsAdded() {}

protected:
    // The first slot named RegisterName, nullptr when there is none.
    const SlotSnapshot* FirstSlot(const VisualisationSnapshot& snapshot) const;
    // Dims the widget while `slot`'s value is stale (none: not dimmed).
    void ShowStaleness(const SlotSnapshot* slot);

    // For bars and gauges: whether a valid value (WidgetValueValid) has come
    // since the widget was bound to RegisterName, `validNow` telling of this
    // tick; false again once it is bound to another.
    bool ValueSinceBound(bool validNow);

private:
    QString boundTo_;
    bool valueSinceBound_ = false;
};

Q_DECLARE_INTERFACE(TDisplayWidget, "telmaro.visualisation.TDisplayWidget")
