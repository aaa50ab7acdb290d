// SPDX-License-Identifier: GPL-3.0-or-later
// One copy of the program for the tests that run several at once: the real
// windows and session on the config.ini named by the first argument, driven
// over stdin and reporting on stdout, one line each.
//   out: "started <owner 0|1> <caption>" once the window is shown
//   out: "box <caption>|<text>" for every message box (answered with OK)
//   in:  "close <chart title>": sets the chart title, closes the window
//   out: "closed" before the program ends
#include "app/core_session.h"
#include "app/ui/main_window.h"
#include "app/ui/telmaro_application.h"
#include "app/ui/telmaro_program.h"
#include "support/main_window_controls.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void Say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    TelmaroApplication app(argc, argv);
    QApplication::setApplicationName("TELMARO"); // as the program's main() does
    if (argc < 2) return 2;

    QTimer boxes;
    boxes.setInterval(5);
    QObject::connect(&boxes, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            Say("box " + box->windowTitle() + "|" + box->text().replace('\n', ' '));
            box->accept();
        }
    });
    boxes.start();

    TelmaroProgram program(QString::fromLocal8Bit(argv[1]));
    TFMain& window = program.Main();
    window.show();
    Say(QStringLiteral("started %1 %2")
            .arg(program.Session().OwnsConfiguration() ? 1 : 0)
            .arg(window.windowTitle()));

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) return;
        if (line.rfind("close ", 0) == 0) {
            Control<QLineEdit>(window, "Edit_ChartTitle")
                ->setText(QString::fromStdString(line.substr(6)));
            window.close();
        }
    });
    const int result = app.exec();
    Say("closed");
    return result;
}
