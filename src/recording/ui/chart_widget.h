// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TChart: the line chart on QCustomPlot. Title on top, the plot area with the
// time axis "Czas (s)" below it and the value axis left (both set by the
// program only), and on the right the legend, whose entries show the series
// title with the line symbol to its right. Right of the legend a column is
// left free for the series check boxes, which are the page's.

#include "recording/chart_columns.h"

#include <qcustomplot.h>

#include <array>
#include <cstdint>
#include <vector>

class ChartSeriesStore;

// One line series: 2 px, no point marks, drawn from a store of the chart's
// state (chart_series_store.h) without a copy of its points. However many
// points the store holds, a repaint draws at most one vertical span per
// pixel column and a line between columns that lie apart (chart_columns.h).
// Its title (the legend text) is the property "title", so the window's text
// table reaches it by objectName.
class TChartSeries : public QCPAbstractPlottable {
    Q_OBJECT
    Q_PROPERTY(QString title READ name WRITE SetTitle)
public:
    TChartSeries(QCPAxis* keyAxis, QCPAxis* valueAxis, const QColor& colour);
    void SetTitle(const QString& title) { setName(title); }
    // Draws the points of `store` from now on (null: none); the store must
    // outlive the series or be replaced first.
    void ShowPoints(const ChartSeriesStore* store) { store_ = store; }
    const ChartSeriesStore* Points() const { return store_; }

    double selectTest(const QPointF& pos, bool onlySelectable,
                      QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    // The store's points as columns of the plot as it is laid out now; kept
    // while neither the points nor the axes changed.
    const std::vector<ChartColumn>& Columns();

    const ChartSeriesStore* store_ = nullptr;
    ChartColumns columns_;
    const ChartSeriesStore* columnsStore_ = nullptr;
    uint64_t columnsRevision_ = 0;
    ChartColumnGrid columnsGrid_;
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
