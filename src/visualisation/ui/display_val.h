// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TDisplayVAL: a read-only edit box that shows one register's value and unit.

#include "visualisation/tcolor.h"
#include "visualisation/ui/display_widget.h"

#include <QFont>
#include <QLineEdit>
#include <QString>

#include <optional>

class TFEditDispVal;

class TDisplayVAL : public QLineEdit, public TDisplayWidget {
    Q_OBJECT
    Q_INTERFACES(TDisplayWidget)
public:
    using Section = ProjectValue;
    using Editor = TFEditDispVal;

    // Read-only, width 20, the height following the font, a hand cursor, text "0".
    explicit TDisplayVAL(QWidget* owner = nullptr);

    TColor Color() const { return color_; } // background
    void SetColor(TColor colour);
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor colour);
    int FontSize() const { return font().pointSize(); }
    // Points. The width becomes 5 x `points` pixels and the height follows the font.
    void SetFontSize(int points);
    // The font its text is drawn with: its own, or a smaller size of it while
    // the text would not fit in the box ("6553.5°C" in a box 5 x the size).
    // The widget's own font, and so its stored size, stays as set.
    QFont TextFont() const;

    // Shows `text`, touching the widget only when it differs from what it
    // shows. While the widget is hidden the text waits for its showing, so a
    // hidden window costs no text layout.
    void ShowText(const QString& text);
    // What the widget shows, or will show once visible.
    QString DisplayText() const { return pending_ ? *pending_ : text(); }

    // As one of the window's widgets (display_val_kind.cpp): the value and
    // unit of the first slot of its name.
    QWidget* Widget() override { return this; }
    void ShowSnapshot(const VisualisationSnapshot& snapshot) override;
    ProjectWidget ProjectSection() const override;
    void ReadSection(const ProjectValue& section);
    bool Edit(const DisplayEditors& editors) override;
    void ToEditor(TFEditDispVal& editor) const;
    void FromEditor(const TFEditDispVal& editor);
    // "0.0" until its register is first read.
    void StartAsAdded() override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A plain box with a thin border and the text: drawn many times a second,
    // it needs none of the edit box's caret, selection or styled frame.
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyColours();

    // TextFont() for the text, width and font it was last worked out for.
    struct FittedFont {
        QString Text;
        int Width = -1;
        QFont Designed;
        QFont Font;
    };
    mutable FittedFont fitted_;

    TColor color_ = TColors::System(TColors::Window);
    TColor fontColor_ = TColors::System(TColors::WindowText);
    std::optional<QString> pending_;
};
