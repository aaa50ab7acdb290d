// SPDX-License-Identifier: GPL-3.0-or-later
// An exception escaping an event handler is shown in a message box and the
// program goes on. Runs with the program's own application object.
#include "app/ui/telmaro_application.h"
#include "support/modal_answer.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Records the box shown, then closes it with OK.
struct ErrorBoxAnswer {
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    ModalAnswer answer{[this](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        text = box->text();
        caption = box->windowTitle();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    }};
};

// A handler of the program that fails on its first event only.
class FailingOnce : public QObject {
public:
    int handled = 0;
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        if (++handled == 1) throw std::runtime_error("Nie można odczytać pliku tło.bmp");
        return true;
    }
};

TEST(EscapedError, HandlerFailureIsShownAndTheProgramGoesOn) {
    FailingOnce handler;
    ErrorBoxAnswer box;
    QEvent first(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&handler, &first));

    EXPECT_TRUE(box.answer.Answered());
    EXPECT_EQ(box.text, QString("Nie można odczytać pliku tło.bmp"));
    EXPECT_EQ(box.caption, QString("TELMARO"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);

    QEvent second(QEvent::User); // handled as usual, without a box
    EXPECT_TRUE(QCoreApplication::sendEvent(&handler, &second));
    EXPECT_EQ(handler.handled, 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(EscapedError, QueuedCallFailureIsShownToo) {
    ErrorBoxAnswer box;
    QObject context;
    QMetaObject::invokeMethod(
        &context, [] { throw std::logic_error("list line does not convert"); },
        Qt::QueuedConnection);
    QCoreApplication::sendPostedEvents(&context);
    EXPECT_EQ(box.text, QString("list line does not convert"));
}

TEST(EscapedError, ButtonHandlerReportsItsOwnFailure) {
    QPushButton button("Wczytaj");
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        RunReportingErrors([&] {
            if (++clicks == 1) throw std::runtime_error("Slave nr: x");
        });
    });
    ErrorBoxAnswer box;
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(box.text, QString("Slave nr: x"));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TelmaroApplication app(argc, argv);
    QApplication::setApplicationName("TELMARO");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
