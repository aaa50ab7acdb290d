// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours as visualisation projects store them: one 32-bit value written as a
// signed decimal. An RGB colour is red + 256 x green + 65536 x blue (white is
// 16777215, black 0); a system colour is 0xFF000000 | its index among the
// desktop's colours, so it reads negative (the button face is -16777201).
// Widgets keep the TColor they were given, so a system colour is saved again
// as the same system colour; only drawing turns it into the desktop's colour
// (ui/tcolor_qt.h).

#include <cstdint>

using TColor = int32_t;

namespace TColors {

// Indexes of the desktop's colours, as system colours carry them.
enum SystemIndex : int {
    ScrollBar = 0,
    Background = 1,
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkSpace = 12,
    Highlight = 13,
    HighlightText = 14,
    BtnFace = 15,
    BtnShadow = 16,
    GrayText = 17,
    BtnText = 18,
    InactiveCaptionText = 19,
    BtnHighlight = 20,
    DkShadow3D = 21,
    Light3D = 22,
    InfoText = 23,
    InfoBk = 24,
    HotLight = 26,
    GradientActiveCaption = 27,
    GradientInactiveCaption = 28,
    MenuHighlight = 29,
    MenuBar = 30,
};
inline constexpr int SystemIndexCount = 31;

constexpr TColor Rgb(int red, int green, int blue) {
    return static_cast<TColor>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}
constexpr int Red(TColor c) {
    return c & 0xFF;
}
constexpr int Green(TColor c) {
    return (c >> 8) & 0xFF;
}
constexpr int Blue(TColor c) {
    return (c >> 16) & 0xFF;
}

constexpr bool IsSystem(TColor c) {
    return (static_cast<uint32_t>(c) >> 24) == 0xFFu;
}
constexpr int SystemIndexOf(TColor c) {
    return c & 0xFF;
}
constexpr TColor System(int index) {
    return static_cast<TColor>(0xFF000000u | static_cast<uint32_t>(index & 0xFF));
}

inline constexpr TColor White = Rgb(255, 255, 255);
inline constexpr TColor Black = Rgb(0, 0, 0);
inline constexpr TColor BtnFaceColour = System(BtnFace); // -16777201

static_assert(White == 16777215 && BtnFaceColour == -16777201);

} // namespace TColors
