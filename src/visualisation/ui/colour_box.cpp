// SPDX-License-Identifier: GPL-3.0-or-later
#include "visualisation/ui/colour_box.h"

#include "texts/message_table.h"
#include "visualisation/ui/tcolor_qt.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

#include <array>

namespace {

// A listed colour with its name in both languages. The UTF-8 text becomes a QString only when it
// is shown.
struct NamedColour {
    TColor Colour;
    const char* Polish; // UTF-8
    const char* English;
};

using namespace TColors;

// The sixteen basic colours, listed first and in this order. The first one is the box's starting
// selection.
const std::array<NamedColour, 16> StandardColours{{
    {Rgb(0, 0, 0), "Czarny", "Black"},
    {Rgb(128, 0, 0), "Kasztanowy", "Maroon"},
    {Rgb(0, 128, 0), "Zielony", "Green"},
    {Rgb(128, 128, 0), "Oliwkowy", "Olive"},
    {Rgb(0, 0, 128), "Granatowy", "Navy"},
    {Rgb(128, 0, 128), "Purpurowy", "Purple"},
    {Rgb(0, 128, 128), "Morski", "Teal"},
    {Rgb(128, 128, 128), "Szary", "Grey"},
    {Rgb(192, 192, 192), "Srebrny", "Silver"},
    {Rgb(255, 0, 0), "Czerwony", "Red"},
    {Rgb(0, 255, 0), "Limonkowy", "Lime"},
    {Rgb(255, 255, 0), "Żółty", "Yellow"},
    {Rgb(0, 0, 255), "Niebieski", "Blue"},
    {Rgb(255, 0, 255), "Fuksja", "Fuchsia"},
    {Rgb(0, 255, 255), "Turkusowy", "Aqua"},
    {Rgb(255, 255, 255), "Biały", "White"},
}};

// Listed only when the box is asked for system colours. It follows SystemIndex, which has no index
// 25, so it has 30 entries.
const std::array<NamedColour, 30> SystemColours{{
    {System(ScrollBar), "Pasek przewijania", "Scroll bar"},
    {System(Background), "Pulpit", "Desktop"},
    {System(ActiveCaption), "Tytuł aktywnego okna", "Active window title"},
    {System(InactiveCaption), "Tytuł nieaktywnego okna", "Inactive window title"},
    {System(Menu), "Menu", "Menu"},
    {System(Window), "Tło okna", "Window background"},
    {System(WindowFrame), "Ramka okna", "Window frame"},
    {System(MenuText), "Tekst menu", "Menu text"},
    {System(WindowText), "Tekst okna", "Window text"},
    {System(CaptionText), "Tekst tytułu okna", "Window title text"},
    {System(ActiveBorder), "Obramowanie aktywne", "Active border"},
    {System(InactiveBorder), "Obramowanie nieaktywne", "Inactive border"},
    {System(AppWorkSpace), "Obszar roboczy", "Application workspace"},
    {System(Highlight), "Zaznaczenie", "Highlight"},
    {System(HighlightText), "Tekst zaznaczenia", "Highlighted text"},
    {System(BtnFace), "Powierzchnia przycisku", "Button face"},
    {System(BtnShadow), "Cień przycisku", "Button shadow"},
    {System(GrayText), "Tekst nieaktywny", "Greyed text"},
    {System(BtnText), "Tekst przycisku", "Button text"},
    {System(InactiveCaptionText), "Tekst tytułu nieaktywnego", "Inactive title text"},
    {System(BtnHighlight), "Podświetlenie przycisku", "Button highlight"},
    {System(DkShadow3D), "Ciemny cień 3D", "3D dark shadow"},
    {System(Light3D), "Jasna krawędź 3D", "3D light edge"},
    {System(InfoText), "Tekst podpowiedzi", "Tooltip text"},
    {System(InfoBk), "Tło podpowiedzi", "Tooltip background"},
    {System(HotLight), "Aktywne łącze", "Hot link"},
    {System(GradientActiveCaption), "Gradient tytułu aktywnego", "Active title gradient"},
    {System(GradientInactiveCaption), "Gradient tytułu nieaktywnego", "Inactive title gradient"},
    {System(MenuHighlight), "Zaznaczenie menu", "Menu highlight"},
    {System(MenuBar), "Pasek menu", "Menu bar"},
}};

// These roles hold the TColor an item stands for and its Entry kind. The picker item has no
// ColourRole.
constexpr int ColourRole = Qt::UserRole;
constexpr int EntryRole = Qt::UserRole + 1;
// Also set as the box's icon size, so swatches are shown unscaled.
const QSize SwatchSize(22, 14);

QPixmap Swatch(TColor colour) {
    QPixmap pixmap(SwatchSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.setBrush(ToQColor(colour));
    // The rectangle is one pixel smaller than the pixmap because a 1-pixel outline reaches one
    // pixel past the rectangle's size. This keeps the black frame inside.
    p.drawRect(QRect(QPoint(0, 0), SwatchSize - QSize(1, 1)));
    return pixmap;
}

// Builds the message table anew on every call.
QString Text(int key, Language language) {
    return MessageTable(VisualisationMessages::Entries()).Text(key, language);
}

const char* NameIn(const NamedColour& c, Language language) {
    return language == Language::English ? c.English : c.Polish;
}

std::optional<QColor> AskWithColourDialog(const QColor& initial, QWidget* parent,
                                          Language language) {
    const QColor chosen = QColorDialog::getColor(
        initial, parent, Text(VisualisationMessages::ColourDialogCaption, language));
    // An invalid colour means the dialog was cancelled. It becomes nullopt so the caller can
    // restore the earlier item.
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

} // namespace

QString ColourName(TColor colour, Language language) {
    // Standard and system values never overlap, because system colours are negative. An unlisted
    // system colour shows its index, and any other colour shows six hex digits in red, green, blue
    // order: Rgb(18,52,86) gives "123456".
    for (const auto& c : StandardColours)
        if (c.Colour == colour) return QString::fromUtf8(NameIn(c, language));
    for (const auto& c : SystemColours)
        if (c.Colour == colour) return QString::fromUtf8(NameIn(c, language));
    if (IsSystem(colour))
        return Text(VisualisationMessages::SystemColour, language).arg(SystemIndexOf(colour));
    const QString hex = QStringLiteral("%1%2%3")
                            .arg(Red(colour), 2, 16, QLatin1Char('0'))
                            .arg(Green(colour), 2, 16, QLatin1Char('0'))
                            .arg(Blue(colour), 2, 16, QLatin1Char('0'))
                            .toUpper();
    return Text(VisualisationMessages::CustomColour, language).arg(hex);
}

TColourBox::TColourBox(bool listSystemColours, QWidget* parent)
    : QComboBox(parent), PickColour([this](const QColor& initial, QWidget* parent) {
          return AskWithColourDialog(initial, parent, language_);
      }),
      selected_(StandardColours[0].Colour) {
    setIconSize(SwatchSize);
    // quiet_ stops the filling and the first selection from announcing a colour. The signal is
    // also connected only after the box is filled.
    quiet_ = true;
    for (const auto& c : StandardColours)
        AddColour(c.Colour, Entry::Listed);
    if (listSystemColours)
        for (const auto& c : SystemColours)
            AddColour(c.Colour, Entry::Listed);
    addItem(Text(VisualisationMessages::OtherColour, language_));
    // The picker is always the last item; a custom colour is inserted just above it.
    setItemData(count() - 1, static_cast<int>(Entry::Picker), EntryRole);
    setCurrentIndex(0);
    quiet_ = false;
    connect(this, &QComboBox::currentIndexChanged, this, &TColourBox::IndexChanged);
}

void TColourBox::SetLanguage(Language language) {
    language_ = language;
    // Every item's text is rebuilt from its stored colour, so the custom entry is renamed too.
    for (int i = 0; i < count(); ++i)
        setItemText(i, EntryAt(i) == Entry::Picker
                           ? Text(VisualisationMessages::OtherColour, language)
                           : ColourName(itemData(i, ColourRole).toInt(), language));
}

void TColourBox::AddColour(TColor colour, Entry entry) {
    addItem(QIcon(Swatch(colour)), ColourName(colour, language_));
    setItemData(count() - 1, colour, ColourRole);
    setItemData(count() - 1, static_cast<int>(entry), EntryRole);
}

TColourBox::Entry TColourBox::EntryAt(int index) const {
    return static_cast<Entry>(itemData(index, EntryRole).toInt());
}

// The first match wins. The picker is skipped because its missing ColourRole reads as 0 through
// toInt(), which would match black.
int TColourBox::IndexOf(TColor colour) const {
    for (int i = 0; i < count(); ++i)
        if (EntryAt(i) != Entry::Picker && itemData(i, ColourRole).toInt() == colour) return i;
    return -1;
}

// At most one custom item exists, because SetSelected reuses it rather than adding another.
int TColourBox::CustomIndex() const {
    for (int i = 0; i < count(); ++i)
        if (EntryAt(i) == Entry::Custom) return i;
    return -1;
}

// Changes the shown item without announcing anything.
void TColourBox::Select(int index) {
    quiet_ = true;
    setCurrentIndex(index);
    quiet_ = false;
}

void TColourBox::SetSelected(TColor colour) {
    int index = IndexOf(colour);
    // An unlisted colour takes the single custom item, replacing the colour it held before.
    if (index < 0) {
        index = CustomIndex();
        quiet_ = true;
        if (index < 0) {
            // count() - 1 is the picker's index, so inserting there pushes the picker down and
            // keeps it last.
            index = count() - 1; // just above the picker
            insertItem(index, QString());
            setItemData(index, static_cast<int>(Entry::Custom), EntryRole);
        }
        setItemIcon(index, QIcon(Swatch(colour)));
        setItemText(index, ColourName(colour, language_));
        setItemData(index, colour, ColourRole);
        quiet_ = false;
    }
    // Announce runs even though the index change was silent, so a new colour is reported once and
    // an unchanged colour not at all.
    Select(index);
    Announce(colour);
}

void TColourBox::IndexChanged(int index) {
    // quiet_ covers the changes this class makes itself. Index -1 means the box has no current
    // item.
    if (quiet_ || index < 0) return;
    if (EntryAt(index) == Entry::Picker) {
        // Choosing the picker opens the dialog, and the box shows the picker until AskForColour
        // moves it to the new colour or back.
        AskForColour();
        return;
    }
    Announce(itemData(index, ColourRole).toInt());
}

void TColourBox::AskForColour() {
    // The dialog starts at the colour last announced.
    const std::optional<QColor> chosen = PickColour(ToQColor(selected_), this);
    if (chosen)
        SetSelected(FromQColor(*chosen));
    else
        Select(IndexOf(selected_)); // back to the colour it had
}

void TColourBox::Announce(TColor colour) {
    // Equal colours do not emit, so choosing the current colour again is silent.
    if (colour == selected_) return;
    selected_ = colour;
    emit ColourChanged(colour);
}
