// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/ui/display_kinds.h"

#include "visualisation/ui/display_bargraph.h"
#include "visualisation/ui/display_editors.h"
#include "visualisation/ui/display_gauge.h"
#include "visualisation/ui/display_text.h"
#include "visualisation/ui/display_val.h"
#include "visualisation/ui/edit_display_bargraph.h"
#include "visualisation/ui/edit_display_gauge.h"
#include "visualisation/ui/edit_display_text.h"
#include "visualisation/ui/edit_display_val.h"
#include "visualisation/ui/visualisation_window.h"

#include <array>
#include <type_traits>

namespace {

// The index of `Section` among ProjectWidget's alternatives.
template <class Section, class... Kinds> constexpr std::size_t IndexIn(std::variant<Kinds...>*) {
    // One flag per alternative; a Section that is not among them gives the size, which no entry's
    // index can equal, so the check below fails.
    constexpr std::array same{std::is_same_v<Section, Kinds>...};
    for (std::size_t i = 0; i < same.size(); ++i)
        if (same[i]) return i;
    return same.size();
}

// std::get needs the section to hold this widget's alternative; DisplayKindOf picks the entry by
// the section's index, so the two match.
template <class Widget> TDisplayWidget* FromSection(const ProjectWidget& section, QWidget* parent) {
    auto* widget = new Widget(parent);
    widget->ReadSection(std::get<typename Widget::Section>(section));
    return widget;
}

// Set up in the dialog as its last use left it.
template <class Widget> TDisplayWidget* FromEditor(const DisplayEditors& editors, QWidget* parent) {
    // Nullptr on cancel or when the window has no such dialog; the widget is built only after OK,
    // so a cancelled add leaves nothing behind.
    const auto* dialog = editors.Ask<typename Widget::Editor>([](auto&) {});
    if (!dialog) return nullptr;
    auto* widget = new Widget(parent);
    widget->StartAsAdded();
    widget->FromEditor(*dialog);
    return widget;
}

template <class Widget>
constexpr DisplayKind KindOf(const char* actionName, QAction* TFVisualisation::*action) {
    // In DisplayKind's order: the class, the section's index, the builder from a section, the
    // action's name, the window's action and the builder from the editor.
    return {&Widget::staticMetaObject,
            IndexIn<typename Widget::Section>(static_cast<ProjectWidget*>(nullptr)),
            &FromSection<Widget>,
            actionName,
            action,
            &FromEditor<Widget>};
}

// The entries must stand in the order of ProjectWidget's alternatives; OneKindPerSection checks
// it.
constexpr std::array Kinds{
    KindOf<TDisplayVAL>("Action_AddDispVal", &TFVisualisation::Action_AddDispVal),
    KindOf<TDisplayTEXT>("Action_AddDispText", &TFVisualisation::Action_AddDispText),
    KindOf<TDisplayBARGRAPH>("Action_AddDispBar", &TFVisualisation::Action_AddDispBar),
    KindOf<TDisplayGAUGE>("Action_AddGauge", &TFVisualisation::Action_AddGauge),
};

// Every kind of section a project holds has its one entry, at its own index:
// DisplayKindOf() looks a section's kind up by its index.
constexpr bool OneKindPerSection() {
    // A new kind of section without its entry makes the sizes differ.
    if (Kinds.size() != std::variant_size_v<ProjectWidget>) return false;
    for (std::size_t i = 0; i < Kinds.size(); ++i)
        if (Kinds[i].Section != i) return false;
    return true;
}
// Reordering the entries or adding a section kind alone stops the build here instead of misreading
// projects.
static_assert(OneKindPerSection());

} // namespace

std::span<const DisplayKind> DisplayKinds() {
    return Kinds;
}

const DisplayKind& DisplayKindOf(const ProjectWidget& section) {
    // The variant's index is used directly as the array index, which the static_assert above makes
    // match.
    return Kinds[section.index()];
}
