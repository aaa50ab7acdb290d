// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the next modal dialog of a test: once one is up, `answer` is called
// with it (and must close it). A test never leaves a dialog waiting.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                timer_.stop();
                answered_ = true;
                answer_(modal);
            }
        });
        timer_.start();
    }
    bool Answered() const { return answered_; }

private:
    std::function<void(QWidget*)> answer_;
    QTimer timer_;
    bool answered_ = false;
};
