// SPDX-License-Identifier: GPL-3.0-or-later
// The visualisation window's cost, as ratios to its goals:
//   - Timer1 (UpdateWidgets every 50 ms) with 100 bound widgets, window hidden:
//     CPU of the GUI thread against 0.2 % of a core;
//   - the same window shown over a 1920 x 1080 picture while every register
//     changes as at the "Max." poll rate: against 5 % of a core;
//   - loading a project of 500 widgets: against 200 ms;
//   - a project at the widget limit (MaxProjectWidgets), loaded and first
//     painted on a shown window: against 1 s; with the time and memory of
//     smaller and larger numbers of widgets (larger ones loaded in parts, as
//     a file may not give them), which the limit was chosen from;
//   - refusing a project whose counts are far above the limit: against 10 ms.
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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include <malloc.h>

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

// Heap in use, in MB: what the widgets take, whether or not the allocator
// gives freed memory back to the system in between.
double HeapMb() {
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// A project of `count` widgets, a quarter of each kind, spread over a full-HD
// screen and bound to the 16 registers.
QByteArray MixedProject(int count) {
    const int each = count / 4;
    QByteArray text = "[Window]\nWidth=1920\nHeight=1080\n[Components]\n";
    for (const char* key : {"DispVAL_Count", "DispTEXT_Count", "DispBAR_Count", "DispGAUGE_Count"})
        text += QByteArray(key) + "=" + QByteArray::number(each) + "\n";
    for (const char* kind : {"dispVAL", "dispTEXT", "dispBAR", "dispGAUGE"})
        for (int n = 0; n < each; ++n)
            text += QByteArray("[") + kind + QByteArray::number(n) +
                    "]\nposLeft=" + QByteArray::number((n * 37) % 1880) +
                    "\nposTop=" + QByteArray::number((n * 23) % 1040) + "\nregisterName=R" +
                    QByteArray::number(n % 16) + "\nWidth=30\nHeight=30\ntext=T" +
                    QByteArray::number(n) + "\n";
    return text;
}

// Milliseconds of the GUI thread's CPU (the machine may be busy with other
// work: its wall-clock time would measure that too) and of the wall clock.
struct Spent {
    double CpuMs = 0;
    double WallMs = 0;
};

class Stopwatch {
public:
    Stopwatch() : cpu_(ThreadCpuSeconds()) { wall_.start(); }
    Spent Read() const {
        return {(ThreadCpuSeconds() - cpu_) * 1e3, double(wall_.nsecsElapsed()) * 1e-6};
    }

private:
    double cpu_;
    QElapsedTimer wall_;
};

struct LoadCost {
    Spent Load;
    Spent Paint;
    double HeapMb = 0;
};

// Loads `parts` times the project at `path` into a new window, shows it and
// paints it once.
LoadCost LoadAndPaint(RegisterTable& table, const QString& defaultPath, const QString& path,
                      int parts) {
    LoadCost cost;
    const double before = HeapMb();
    TFVisualisation window(table, defaultPath);
    const Stopwatch loading;
    for (int i = 0; i < parts; ++i)
        window.LoadProject(path);
    cost.Load = loading.Read();
    const Stopwatch painting;
    window.show();
    window.repaint();
    QApplication::processEvents();
    cost.Paint = painting.Read();
    cost.HeapMb = HeapMb() - before;
    return cost;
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

    // Time and memory by the number of widgets. Beyond the limit a file may
    // not go, so those are loaded as several parts of 500.
    const QString part = dir.filePath("part.tvp");
    Write(part, MixedProject(500));
    std::printf("\nwidgets  load ms (CPU / wall)  first paint ms (CPU / wall)  heap MB\n");
    for (const int count : {250, 500, 1000, 2000, 4000, 8000}) {
        const QString one = dir.filePath(QString("mixed%1.tvp").arg(count));
        const bool whole = count <= MaxProjectWidgets;
        if (whole) Write(one, MixedProject(count));
        const LoadCost c =
            whole ? LoadAndPaint(table, dir.filePath("none/default.tvp"), one, 1)
                  : LoadAndPaint(table, dir.filePath("none/default.tvp"), part, count / 500);
        std::printf("%7d  %8.1f / %8.1f  %12.1f / %8.1f  %7.1f\n", count, c.Load.CpuMs,
                    c.Load.WallMs, c.Paint.CpuMs, c.Paint.WallMs, c.HeapMb);
    }
    const QString limit = dir.filePath("limit.tvp");
    Write(limit, MixedProject(MaxProjectWidgets));
    double worstCpu = 0;
    double worstWall = 0;
    for (int i = 0; i < 3; ++i) {
        const LoadCost c = LoadAndPaint(table, dir.filePath("none/default.tvp"), limit, 1);
        worstCpu = std::max(worstCpu, c.Load.CpuMs + c.Paint.CpuMs);
        worstWall = std::max(worstWall, c.Load.WallMs + c.Paint.WallMs);
    }
    std::printf("a project at the limit (%d widgets), loaded and painted: %.0f ms of CPU, ratio "
                "%.2f (goal 1 s); %.0f ms on the wall clock\n",
                MaxProjectWidgets, worstCpu, worstCpu / 1000.0, worstWall);
    {
        // And saved again, as at every closing.
        TFVisualisation window(table, dir.filePath("none/default.tvp"));
        window.LoadProject(limit);
        const Stopwatch saving;
        window.SaveProject(dir.filePath("saved.tvp"));
        const Spent saved = saving.Read();
        std::printf("saving it: %.0f ms of CPU, ratio %.2f (goal 1 s); %.0f ms on the wall clock\n",
                    saved.CpuMs, saved.CpuMs / 1000.0, saved.WallMs);
    }

    // Refused before any widget is made: as quick as reading the file.
    const QString hostile = dir.filePath("hostile.tvp");
    Write(hostile, "[Components]\nDispVAL_Count=2000000000\nDispTEXT_Count=99999999\n"
                   "DispBAR_Count=2147483647\nDispGAUGE_Count=1000000\n");
    VisualisationProject refused;
    QElapsedTimer t;
    t.start();
    const ProjectFileRead read = LoadProjectFile(hostile, refused);
    const double refuseMs = double(t.nsecsElapsed()) * 1e-6;
    std::printf("refusing a project of %lld widgets: %.2f ms (%s), ratio %.3f (goal 10 ms)\n",
                static_cast<long long>(TotalWidgets(read.Counts)), refuseMs,
                read.TooManyWidgets ? "refused" : "NOT refused", refuseMs / 10.0);
    return 0;
}
