#pragma once
// TDisplayTEXT: a static text label. It carries a register name through the
// project file but never shows a register.

#include "visualisation/tcolor.h"

#include <QLabel>
#include <QString>

class TDisplayTEXT : public QLabel {
    Q_OBJECT
public:
    // Sized to its text and font, a hand cursor, caption "Text".
    explicit TDisplayTEXT(QWidget* owner = nullptr);

    QString RegisterName;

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

protected:
    void changeEvent(QEvent* event) override;

private:
    void ApplyColours();

    TColor color_ = TColors::BtnFaceColour;
    TColor fontColor_ = TColors::System(TColors::WindowText);
    bool transparent_ = false;
};
