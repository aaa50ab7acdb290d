// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TConnectionBar: the row of buttons at the top of the main window:
// "Połącz", "Rozłącz", "Ukryj" and the help button.

#include <QWidget>

class QPushButton;
class QToolButton;

class TConnectionBar : public QWidget {
    Q_OBJECT
public:
    explicit TConnectionBar(QWidget* parent = nullptr);

    // Connect while not connected, disconnect while connected (or waiting
    // for the converter to come back).
    void ShowConnected(bool connected);

signals:
    void connectRequested();
    void disconnectRequested();
    void minimizeRequested();
    void helpRequested();

private:
    QPushButton* connect_ = nullptr;
    QPushButton* disconnect_ = nullptr;
};
