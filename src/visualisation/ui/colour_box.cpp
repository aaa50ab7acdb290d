#include "visualisation/ui/colour_box.h"

#include "visualisation/ui/tcolor_qt.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

#include <array>

namespace {

struct NamedColour {
    TColor Colour;
    const char* Name;
};

using namespace TColors;

const std::array<NamedColour, 16> StandardColours{{
    {Rgb(0, 0, 0), "Czarny"},
    {Rgb(128, 0, 0), "Kasztanowy"},
    {Rgb(0, 128, 0), "Zielony"},
    {Rgb(128, 128, 0), "Oliwkowy"},
    {Rgb(0, 0, 128), "Granatowy"},
    {Rgb(128, 0, 128), "Purpurowy"},
    {Rgb(0, 128, 128), "Morski"},
    {Rgb(128, 128, 128), "Szary"},
    {Rgb(192, 192, 192), "Srebrny"},
    {Rgb(255, 0, 0), "Czerwony"},
    {Rgb(0, 255, 0), "Limonkowy"},
    {Rgb(255, 255, 0), "Żółty"},
    {Rgb(0, 0, 255), "Niebieski"},
    {Rgb(255, 0, 255), "Fuksja"},
    {Rgb(0, 255, 255), "Turkusowy"},
    {Rgb(255, 255, 255), "Biały"},
}};

const std::array<NamedColour, 30> SystemColours{{
    {System(ScrollBar), "Pasek przewijania"},
    {System(Background), "Pulpit"},
    {System(ActiveCaption), "Tytuł aktywnego okna"},
    {System(InactiveCaption), "Tytuł nieaktywnego okna"},
    {System(Menu), "Menu"},
    {System(Window), "Tło okna"},
    {System(WindowFrame), "Ramka okna"},
    {System(MenuText), "Tekst menu"},
    {System(WindowText), "Tekst okna"},
    {System(CaptionText), "Tekst tytułu okna"},
    {System(ActiveBorder), "Obramowanie aktywne"},
    {System(InactiveBorder), "Obramowanie nieaktywne"},
    {System(AppWorkSpace), "Obszar roboczy"},
    {System(Highlight), "Zaznaczenie"},
    {System(HighlightText), "Tekst zaznaczenia"},
    {System(BtnFace), "Powierzchnia przycisku"},
    {System(BtnShadow), "Cień przycisku"},
    {System(GrayText), "Tekst nieaktywny"},
    {System(BtnText), "Tekst przycisku"},
    {System(InactiveCaptionText), "Tekst tytułu nieaktywnego"},
    {System(BtnHighlight), "Podświetlenie przycisku"},
    {System(DkShadow3D), "Ciemny cień 3D"},
    {System(Light3D), "Jasna krawędź 3D"},
    {System(InfoText), "Tekst podpowiedzi"},
    {System(InfoBk), "Tło podpowiedzi"},
    {System(HotLight), "Aktywne łącze"},
    {System(GradientActiveCaption), "Gradient tytułu aktywnego"},
    {System(GradientInactiveCaption), "Gradient tytułu nieaktywnego"},
    {System(MenuHighlight), "Zaznaczenie menu"},
    {System(MenuBar), "Pasek menu"},
}};

constexpr int ColourRole = Qt::UserRole;
constexpr int EntryRole = Qt::UserRole + 1;
const QSize SwatchSize(22, 14);

QPixmap Swatch(TColor colour) {
    QPixmap pixmap(SwatchSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.setBrush(ToQColor(colour));
    p.drawRect(QRect(QPoint(0, 0), SwatchSize - QSize(1, 1)));
    return pixmap;
}

std::optional<QColor> AskWithColourDialog(const QColor& initial, QWidget* parent) {
    const QColor chosen = QColorDialog::getColor(initial, parent, QStringLiteral("Kolor"));
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

} // namespace

QString ColourName(TColor colour) {
    for (const auto& c : StandardColours)
        if (c.Colour == colour) return QString::fromUtf8(c.Name);
    for (const auto& c : SystemColours)
        if (c.Colour == colour) return QString::fromUtf8(c.Name);
    if (IsSystem(colour)) return QStringLiteral("Kolor systemowy %1").arg(SystemIndexOf(colour));
    const QString hex = QStringLiteral("%1%2%3")
                            .arg(Red(colour), 2, 16, QLatin1Char('0'))
                            .arg(Green(colour), 2, 16, QLatin1Char('0'))
                            .arg(Blue(colour), 2, 16, QLatin1Char('0'))
                            .toUpper();
    return QStringLiteral("Własny (#%1)").arg(hex);
}

TColourBox::TColourBox(bool listSystemColours, QWidget* parent)
    : QComboBox(parent), PickColour(AskWithColourDialog), selected_(StandardColours[0].Colour) {
    setIconSize(SwatchSize);
    quiet_ = true;
    for (const auto& c : StandardColours)
        AddColour(c.Colour, QString::fromUtf8(c.Name), Entry::Listed);
    if (listSystemColours)
        for (const auto& c : SystemColours)
            AddColour(c.Colour, QString::fromUtf8(c.Name), Entry::Listed);
    addItem(QStringLiteral("Inny kolor..."));
    setItemData(count() - 1, static_cast<int>(Entry::Picker), EntryRole);
    setCurrentIndex(0);
    quiet_ = false;
    connect(this, &QComboBox::currentIndexChanged, this, &TColourBox::IndexChanged);
}

void TColourBox::AddColour(TColor colour, const QString& name, Entry entry) {
    addItem(QIcon(Swatch(colour)), name);
    setItemData(count() - 1, colour, ColourRole);
    setItemData(count() - 1, static_cast<int>(entry), EntryRole);
}

TColourBox::Entry TColourBox::EntryAt(int index) const {
    return static_cast<Entry>(itemData(index, EntryRole).toInt());
}

int TColourBox::IndexOf(TColor colour) const {
    for (int i = 0; i < count(); ++i)
        if (EntryAt(i) != Entry::Picker && itemData(i, ColourRole).toInt() == colour) return i;
    return -1;
}

int TColourBox::CustomIndex() const {
    for (int i = 0; i < count(); ++i)
        if (EntryAt(i) == Entry::Custom) return i;
    return -1;
}

void TColourBox::Select(int index) {
    quiet_ = true;
    setCurrentIndex(index);
    quiet_ = false;
}

void TColourBox::SetSelected(TColor colour) {
    int index = IndexOf(colour);
    if (index < 0) {
        index = CustomIndex();
        quiet_ = true;
        if (index < 0) {
            index = count() - 1; // just above the picker
            insertItem(index, QString());
            setItemData(index, static_cast<int>(Entry::Custom), EntryRole);
        }
        setItemIcon(index, QIcon(Swatch(colour)));
        setItemText(index, ColourName(colour));
        setItemData(index, colour, ColourRole);
        quiet_ = false;
    }
    Select(index);
    Announce(colour);
}

void TColourBox::IndexChanged(int index) {
    if (quiet_ || index < 0) return;
    if (EntryAt(index) == Entry::Picker) {
        AskForColour();
        return;
    }
    Announce(itemData(index, ColourRole).toInt());
}

void TColourBox::AskForColour() {
    const std::optional<QColor> chosen = PickColour(ToQColor(selected_), this);
    if (chosen)
        SetSelected(FromQColor(*chosen));
    else
        Select(IndexOf(selected_)); // back to the colour it had
}

void TColourBox::Announce(TColor colour) {
    if (colour == selected_) return;
    selected_ = colour;
    emit ColourChanged(colour);
}
