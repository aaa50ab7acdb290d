#pragma once
// TDisplayBARGRAPH: a progress bar from 0 to its maximum, horizontal or vertical.

#include <QString>
#include <QWidget>

class TDisplayBARGRAPH : public QWidget {
    Q_OBJECT
public:
    // Vertical, 10 x 100, maximum 255, position 0, a hand cursor.
    explicit TDisplayBARGRAPH(QWidget* owner = nullptr);

    QString RegisterName;

    // 0 horizontal, 1 vertical (BarHorizontal, BarVertical).
    int Orientation() const { return orientation_; }
    void SetOrientation(int orientation);
    int Minimum() const { return 0; } // always
    int Maximum() const { return maximum_; }
    // A negative maximum is taken as 0.
    void SetMaximum(int maximum);
    // Any number is kept; one outside 0..Maximum() shows as a full or an empty bar.
    int Position() const { return position_; }
    void SetPosition(int position);
    int Step() const { return 1; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int orientation_ = 1;
    int maximum_ = 255;
    int position_ = 0;
};
