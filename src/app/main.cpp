#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("TELMARO");
    QLabel window("TELMARO - Modbus RTU master");
    window.setObjectName("TFMain");
    window.setMinimumSize(480, 120);
    window.setAlignment(Qt::AlignCenter);
    window.show();
    return app.exec();
}
