// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TDisplayTEXT: a static text label. It carries a register name through the
// project file but never shows a register.

#include "visualisation/tcolor.h"
#include "visualisation/ui/display_widget.h"

#include <QLabel>
#include <QString>

class TFEditDispTEXT;

class TDisplayTEXT : public QLabel, public TDisplayWidget {
    Q_OBJECT
    Q_INTERFACES(TDisplayWidget)
public:
    using Section = ProjectText;
    using Editor = TFEditDispTEXT;

    // Sized to its text and font, a hand cursor, caption "Text".
    explicit TDisplayTEXT(QWidget* owner = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    TColor Color() const { return color_; } // background, unless transparent
    void SetColor(TColor colour);
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor colour);
    int FontSize() const { return font().pointSize(); }
    void SetFontSize(int points);
    // The parent shows through the label's background.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);

    // As one of the window's widgets (display_text_kind.cpp): it shows no
    // register, and its editor leaves RegisterName as it is.
    QWidget* Widget() override { return this; }
    void ShowSnapshot(const VisualisationSnapshot&) override {}
    ProjectWidget ProjectSection() const override;
    void ReadSection(const ProjectText& section);
    bool Edit(const DisplayEditors& editors) override;
    void ToEditor(TFEditDispTEXT& editor) const;
    void FromEditor(const TFEditDispTEXT& editor);

protected:
    void changeEvent(QEvent* event) override;

private:
    void ApplyColours();

    TColor color_ = TColors::BtnFaceColour;
    TColor fontColor_ = TColors::System(TColors::WindowText);
    bool transparent_ = false;
};
