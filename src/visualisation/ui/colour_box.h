// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TColourBox: a drop-down list of colours, each with a swatch and a readable
// name, holding TColor values. It lists the 16 standard colours, optionally the
// desktop's system colours (kept as system values, so they follow the desktop),
// at most one custom colour, and last the entry that asks the user for a colour.

#include "texts/message_table.h"
#include "visualisation/tcolor.h"

#include <QColor>
#include <QComboBox>

#include <functional>
#include <optional>

class TColourBox : public QComboBox {
    Q_OBJECT
public:
    explicit TColourBox(bool listSystemColours, QWidget* parent = nullptr);

    TColor Selected() const { return selected_; }
    // A colour that is not listed becomes the custom entry (replacing an
    // earlier custom colour) and is selected.
    void SetSelected(TColor colour);

    // The names of the colours and of the last entry in `language`; Polish
    // until told otherwise.
    void SetLanguage(Language language);

    // Asks the user for a colour when the last entry is chosen; empty when the
    // user cancelled. A colour dialog unless a test puts its own answer here.
    std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)> PickColour;

signals:
    // Selected() changed, whether by the user or by SetSelected.
    void ColourChanged(TColor colour);

private:
    enum class Entry { Listed, Custom, Picker };

    void AddColour(TColor colour, Entry entry);
    int IndexOf(TColor colour) const;
    int CustomIndex() const;
    Entry EntryAt(int index) const;
    void Select(int index);
    void IndexChanged(int index);
    void AskForColour();
    void Announce(TColor colour);

    TColor selected_;
    bool quiet_ = false; // index changes made here are not the user's
    Language language_ = Language::Polish;
};

// The name the colour box shows for `colour` in `language`: the standard and
// system names, "Własny (#RRGGBB)" for any other colour.
QString ColourName(TColor colour, Language language = Language::Polish);
