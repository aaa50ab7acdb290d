// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small round signal lamp: lit in its colour, or dark.

#include <QColor>
#include <QWidget>

class TLamp : public QWidget {
    Q_OBJECT
public:
    explicit TLamp(QWidget* parent = nullptr, QColor colour = QColor(0, 200, 0));

    bool Status() const { return on_; }
    void SetStatus(bool on);
    QColor Colour() const { return colour_; }

    QSize sizeHint() const override { return {17, 17}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
    bool on_ = false;
};
