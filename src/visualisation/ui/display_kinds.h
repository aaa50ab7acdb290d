// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kinds of widget the visualisation window places, one entry each: the
// widget's class (which names its project section and its editor), how one is
// made from a project section, and the menu command that adds one through its
// editor. A new kind is a new entry here.

#include "visualisation/project_file.h"

#include <cstddef>
#include <span>

class DisplayEditors;
class QAction;
class QWidget;
class TDisplayWidget;
class TFVisualisation;
struct QMetaObject;

struct DisplayKind {
    const QMetaObject* Widget;
    std::size_t Section; // its alternative of ProjectWidget
    TDisplayWidget* (*FromSection)(const ProjectWidget& section, QWidget* parent);
    // The command that adds one: its objectName (its text is the window's
    // text table's), and where the window keeps it.
    const char* AddActionName;
    QAction* TFVisualisation::*AddAction;
    // A new one set up in its editor; nullptr when cancelled or there is no editor.
    TDisplayWidget* (*FromEditor)(const DisplayEditors& editors, QWidget* parent);
};

// In the order of the popup menu.
std::span<const DisplayKind> DisplayKinds();

// The kind whose sections `section` is one of.
const DisplayKind& DisplayKindOf(const ProjectWidget& section);
