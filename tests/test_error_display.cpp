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

TEST(EscapedError, HandlerFailureIsShownAndTheProgramGoesOn) {
    QPushButton button("go");
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        if (++clicks == 1) throw std::runtime_error("Nie można odczytać pliku tło.bmp");
    });

    QString shownText, shownCaption;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    ModalAnswer answer([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        shownCaption = box->windowTitle();
        shownIcon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(&button, Qt::LeftButton);

    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(shownText, QString("Nie można odczytać pliku tło.bmp"));
    EXPECT_EQ(shownCaption, QString("TELMARO"));
    EXPECT_EQ(shownIcon, QMessageBox::Critical);

    // The next event is handled as usual, without a box.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(EscapedError, QueuedCallFailureIsShownToo) {
    bool shown = false;
    ModalAnswer answer([&](QWidget* modal) {
        shown = qobject_cast<QMessageBox*>(modal) != nullptr;
        modal->close();
    });
    QObject context;
    QMetaObject::invokeMethod(
        &context, [] { throw std::logic_error("list line does not convert"); },
        Qt::QueuedConnection);
    QCoreApplication::sendPostedEvents(&context);
    EXPECT_TRUE(shown);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TelmaroApplication app(argc, argv);
    QApplication::setApplicationName("TELMARO");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
