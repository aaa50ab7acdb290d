// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers every message box that comes up while it lives (with its default or
// first button) and records what each one said. Other modal windows, such as a
// dialog under test, are left alone.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

struct ShownMessageBox {
    QString Text;
    QString Caption;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    int ButtonCount = 0;
};

// For ModalAnswer: answers the message box with `button` and keeps what it
// said in `shown`; any other modal window fails the test and is closed.
inline std::function<void(QWidget*)> AnswerMessageBox(QMessageBox::StandardButton button,
                                                      ShownMessageBox& shown) {
    return [button, &shown](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            ADD_FAILURE() << "a message box was expected";
            modal->close();
            return;
        }
        shown = {box->text(), box->windowTitle(), box->icon(),
                 static_cast<int>(box->buttons().size())};
        box->button(button)->click();
    };
}

class MessageBoxRecorder {
public:
    MessageBoxRecorder() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            boxes_.push_back({box->text(), box->windowTitle(), box->icon(),
                              static_cast<int>(box->buttons().size())});
            QAbstractButton* button = static_cast<QAbstractButton*>(box->defaultButton());
            if (!button && !box->buttons().isEmpty()) button = box->buttons().constFirst();
            if (button) button->click();
        });
        timer_.start();
    }

    const std::vector<ShownMessageBox>& Boxes() const { return boxes_; }
    void Clear() { boxes_.clear(); }

private:
    QTimer timer_;
    std::vector<ShownMessageBox> boxes_;
};
