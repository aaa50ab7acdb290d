// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/connection_bar.h"

#include "app/ui/pictures.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

// Builds the buttons and turns each click into a signal of the bar's own, so the main window
// decides what connecting, disconnecting, hiding and help do. Only the connect and disconnect
// buttons are kept as members, because ShowConnected must switch them later.
TConnectionBar::TConnectionBar(QWidget* parent) : QWidget(parent) {
    setObjectName("ConnectionBar");
    auto* bar = new QHBoxLayout(this);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(6);
    connect_ = new QPushButton(this);
    connect_->setObjectName("BtnConnect");
    disconnect_ = new QPushButton(this);
    disconnect_->setObjectName("Btn_Disconnect");
    disconnect_->setEnabled(false); // nothing to disconnect before a connection
    auto* minimize = new QPushButton(this);
    minimize->setObjectName("BtnMinimize");
    auto* help = new QToolButton(this);
    help->setObjectName("BitBtn1");
    help->setIcon(Pictures::Help());
    help->setIconSize({22, 22});
    help->setAutoRaise(true);
    // The three push buttons share one minimum size. The stretch added after them pushes the help
    // button to the right-hand end of the row.
    for (QPushButton* b : {connect_, disconnect_, minimize}) {
        b->setMinimumSize(90, 26);
        bar->addWidget(b);
    }
    bar->addStretch();
    bar->addWidget(help);

    connect(connect_, &QPushButton::clicked, this, &TConnectionBar::connectRequested);
    connect(disconnect_, &QPushButton::clicked, this, &TConnectionBar::disconnectRequested);
    connect(minimize, &QPushButton::clicked, this, &TConnectionBar::minimizeRequested);
    connect(help, &QToolButton::clicked, this, &TConnectionBar::helpRequested);
}

// Exactly one of the two buttons is enabled at a time. The main window also passes true while it
// waits for the converter, so "Rozłącz" stays usable to end that wait.
void TConnectionBar::ShowConnected(bool connected) {
    connect_->setEnabled(!connected);
    disconnect_->setEnabled(connected);
}
