#pragma once
// TChart: the line chart on QCustomPlot. Title on top, the plot area with the
// time axis "Czas (s)" below it and the value axis left (both set by the
// program only), and on the right the legend, whose entries show the series
// title with the line symbol to its right. Right of the legend a column is
// left free for the series check boxes, which are the page's.

#include <qcustomplot.h>

#include <array>
#include <cstdint>

class ChartSeriesStore;

// One line series: 2 px, no point marks. Its title (the legend text) is the
// property "title", so the window's text table reaches it by objectName.
class TChartSeries : public QCPGraph {
    Q_OBJECT
    Q_PROPERTY(QString title READ name WRITE SetTitle)
public:
    TChartSeries(QCPAxis* keyAxis, QCPAxis* valueAxis, const QColor& colour);
    void SetTitle(const QString& title) { setName(title); }
    // Takes the store's points unless they are the ones shown already.
    void ShowPoints(const ChartSeriesStore& store);

protected:
    void drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const override;

private:
    const ChartSeriesStore* shownStore_ = nullptr;
    uint64_t shownRevision_ = 0;
};

class TChart : public QCustomPlot {
    Q_OBJECT
public:
    static constexpr int SeriesCount = 16;
    static constexpr int BoxColumnWidth = 22; // right of the legend

    explicit TChart(QWidget* parent = nullptr);

    std::array<TChartSeries*, SeriesCount> Series{};
    QCPTextElement* Title = nullptr;

    // Where legend entry `series` (0-based) lies in the widget, as last laid out.
    QRect LegendEntryRect(int series) const;
    // True while the layout is the on-screen one (not a print's or a picture's).
    bool LaidOutOnScreen() const { return viewport() == rect(); }

    // Paints the chart filling `area`: laid out at its on-screen width and the
    // area's shape, then scaled, so texts keep their size against the lines.
    void PaintInto(QCPPainter& painter, const QRect& area);

private:
    std::array<QCPAbstractLegendItem*, SeriesCount> entries_{};
};
