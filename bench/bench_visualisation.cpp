// The visualisation window's cost, as ratios to its goals:
//   - Timer1 (UpdateWidgets every 50 ms) with 100 bound widgets, window hidden:
//     CPU of the GUI thread against 0.2 % of a core;
//   - the same window shown over a 1920 x 1080 picture while every register
//     changes as at the "Max." poll rate: against 5 % of a core;
//   - loading a project of 500 widgets: against 200 ms.
// A ratio below 1 meets the goal. Runs on the offscreen platform unless told otherwise.

#include "registers/register_definition.h"
#include "visualisation/ui/visualisation_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

namespace {

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// 100 widgets over the 16 registers: values, bars and gauges.
QByteArray HundredBoundWidgets(const QString& picture) {
    QByteArray text = "[Window]\nWidth=1920\nHeight=1162\nImageBackground=" + picture.toUtf8() +
                      "\n[Components]\nDispVAL_Count=34\nDispBAR_Count=33\n"
                      "DispGAUGE_Count=33\n";
    auto section = [&](const char* kind, int n, const QByteArray& keys) {
        text += QByteArray("[") + kind + QByteArray::number(n) +
                "]\nposLeft=" + QByteArray::number(20 + (n % 10) * 180) +
                "\nposTop=" + QByteArray::number(20 + (n / 10) * 90) + "\nregisterName=R" +
                QByteArray::number(n % 16) + "\n" + keys;
    };
    for (int n = 0; n < 34; ++n)
        section("dispVAL", n, "fontSize=12\n");
    for (int n = 0; n < 33; ++n)
        section("dispBAR", n, "orientation=0\nWidth=100\nHeight=16\nMax=1000\n");
    for (int n = 0; n < 33; ++n)
        section("dispGAUGE", n,
                QByteArray("Style=") + QByteArray::number(n % 5) +
                    "\nWidth=80\nHeight=60\nMax=1000\n");
    return text;
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// Stands in for the poll thread at "Max.": one register decoded about every millisecond.
class FakePolling {
public:
    explicit FakePolling(RegisterTable& table) : table_(table) {
        {
            std::lock_guard guard(table_.Lock);
            for (int i = 0; i < 16; ++i)
                table_.Registers[size_t(i)].Name = "R" + std::to_string(i) + "      ";
            table_.Count = 16;
        }
        thread_ = std::thread([this] {
            for (uint32_t n = 0; !stop_; ++n) {
                const float v = float((n * 7) % 1000);
                char text[16];
                std::snprintf(text, sizeof text, "%.1f", double(v) / 10.0);
                {
                    std::lock_guard guard(table_.Lock);
                    RegisterDefinition& r = table_.Registers[n % 16];
                    r.Value = v;
                    r.ValueText = text;
                    r.Unit = " bar";
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~FakePolling() {
        stop_ = true;
        thread_.join();
    }

private:
    RegisterTable& table_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// GUI-thread CPU share while the event loop runs for `seconds`.
double CorePercent(double seconds) {
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();
    const double cpu0 = ThreadCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    return 100.0 * (ThreadCpuSeconds() - cpu0) / (double(wall.nsecsElapsed()) * 1e-9);
}

QImage PlantSizedPicture() {
    QImage image(1920, 1080, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 1920, 1080);
    g.setColorAt(0, QColor(40, 60, 80));
    g.setColorAt(1, QColor(200, 210, 220));
    p.fillRect(image.rect(), g);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString project = dir.filePath("hundred.tvp");
    PlantSizedPicture().save(dir.filePath("hall.png"));
    Write(project, HundredBoundWidgets("hall.png"));

    // What any 50 ms timer costs on this machine: the floor under the first figure.
    double floor = 0;
    {
        QTimer empty;
        empty.setInterval(50);
        QObject::connect(&empty, &QTimer::timeout, [] {});
        empty.start();
        floor = CorePercent(5.0);
        std::printf("an empty 50 ms timer:                          %.3f %% of a core\n", floor);
    }

    RegisterTable table;
    {
        TFVisualisation window(table, dir.filePath("none/default.tvp"));
        window.LoadProject(project);
        FakePolling polling(table);
        const double hidden = CorePercent(5.0);
        std::printf("hidden, 100 bound widgets, values changing:  %.3f %% of a core, ratio %.2f "
                    "(goal 0.2 %%); above the empty timer: ratio %.2f\n",
                    hidden, hidden / 0.2, (hidden - floor) / 0.2);
        window.show();
        const double shown = CorePercent(5.0);
        std::printf("shown over 1920x1080, values at \"Max.\":     %.2f %% of a core, ratio %.2f "
                    "(goal 5 %%)\n",
                    shown, shown / 5.0);
    }

    // 500 widgets: 125 of each kind.
    QByteArray big = "[Components]\nDispVAL_Count=125\nDispTEXT_Count=125\nDispBAR_Count=125\n"
                     "DispGAUGE_Count=125\n";
    for (const char* kind : {"dispVAL", "dispTEXT", "dispBAR", "dispGAUGE"})
        for (int n = 0; n < 125; ++n)
            big += QByteArray("[") + kind + QByteArray::number(n) +
                   "]\nposLeft=" + QByteArray::number(n * 7) +
                   "\nposTop=" + QByteArray::number(n * 3) + "\nregisterName=R" +
                   QByteArray::number(n % 16) + "\ntext=Etykieta " + QByteArray::number(n) + "\n";
    const QString bigPath = dir.filePath("big.tvp");
    Write(bigPath, big);
    constexpr int rounds = 5;
    double total = 0;
    for (int i = 0; i < rounds; ++i) {
        TFVisualisation window(table, dir.filePath("none/default.tvp"));
        QElapsedTimer t;
        t.start();
        window.LoadProject(bigPath);
        total += double(t.nsecsElapsed()) * 1e-6;
    }
    const double ms = total / rounds;
    std::printf("loading a project of 500 widgets:             %.1f ms, ratio %.2f (goal 200 ms)\n",
                ms, ms / 200.0);
    return 0;
}
