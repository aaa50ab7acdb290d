// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program's memory after a day of a full display (full_display.h):
// 24 hours at 200 passes a second (17.28 M passes) fed at full speed into the
// paths a pass feeds, the chart's step and the recording's step (into
// /dev/null, preview on), the frame monitor shown and active, the main
// window on the chart page and the demo visualisation shown. No bus: the
// values are set in the table as the poll cycle sets them. The GUI takes the
// chart's points every 50 ms of the day and runs its timers and queued calls
// once per second of the day; the frame monitor gets one pass's lines (16
// requests, 16 replies) per second of the day, enough to fill and empty its
// box thousands of times.
//
// Prints the RSS at every sixth hour, then measured/limit for the RSS at the
// end (limit 96 MB), and what the recording preview, the chart data and the
// frame monitor hold of the heap at the end (each emptied in turn).
// An optional argument runs that many hours instead of 24.

#include "full_display.h"

#include "app/core_session.h"
#include "app/ui/main_window.h"
#include "app/ui/telmaro_program.h"
#include "link/poll_clock.h"
#include "link/preview_lines.h"
#include "link/ui/transmission_preview.h"
#include "recording/ui/record_preview_model.h"
#include "support/main_window_controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTableView>

#include <cstdio>
#include <malloc.h>
#include <cstdlib>
#include <string>

namespace {

constexpr double RssLimitMb = 96;
constexpr uint32_t PassesPerSecond = 200;

void FeedMonitorLines(FramePreviewSink& sink) {
    static const uint8_t request[] = {0x01, 0x03, 0x00, 0x1E, 0x00, 0x02, 0xA4, 0x0D};
    static const uint8_t reply[] = {0x01, 0x03, 0x04, 0x42, 0xC8, 0x00, 0x00, 0x6E, 0x47};
    std::string line;
    for (int n = 0; n < 16; ++n) {
        const std::string name = "Rejestr " + std::to_string(n + 1);
        BuildTxLine(line, name, request, sizeof request);
        sink.AddLine(PreviewLineKind::Tx, line);
        BuildRxLine(line, name, reply, sizeof reply, false);
        sink.AddLine(PreviewLineKind::RxValid, line);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int hours = argc > 1 ? std::max(1, std::atoi(argv[1])) : 24;

    FullDisplay display("/dev/telmaro-no-bus", "/dev/null");
    TelmaroProgram& program = display.Program();
    CoreSession& session = program.Session();
    TFComPreview& monitor = program.Preview();
    monitor.ShowCentredOn(&program.Main());
    monitor.CheckBox_FramePreview->setChecked(true);
    QApplication::processEvents();
    std::printf("at start: RSS %.1f MB, heap %.1f MB\n", FullDisplay::RssMb(),
                FullDisplay::HeapMb());
    std::fflush(stdout);

    QElapsedTimer wall;
    wall.start();
    PollClock clock;
    uint64_t pass = 0;
    for (uint32_t second = 1; second <= static_cast<uint32_t>(hours) * 3600; ++second) {
        for (uint32_t p = 0; p < PassesPerSecond; ++p, ++pass) {
            clock.ClockMs = (clock.ClockMs + 1000 / PassesPerSecond) % 3'600'000;
            display.SetValues(pass);
            session.Chart().ChartStep(clock);
            session.Recording().RecordStep(clock);
            if (p % 10 == 9) session.Chart().TakePending();
        }
        FeedMonitorLines(monitor.Sink());
        QApplication::processEvents();
        if (second % (6 * 3600) == 0) {
            std::printf("hour %2u: RSS %.1f MB, heap %.1f MB (%.0f s)\n", second / 3600,
                        FullDisplay::RssMb(), FullDisplay::HeapMb(),
                        static_cast<double>(wall.elapsed()) * 0.001);
            std::fflush(stdout);
        }
    }

    const double rss = FullDisplay::RssMb();
    std::printf("%d h at %u passes/s: RSS %.1f MB / %.0f MB = %.3f (peak %.1f MB)\n", hours,
                PassesPerSecond, rss, RssLimitMb, rss / RssLimitMb, FullDisplay::PeakRssMb());
    // What the heap holds but does not use: freed pieces between used ones.
    const struct mallinfo2 heap = mallinfo2();
    std::printf("  heap of the GUI thread: %.1f MB in use, %.1f MB free within it, %.1f MB in "
                "blocks of their own\n",
                static_cast<double>(heap.uordblks) / (1024.0 * 1024.0),
                static_cast<double>(heap.fordblks) / (1024.0 * 1024.0),
                static_cast<double>(heap.hblkhd) / (1024.0 * 1024.0));

    // What each part holds: the heap it gives back when emptied.
    auto* grid = Control<QTableView>(program.Main(), "StringGrid_data");
    auto* rows = qobject_cast<TRecordPreviewModel*>(grid->model());
    double before = FullDisplay::HeapMb();
    const int rowCount = rows ? rows->DataRowCount() : 0;
    if (rows) rows->ClearRows();
    QApplication::processEvents();
    std::printf("  recording preview, %d rows: %.1f MB of heap\n", rowCount,
                before - FullDisplay::HeapMb());
    before = FullDisplay::HeapMb();
    session.Chart().Clear();
    std::printf("  chart data:                %.1f MB of heap\n", before - FullDisplay::HeapMb());
    before = FullDisplay::HeapMb();
    monitor.Btn_ClearClick();
    QApplication::processEvents();
    std::printf("  frame monitor:             %.1f MB of heap\n", before - FullDisplay::HeapMb());
    return 0;
}
