// The cursor move as the user feels it: the real main window, offscreen, on a copy of the
// shipped program directory, driven by mouse moves over the chart and by Left/Right keys. Each
// step is the event, the model's work, the controls brought in line and the repaint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "app/wexchart/chart_widget.h"
#include "app/wexchart/main_window.h"
#include "core/user_interface.h"
#include "session/startup.h"
#include "session/workspace.h"

namespace {

namespace fs = std::filesystem;

QApplication& Application() {
    static int argc = 1;
    static char name[] = "wex_window_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// The shipped program directory copied (the market data linked) and the window over it.
struct WindowRig {
    fs::path dir;
    wex::Workspace ws;
    wex::RecordingUserInterface ui;
    std::unique_ptr<wex::MainWindow> window;

    WindowRig() {
        Application();
        dir = fs::temp_directory_path() / ("wex_window_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(WEX_SHIPPED_HOME)) {
            const fs::path target = dir / entry.path().filename();
            if (entry.is_directory()) {
                fs::create_directory_symlink(entry.path(), target);
            } else if (entry.is_regular_file() &&
                       (entry.status().permissions() & fs::perms::owner_exec) == fs::perms::none) {
                fs::copy_file(entry.path(), target);
            }
        }
        ws.ui = &ui;
        if (!wex::InitialiseEngine(ws, dir.string() + "/")) return;
        window = std::make_unique<wex::MainWindow>(ws);
        window->resize(1366, 768);
        window->show();
        QApplication::processEvents();
        window->chart()->setFocus();
        QApplication::processEvents();
    }
    ~WindowRig() {
        window.reset();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

void MouseMoveOverChart(benchmark::State& state) {
    WindowRig rig;
    if (rig.window == nullptr) {
        state.SkipWithError("the engine did not start");
        return;
    }
    wex::ChartWidget* chart = rig.window->chart();
    const int y = chart->height() / 3;
    int step = 0;
    for (auto _ : state) {
        const QPointF at(40 + (step++ % (chart->width() - 80)), y);
        QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(chart, &move);
        QApplication::processEvents();  // the repaint
    }
}
BENCHMARK(MouseMoveOverChart)->Unit(benchmark::kMicrosecond);

void LeftRightKeys(benchmark::State& state) {
    WindowRig rig;
    if (rig.window == nullptr) {
        state.SkipWithError("the engine did not start");
        return;
    }
    wex::ChartWidget* chart = rig.window->chart();
    int step = 0;
    for (auto _ : state) {
        // Twenty bars back and forth: the cursor stays inside the shown bars.
        const Qt::Key key = (step++ % 40) < 20 ? Qt::Key_Left : Qt::Key_Right;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(chart, &press);
        QApplication::processEvents();
    }
}
BENCHMARK(LeftRightKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
