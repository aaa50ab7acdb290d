// SPDX-License-Identifier: GPL-3.0-or-later
// telmaro-manualshots DEVICE LANGUAGE OUTDIR: the manual's pictures, taken
// from the real program. It writes the demo configuration and project into a
// temporary folder, starts TELMARO on the bus simulator at DEVICE in LANGUAGE
// ("pl" or "en"), lets values, the chart and a recording run, then grabs each
// page, the register dialog, the frame monitor, the bus statistics, the
// visualisation window and a widget editor into OUTDIR as PNG files. Run under
// an X server (tools/manual-screenshots.sh starts Xvfb and the simulator).
#include "app/ui/chart_page.h"
#include "app/ui/main_window.h"
#include "app/ui/recording_page.h"
#include "app/ui/registers_page.h"
#include "app/ui/telmaro_application.h"
#include "app/ui/telmaro_program.h"
#include "demo_config.h"
#include "demo_project.h"
#include "link/ui/bus_statistics_window.h"
#include "link/ui/transmission_preview.h"
#include "visualisation/ui/display_gauge.h"
#include "visualisation/ui/edit_display_gauge.h"
#include "visualisation/ui/visualisation_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The window's controls by their names, as the program names them.
template <class T> T* Control(const QObject& root, const char* name) {
    return root.findChild<T*>(QString::fromLatin1(name));
}
template <class T> T* Numbered(const QObject& root, const char* prefix, int index) {
    return root.findChild<T*>(QString::fromLatin1(prefix) + QString::number(index + 1));
}
template <class T> T& Part(const QObject& root) {
    return *root.findChild<T*>();
}

void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits up to `ms` for `done`; false when it never came.
bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        Wait(50);
    }
    return true;
}

class Shooter {
public:
    explicit Shooter(const QString& folder) : folder_(folder) {}

    void Grab(QWidget* window, const QString& name) {
        window->raise();
        window->activateWindow();
        Wait(400); // a display tick or two, and the window manager's paint
        const QString path = folder_.absoluteFilePath(name + ".png");
        if (!window->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qUtf8Printable(path));
            failed_ = true;
            return;
        }
        std::printf("%s\n", qUtf8Printable(path));
    }

    // Runs `open` (which shows a modal dialog and returns when it closes) and
    // grabs the dialog, then cancels it.
    void GrabModal(const std::function<void()>& open, const QString& name) {
        bool seen = false;
        QTimer::singleShot(600, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            seen = true;
            Grab(dialog, name);
            dialog->close();
        });
        open();
        if (!seen) {
            std::fprintf(stderr, "no dialog for %s\n", qUtf8Printable(name));
            failed_ = true;
        }
    }

    bool Failed() const { return failed_; }

private:
    QDir folder_;
    bool failed_ = false;
};

} // namespace

int main(int argc, char** argv) {
    TelmaroApplication app(argc, argv);
    QApplication::setApplicationName("TELMARO");
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4 || (args[2] != "pl" && args[2] != "en")) {
        std::fprintf(stderr, "usage: telmaro-manualshots DEVICE pl|en OUTDIR\n");
        return 2;
    }
    const QString device = args[1];
    const Language language = args[2] == "en" ? Language::English : Language::Polish;
    QDir().mkpath(args[3]);

    QTemporaryDir home;
    // The recording goes to its default file in the current folder.
    QDir::setCurrent(home.path());
    const QString config = home.filePath("config.ini");
    const QString project = home.filePath("Visualisation/default.tvp");
    QString message;
    if (!WriteDemoConfig(config, device, message) || !WriteDemoProject(project, message)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
        return 1;
    }

    TelmaroProgram program(config, nullptr, project);
    TFMain& main = program.Main();
    main.SetLanguage(language);
    main.move(20, 20);
    main.show();
    if (!WaitFor([&] { return main.LinkShownConnected(); }, 5000)) {
        std::fprintf(stderr, "TELMARO did not connect to %s\n", qUtf8Printable(device));
        return 1;
    }

    // A recording with its preview and the chart over 10 s of three changing
    // values, both running while the pictures are taken.
    Control<QCheckBox>(main, "Checkbox_AcquistionPreview")->setChecked(true);
    Control<QPushButton>(main, "Btn_AcqStartPause")->click();
    Control<QComboBox>(main, "Cb_ChartTimeWindow")->setCurrentIndex(1);
    for (int series : {1, 2, 3})
        Numbered<QCheckBox>(main, "CB_Chart_R", series)->setChecked(true);
    Control<QPushButton>(main, "Btn_ChartStart")->click();
    Wait(11000);

    Shooter shots(args[3]);
    const struct {
        QWidget* page;
        const char* name;
    } pages[] = {
        {Control<QWidget>(main, "TabSheet1"), "page-live-values"},
        {Control<QWidget>(main, "TabSheet_DataAcquisition"), "page-recording"},
        {Control<QWidget>(main, "TabSheet_Chart"), "page-chart"},
        {Control<QWidget>(main, "TabSheet2"), "page-registers"},
        {Control<QWidget>(main, "TabSheet3"), "page-configuration"},
    };
    for (const auto& p : pages) {
        Control<QTabWidget>(main, "PageControl1")->setCurrentWidget(p.page);
        if (p.page == Control<QWidget>(main, "TabSheet2")) {
            // A register chosen, so the editing panel shows it.
            Control<QTreeWidget>(main, "TreeView1")
                ->setCurrentItem(Control<QTreeWidget>(main, "TreeView1")->topLevelItem(2));
            Part<TRegistersPage>(main).TreeView1DblClick();
        }
        shots.Grab(&main, p.name);
    }

    Control<QTabWidget>(main, "PageControl1")
        ->setCurrentWidget(Control<QWidget>(main, "TabSheet2"));
    shots.GrabModal([&] { Part<TRegistersPage>(main).Edytujwoknie1Click(); }, "register-dialog");

    Control<QPushButton>(main, "Btn_TransmissionPreview")->click();
    program.Preview().CheckBox_FramePreview->setChecked(true);
    Wait(1500);
    shots.Grab(&program.Preview(), "frame-monitor");
    program.Preview().hide();

    Control<QPushButton>(main, "Btn_BusStatistics")->click();
    Wait(3000); // a few passes measured
    shots.Grab(&program.BusStatisticsWindow(), "bus-statistics");
    program.BusStatisticsWindow().hide();

    TFVisualisation& vis = program.Visualisation();
    vis.show();
    vis.move(20, 20);
    shots.Grab(&vis, "visualisation");
    vis.SetEditMode(true);
    // A gauge of a kind the editor offers, so the picture shows its own settings.
    for (TDisplayGAUGE* gauge : vis.findChildren<TDisplayGAUGE*>()) {
        const auto& kinds = TFEditDispGauge::GaugeKindTable;
        if (std::find(kinds.begin(), kinds.end(), gauge->Kind()) == kinds.end()) continue;
        shots.GrabModal([&] { vis.EditGaugeWidget(gauge); }, "visualisation-gauge-editor");
        break;
    }
    vis.SetEditMode(false);

    Control<QPushButton>(main, "Btn_AcqStartPause")->click();
    return shots.Failed() ? 1 : 0;
}
