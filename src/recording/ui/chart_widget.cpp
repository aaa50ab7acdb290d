// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/ui/chart_widget.h"

#include "recording/chart_series_store.h"

#include <algorithm>

namespace {

const std::array<QColor, TChart::SeriesCount> SeriesColours = {
    QColor(0, 0, 255),     QColor(255, 0, 0),     QColor(0, 255, 64),   QColor(255, 128, 0),
    QColor(128, 0, 255),   QColor(0, 128, 192),   QColor(128, 128, 64), QColor(0, 242, 128),
    QColor(108, 49, 49),   QColor(111, 239, 253), QColor(118, 54, 188), QColor(231, 242, 17),
    QColor(228, 231, 231), QColor(158, 214, 150), QColor(0, 0, 0),      QColor(22, 103, 141),
};

// A legend entry with the text first and the line symbol to its right; the
// symbols of all entries line up, as the legend gives its entries one width.
class TChartLegendItem : public QCPPlottableLegendItem {
public:
    using QCPPlottableLegendItem::QCPPlottableLegendItem;

protected:
    void draw(QCPPainter* painter) override {
        if (!mPlottable) return;
        painter->setFont(getFont());
        painter->setPen(QPen(getTextColor()));
        const QSize icon = mParentLegend->iconSize();
        const QRect text(mRect.left(), mRect.top(),
                         mRect.width() - icon.width() - mParentLegend->iconTextPadding(),
                         mRect.height());
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                          mPlottable->name());
        const int y = mRect.top() + mRect.height() / 2;
        painter->setPen(mPlottable->pen());
        painter->drawLine(QLineF(mRect.right() - icon.width() + 1, y, mRect.right(), y));
    }

    QSize minimumOuterSizeHint() const override {
        if (!mPlottable) return {};
        const QSize icon = mParentLegend->iconSize();
        const QFontMetrics metrics(getFont());
        const QSize text = metrics.size(0, mPlottable->name());
        return {text.width() + mParentLegend->iconTextPadding() + icon.width() + mMargins.left() +
                    mMargins.right(),
                std::max(text.height(), icon.height()) + mMargins.top() + mMargins.bottom()};
    }
};

} // namespace

TChartSeries::TChartSeries(QCPAxis* keyAxis, QCPAxis* valueAxis, const QColor& colour)
    : QCPAbstractPlottable(keyAxis, valueAxis) {
    setPen(QPen(colour, 2));
    setBrush(Qt::NoBrush);
    setSelectable(QCP::stNone);
}

double TChartSeries::selectTest(const QPointF&, bool, QVariant*) const {
    return -1; // nothing on the chart is picked with the mouse
}

QCPRange TChartSeries::getKeyRange(bool& foundRange, QCP::SignDomain) const {
    foundRange = store_ && !store_->Empty();
    QCPRange range(0, 0);
    bool first = true;
    if (foundRange)
        store_->ForEachPoint([&](const ChartSeriesStore::Point& p) {
            if (first) range = QCPRange(p.X, p.X);
            range.expand(p.X);
            first = false;
        });
    return range;
}

QCPRange TChartSeries::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const {
    foundRange = store_ && !store_->Empty();
    QCPRange range(0, 0);
    bool first = true;
    if (foundRange)
        store_->ForEachPoint([&](const ChartSeriesStore::Point& p) {
            const auto y = static_cast<double>(p.Y);
            if (first) range = QCPRange(y, y);
            range.expand(y);
            first = false;
        });
    return range;
}

const std::vector<ChartColumn>& TChartSeries::Columns() {
    const QCPRange keys = keyAxis()->range();
    const ChartColumnGrid grid{keys.lower, keys.upper, keyAxis()->axisRect()->width()};
    if (store_ != columnsStore_ || store_->Revision() != columnsRevision_ || grid != columnsGrid_) {
        columns_.Start(grid);
        store_->ForEachPoint(
            [this](const ChartSeriesStore::Point& p) { columns_.Add(p.X, p.Y); });
        columns_.Finish();
        columnsStore_ = store_;
        columnsRevision_ = store_->Revision();
        columnsGrid_ = grid;
    }
    return columns_.Columns();
}

void TChartSeries::draw(QCPPainter* painter) {
    if (!store_ || store_->Empty() || !keyAxis() || !valueAxis()) return;
    if (mPen.style() == Qt::NoPen || mPen.color().alpha() == 0) return;
    const std::vector<ChartColumn>& columns = Columns();
    if (columns.empty()) return;

    // A column's span is a pen's width of whole pixels about the column
    // (a plain fill), which a line through its points would cover too.
    const int width = std::max(1, qRound(mPen.widthF()));
    const QRect area = keyAxis()->axisRect()->rect();
    const int spanLeft = area.left() - width / 2;
    const double edgeX = area.left();
    // Far beyond the plot a value is only a direction; painters do not take
    // any coordinate.
    const double yLow = area.top() - 4.0 * area.height(), yHigh = area.bottom() + 4.0 * area.height();
    QCPAxis* values = valueAxis();
    const auto y = [&](float v) {
        return std::clamp(values->coordToPixel(static_cast<double>(v)), yLow, yHigh);
    };
    const auto span = [&](int column, double a, double b) {
        const int from = qRound(std::min(a, b) - width * 0.5);
        const int to = qRound(std::max(a, b) + width * 0.5);
        painter->fillRect(QRect(spanLeft + column, from, width, std::max(to - from, width)),
                          mPen.color());
    };

    // Over columns without points the line runs straight, from one edge to
    // the other.
    painter->setPen(mPen);
    painter->setBrush(Qt::NoBrush);
    for (size_t i = 1; i < columns.size(); ++i) {
        const ChartColumn& before = columns[i - 1];
        const ChartColumn& c = columns[i];
        if (c.Column - before.Column > 1)
            painter->drawLine(QLineF(edgeX + before.Column + 1, y(before.Leave),
                                     edgeX + c.Column, y(c.Enter)));
    }
    // The spans are whole pixels: without anti-aliasing a painter fills them
    // as plain rectangles instead of rasterising each as a shape.
    painter->setAntialiasing(false);
    for (const ChartColumn& c : columns) {
        const std::initializer_list<double> ends{y(c.Enter), y(c.Min), y(c.Max), y(c.Leave)};
        span(c.Column, std::min(ends), std::max(ends));
    }
}

void TChartSeries::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
    painter->setPen(mPen);
    painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
}

TChart::TChart(QWidget* parent) : QCustomPlot(parent) {
    setObjectName("Chart1");
    setAutoAddPlottableToLegend(false); // the legend takes entries of its own kind

    // Title on top; below it the plot area and the legend column side by side.
    QCPAxisRect* area = axisRect();
    plotLayout()->take(area);
    plotLayout()->simplify();
    QFont titleFont = font();
    titleFont.setPointSize(10);
    titleFont.setBold(true);
    Title = new QCPTextElement(this, QString(), titleFont);
    plotLayout()->addElement(0, 0, Title);
    auto* body = new QCPLayoutGrid;
    plotLayout()->addElement(1, 0, body);
    body->addElement(0, 0, area);
    auto* legendColumn = new QCPLayoutGrid;
    body->addElement(0, 1, legendColumn);
    body->setColumnStretchFactor(1, 0.001); // the legend takes the width it needs
    area->insetLayout()->take(legend);
    legendColumn->addElement(0, 0, legend);
    legendColumn->addElement(1, 0, new QCPLayoutElement(this));
    legendColumn->setRowStretchFactor(0, 0.001); // the legend at the top, at its height
    legendColumn->setMargins(QMargins(4, 6, BoxColumnWidth, 0));
    legend->setVisible(true);
    legend->setIconSize(24, 15); // an entry is at least as high as its check box
    legend->setRowSpacing(0);

    xAxis->setObjectName("ChartTimeAxis"); // its caption is the window's text table's
    xAxis->setRange(0, 1);
    yAxis->setRange(-1, 1);

    for (int n = 0; n < SeriesCount; ++n) {
        auto* series = new TChartSeries(xAxis, yAxis, SeriesColours[static_cast<size_t>(n)]);
        series->setObjectName(QString("Series%1").arg(n + 1));
        auto* entry = new TChartLegendItem(legend, series);
        legend->addItem(entry);
        Series[static_cast<size_t>(n)] = series;
        entries_[static_cast<size_t>(n)] = entry;
    }
}

QRect TChart::LegendEntryRect(int series) const {
    return entries_[static_cast<size_t>(series)]->outerRect();
}

void TChart::PaintInto(QCPPainter& painter, const QRect& area) {
    if (area.isEmpty()) return;
    const int w = std::max(width(), 100);
    const int h = std::max(1, qRound(static_cast<double>(w) * area.height() / area.width()));
    painter.save();
    painter.translate(area.topLeft());
    painter.scale(static_cast<double>(area.width()) / w, static_cast<double>(area.height()) / h);
    toPainter(&painter, w, h);
    painter.restore();
    replot(); // lay it out for the screen again
}
