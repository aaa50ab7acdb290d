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
    : QCPGraph(keyAxis, valueAxis) {
    setPen(QPen(colour, 2));
    setLineStyle(lsLine);
    setScatterStyle(QCPScatterStyle::ssNone);
}

void TChartSeries::ShowPoints(const ChartSeriesStore& store) {
    if (shownStore_ == &store && shownRevision_ == store.Revision()) return;
    QVector<QCPGraphData> points;
    points.reserve(static_cast<qsizetype>(store.PointCountBound()));
    store.ForEachPoint([&](const ChartSeriesStore::Point& p) {
        points.append(QCPGraphData(p.X, static_cast<double>(p.Y)));
    });
    data()->set(points, true);
    shownStore_ = &store;
    shownRevision_ = store.Revision();
}

void TChartSeries::drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const {
    if (painter->pen().style() == Qt::NoPen || painter->pen().color().alpha() == 0) return;
    if (lines.size() < 2) return;
    applyDefaultAntialiasingHint(painter);
    if (painter->modes().testFlag(QCPPainter::pmVectorized)) {
        painter->drawPolyline(lines.constData(), static_cast<int>(lines.size()));
        return;
    }
    // On pixels a polyline is stroked as one outline, which for a dense line
    // crosses itself thousands of times and takes seconds to fill; segments
    // one by one look the same with the pen's square caps and take milliseconds.
    for (qsizetype i = 1; i < lines.size(); ++i)
        painter->drawLine(QLineF(lines[i - 1], lines[i]));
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
