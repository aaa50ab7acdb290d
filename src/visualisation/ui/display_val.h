#pragma once
// TDisplayVAL: a read-only edit box that shows one register's value and unit.

#include "visualisation/tcolor.h"

#include <QLineEdit>
#include <QString>

#include <optional>

class TDisplayVAL : public QLineEdit {
    Q_OBJECT
public:
    // Read-only, width 20, the height following the font, a hand cursor, text "0".
    explicit TDisplayVAL(QWidget* owner = nullptr);

    // The Name (without trailing blanks) of the register shown.
    QString RegisterName;

    TColor Color() const { return color_; } // background
    void SetColor(TColor colour);
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor colour);
    int FontSize() const { return font().pointSize(); }
    // Points. The width becomes 5 x `points` pixels and the height follows the font.
    void SetFontSize(int points);

    // Shows `text`, touching the widget only when it differs from what it
    // shows. While the widget is hidden the text waits for its showing, so a
    // hidden window costs no text layout.
    void ShowText(const QString& text);
    // What the widget shows, or will show once visible.
    QString DisplayText() const { return pending_ ? *pending_ : text(); }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A plain box with a thin border and the text: drawn many times a second,
    // it needs none of the edit box's caret, selection or styled frame.
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyColours();

    TColor color_ = TColors::System(TColors::Window);
    TColor fontColor_ = TColors::System(TColors::WindowText);
    std::optional<QString> pending_;
};
