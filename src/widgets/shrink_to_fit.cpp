// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/shrink_to_fit.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace {

// QLineEdit keeps this many pixels free on either side of its text.
constexpr int LineEditSideMargin = 2;

bool Fits(const QString& text, const QFont& font, int width) {
    // The line edit scrolls unless the text and a one-pixel cursor fit.
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text)) + 1 <= width;
}

// Sizes a font in whatever unit it was designed in.
class FontSize {
public:
    explicit FontSize(const QFont& font)
        : pixels_(font.pixelSize() > 0), size_(pixels_ ? font.pixelSize() : font.pointSizeF()) {}
    double Size() const { return size_; }
    void Apply(QFont& font, double size) const {
        if (pixels_)
            font.setPixelSize(static_cast<int>(size));
        else
            font.setPointSizeF(size);
    }
    double Step() const { return pixels_ ? 1.0 : 0.5; }
    // The smallest size, given in pixels, in this font's unit.
    double Floor(const QFont& font, int pixels) const {
        if (pixels_ || font.pointSizeF() <= 0) return pixels;
        const double pixelsPerPoint = QFontMetricsF(font).height() / font.pointSizeF();
        return pixelsPerPoint > 0 ? pixels / pixelsPerPoint : pixels;
    }

private:
    bool pixels_;
    double size_;
};

class FontFitter : public QObject {
public:
    FontFitter(QLineEdit* field, int smallestPixelSize)
        : QObject(field), field_(field), inherited_(!field->testAttribute(Qt::WA_SetFont)),
          design_(field->font()), smallestPixelSize_(smallestPixelSize) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, &FontFitter::Fit);
        Fit();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // A font set from outside (the language switch, a parent's font) or a
        // new width: fit again.
        if ((event->type() == QEvent::FontChange && !fitting_) || event->type() == QEvent::Resize)
            Fit();
        return false;
    }

private:
    // The font the field has when its text fits: its own as designed, or
    // its parent's while it had none of its own.
    QFont DesignedFont() const {
        if (inherited_ && field_->parentWidget()) return field_->parentWidget()->font();
        QFont font = field_->font();
        design_.Apply(font, design_.Size());
        return font;
    }

    void Fit() {
        const QFont designed = DesignedFont();
        const QFont font =
            FontToFit(field_->displayText(), designed, TextAreaWidth(field_), smallestPixelSize_);
        fitting_ = true;
        if (font == designed && inherited_) {
            // Back to following the parent, as before any shrinking.
            if (field_->testAttribute(Qt::WA_SetFont)) field_->setFont(QFont());
        } else if (font != field_->font()) {
            field_->setFont(font);
        }
        fitting_ = false;
    }

    QLineEdit* field_;
    const bool inherited_; // the field had no font of its own
    const FontSize design_;
    const int smallestPixelSize_;
    bool fitting_ = false;
};

} // namespace

QFont FontToFit(const QString& text, const QFont& designed, int width, int smallestPixelSize) {
    const FontSize unit(designed);
    const double floor = unit.Floor(designed, smallestPixelSize);
    QFont font = designed;
    for (double size = unit.Size(); !Fits(text, font, width) && size - unit.Step() >= floor;) {
        size -= unit.Step();
        unit.Apply(font, size);
    }
    return font;
}

void ShrinkFontToFit(QLineEdit* field, int smallestPixelSize) {
    new FontFitter(field, smallestPixelSize);
}

int TextAreaWidth(const QLineEdit* field) {
    // As QLineEdit lays out its text when it paints.
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, field)
                                         : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents =
        field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QMargins margins = field->textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * LineEditSideMargin;
}

bool TextFits(const QLineEdit* field) {
    return Fits(field->displayText(), field->font(), TextAreaWidth(field));
}
