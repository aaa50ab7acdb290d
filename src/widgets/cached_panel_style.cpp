// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/cached_panel_style.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOption>

namespace {

// Everything of an option that the drawing of a kept element reads.
struct PictureKey {
    int Element = 0;
    QSize Size;
    uint State = 0;
    qint64 Palette = 0;
    qreal Ratio = 1;
    int LineWidth = 0, MidLineWidth = 0, Features = 0, Shape = 0;

    // Compares every field, including Ratio and MidLineWidth, which the hash leaves out. Keys that
    // differ only there share a bucket and are told apart here.
    bool operator==(const PictureKey&) const = default;
};

size_t qHash(const PictureKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.Element, k.Size.width(), k.Size.height(), k.State, k.Palette,
                      k.LineWidth, k.Features, k.Shape);
}

// False for an element or option not kept as a picture.
bool MakeKey(QStyle::PrimitiveElement element, const QStyleOption* option, qreal ratio,
             PictureKey& key) {
    // These fields are filled for any element, but the key is only used when true is returned.
    key.Element = element;
    key.Size = option->rect.size();
    key.State = static_cast<uint>(option->state);
    key.Palette = option->palette.cacheKey();
    key.Ratio = ratio;
    // Only a line edit's panel and a group box's frame are kept as pictures; every other element
    // is drawn afresh.
    if (element != QStyle::PE_PanelLineEdit && element != QStyle::PE_FrameGroupBox) return false;
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    // An option that is not a frame option lacks the frame fields the key needs, so it is drawn
    // afresh.
    if (!frame) return false;
    key.LineWidth = frame->lineWidth;
    key.MidLineWidth = frame->midLineWidth;
    key.Features = static_cast<int>(frame->features);
    key.Shape = static_cast<int>(frame->frameShape);
    return true;
}

class TCachedPanelStyle final : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // Without a paint device the ratio falls back to 1, so the picture is drawn at one device
        // pixel per logical pixel.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        PictureKey key;
        // An empty rect, or any scale, rotation, shear or projection on the painter, goes to the
        // base style directly. A plain translation is kept because the picture is drawn at the
        // option's top-left.
        if (option->rect.isEmpty() || painter->deviceTransform().type() > QTransform::TxTranslate ||
            !MakeKey(element, option, ratio, key)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        auto found = pictures_.constFind(key);
        if (found == pictures_.cend()) {
            // A handful are in use at a time; the others went with a resize
            // or a palette change.
            const qint64 bytes = qint64(option->rect.width() * ratio) *
                                 qint64(option->rect.height() * ratio) * 4;
            // Going over the limit drops every kept picture at once, not just the oldest ones, and
            // the count starts again from this one.
            if (bytes_ + bytes > MaxBytes) {
                pictures_.clear();
                bytes_ = 0;
            }
            bytes_ += bytes;
            // Sized in device pixels; the ratio set next makes it cover the option's logical size,
            // so it stays sharp on high-density screens.
            QPixmap picture(option->rect.size() * ratio);
            picture.setDevicePixelRatio(ratio);
            picture.fill(Qt::transparent);
            QPainter p(&picture);
            // The base style draws at the option's own position, so shifting by its top-left lands
            // the drawing at the picture's origin.
            p.translate(-option->rect.topLeft());
            QProxyStyle::drawPrimitive(element, option, &p, widget);
            p.end();
            found = pictures_.insert(key, picture);
        }
        // Drawn at the same top-left the base style would have used, so a translated painter still
        // places it right.
        painter->drawPixmap(option->rect.topLeft(), *found);
    }

private:
    // 16 << 20 is 16,777,216 bytes, compared against the summed estimates rather than real pixmap
    // memory.
    static constexpr qint64 MaxBytes = 16 << 20;
    // The GUI thread's.
    mutable QHash<PictureKey, QPixmap> pictures_;
    // The sum of the byte estimates of the pictures in pictures_; it is reset together with them.
    mutable qint64 bytes_ = 0;
};

} // namespace

QStyle* CachedPanelStyle() {
    // Built on the first call and never deleted; every later call returns the same instance.
    static QStyle* const style = new TCachedPanelStyle;
    return style;
}
