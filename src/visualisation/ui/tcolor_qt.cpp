// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/ui/tcolor_qt.h"

#include <QApplication>

namespace {

// This pairs a palette colour group with a role, because some desktop colours come from the
// Inactive or Disabled group rather than Active.
struct RoleOf {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The palette role that plays the part of each desktop colour.
RoleOf PaletteRole(int index) {
    using P = QPalette;
    // Several desktop colours share a role: for example, ActiveCaption, Highlight,
    // GradientActiveCaption and MenuHighlight all read Active Highlight, so they look alike apart
    // from the lightening applied to the gradient caption.
    switch (index) {
    case TColors::ScrollBar:
        return {P::Active, P::Button};
    case TColors::Background:
        return {P::Active, P::Dark};
    case TColors::ActiveCaption:
        return {P::Active, P::Highlight};
    case TColors::InactiveCaption:
        return {P::Inactive, P::Mid};
    case TColors::Menu:
        return {P::Active, P::Window};
    case TColors::Window:
        return {P::Active, P::Base};
    case TColors::WindowFrame:
        return {P::Active, P::Shadow};
    case TColors::MenuText:
        return {P::Active, P::WindowText};
    case TColors::WindowText:
        return {P::Active, P::Text};
    case TColors::CaptionText:
        return {P::Active, P::HighlightedText};
    case TColors::ActiveBorder:
        return {P::Active, P::Window};
    case TColors::InactiveBorder:
        return {P::Inactive, P::Window};
    case TColors::AppWorkSpace:
        return {P::Active, P::Dark};
    case TColors::Highlight:
        return {P::Active, P::Highlight};
    case TColors::HighlightText:
        return {P::Active, P::HighlightedText};
    case TColors::BtnFace:
        return {P::Active, P::Button};
    case TColors::BtnShadow:
        return {P::Active, P::Mid};
    case TColors::GrayText:
        return {P::Disabled, P::Text};
    case TColors::BtnText:
        return {P::Active, P::ButtonText};
    case TColors::InactiveCaptionText:
        return {P::Inactive, P::WindowText};
    case TColors::BtnHighlight:
        return {P::Active, P::Light};
    case TColors::DkShadow3D:
        return {P::Active, P::Shadow};
    case TColors::Light3D:
        return {P::Active, P::Midlight};
    case TColors::InfoText:
        return {P::Active, P::ToolTipText};
    case TColors::InfoBk:
        return {P::Active, P::ToolTipBase};
    case TColors::HotLight:
        return {P::Active, P::Link};
    case TColors::GradientActiveCaption:
        return {P::Active, P::Highlight};
    case TColors::GradientInactiveCaption:
        return {P::Active, P::AlternateBase};
    case TColors::MenuHighlight:
        return {P::Active, P::Highlight};
    case TColors::MenuBar:
        return {P::Active, P::Window};
    // A system index with no case of its own is drawn as the button face.
    default:
        return {P::Active, P::Button};
    }
}

} // namespace

QColor ToQColor(TColor colour) {
    // The application palette is read on every call, so a change of desktop palette shows at the
    // next redraw.
    return ToQColor(colour, QApplication::palette());
}

QColor ToQColor(TColor colour, const QPalette& palette) {
    // Plain RGB colours do not depend on the palette.
    if (!TColors::IsSystem(colour))
        return QColor(TColors::Red(colour), TColors::Green(colour), TColors::Blue(colour));
    const int index = TColors::SystemIndexOf(colour);
    const RoleOf r = PaletteRole(index);
    QColor c = palette.color(r.group, r.role);
    // The gradient caption is the pale end of the caption's gradient.
    if (index == TColors::GradientActiveCaption) c = c.lighter(170);
    return c;
}

TColor FromQColor(const QColor& colour) {
    // The result is always RGB. A system colour that has passed through ToQColor and then this
    // function no longer follows the desktop palette.
    return TColors::Rgb(colour.red(), colour.green(), colour.blue());
}
