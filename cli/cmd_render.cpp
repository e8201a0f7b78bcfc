// wexcli render: the chart of one security drawn as the main window draws it over its whole
// area, header and crosshair at the cursor bar, into a PNG.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "app/common/overlay_painter.h"
#include "app/common/qt_canvas.h"
#include "chart/candle_renderer.h"
#include "chart/layout.h"
#include "chart/panels.h"
#include "chart/redraw.h"
#include "cli/commands.h"
#include "cli/load_security.h"
#include "core/config_colors.h"

namespace wex::cli {

namespace {

constexpr int kTwipsPerPixel = 15;  // a 96-dpi screen

struct RenderOptions {
    std::string code;
    std::string market;
    std::string out;
    int width = 1600;
    int height = 900;
    int zoom = 0;  // 0: the start-up zoom level
    bool panelsGiven = false;
    std::array<int, 3> panels{};
    int ma = -1;      // -1: as in the view settings
    int style = 1;    // K
    int scheme = -1;  // -1: the scheme chosen in color.ini
    int cursor = 0;
    bool cursorGiven = false;
    bool gaps = false;
    bool levels = false;
    bool cumulative = false;
    bool noVolume = false;
};

bool Fail(const std::string& message) {
    std::cerr << message << '\n';
    return false;
}

bool IntegerIn(const std::string& name, const std::string& text, int low, int high, int& value) {
    if (ParseInteger(text, value) && value >= low && value <= high) return true;
    return Fail(name + ": expected " + std::to_string(low) + ".." + std::to_string(high) +
                ", got \"" + text + "\"");
}

// "ID,ID,ID": up to three indicator numbers 1..18; "0" for no panel.
bool ParsePanels(const std::string& text, std::array<int, 3>& ids) {
    ids.fill(0);
    if (text == "0") return true;
    std::stringstream in(text);
    std::string item;
    size_t n = 0;
    while (std::getline(in, item, ',')) {
        if (n == ids.size()) return Fail("--panels: at most three indicators");
        if (!IntegerIn("--panels", item, 1, 18, ids[n])) return false;
        ++n;
    }
    return n > 0 || Fail("--panels: expected ID,ID,ID");
}

bool ParseOptions(const Args& args, RenderOptions& o) {
    const std::set<std::string> flags = {"--gaps", "--levels", "--cumulative", "--novolume"};
    const std::set<std::string> valued = {"--market", "--out", "--width", "--height", "--zoom",
                                          "--panels", "--ma",  "--style", "--scheme", "--cursor"};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (flags.count(a) != 0) {
            o.gaps |= a == "--gaps";
            o.levels |= a == "--levels";
            o.cumulative |= a == "--cumulative";
            o.noVolume |= a == "--novolume";
            continue;
        }
        if (valued.count(a) != 0) {
            if (i + 1 >= args.size()) return Fail(a + ": missing value");
            const std::string& value = args[++i];
            bool ok = true;
            if (a == "--market") {
                o.market = value;
            } else if (a == "--out") {
                o.out = value;
            } else if (a == "--width") {
                ok = IntegerIn(a, value, 200, 10000, o.width);
            } else if (a == "--height") {
                ok = IntegerIn(a, value, 150, 10000, o.height);
            } else if (a == "--zoom") {
                ok = IntegerIn(a, value, 1, 20, o.zoom);
            } else if (a == "--panels") {
                o.panelsGiven = true;
                ok = ParsePanels(value, o.panels);
            } else if (a == "--ma") {
                ok = IntegerIn(a, value, 0, 2, o.ma);
            } else if (a == "--style") {
                const std::string styles = "KBP";
                const size_t k = value.size() == 1 ? styles.find(value[0]) : std::string::npos;
                if (k == std::string::npos) return Fail("--style: expected K, B or P");
                o.style = static_cast<int>(k) + 1;
            } else if (a == "--scheme") {
                ok = IntegerIn(a, value, 0, 3, o.scheme);
            } else if (a == "--cursor") {
                o.cursorGiven = true;
                ok = ParseInteger(value, o.cursor) || Fail("--cursor: expected a bar number");
            }
            if (!ok) return false;
            continue;
        }
        if (a.rfind("--", 0) == 0) return Fail("unknown option " + a);
        if (!o.code.empty()) return Fail("more than one security code");
        o.code = a;
    }
    if (o.code.empty()) return Fail("missing security code");
    if (o.out.empty()) return Fail("--out: the PNG file to write is required");
    return true;
}

// Qt's notes about the session (no runtime directory, no display) are not the user's business
// here; its errors still go to stderr.
void QuietQtNotes(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << text.toStdString() << '\n';
}

// Text needs a GUI application; without a display it runs on the offscreen platform.
std::unique_ptr<QGuiApplication> GuiApplication() {
    if (QCoreApplication::instance() != nullptr) return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietQtNotes);
    static int argc = 1;
    static char name[] = "wexcli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int CmdRender(Workspace& ws, const Args& args) {
    RenderOptions o;
    if (!ParseOptions(args, o)) return 2;
    if (o.scheme >= 0 && !ReadColourSchemeFile(ws, o.scheme)) {
        std::cerr << "no colour scheme file " << ColorSchemeFileName(o.scheme) << '\n';
        return 1;
    }

    const auto app = GuiApplication();
    QImage image(o.width, o.height, QImage::Format_RGB32);
    QPainter painter(&image);
    QtCanvas canvas(painter, kTwipsPerPixel, kTwipsPerPixel);
    MeasureScreen(ws, canvas);
    SetFullWindowFrame(ws, o.width, o.height);

    ViewState& view = ws.view;
    if (o.zoom > 0) view.zoomLevel = o.zoom;
    if (o.ma >= 0) view.maMode = o.ma;
    view.barStyle = o.style;
    view.gapsOn = o.gaps ? 1 : 0;
    view.volumePane = o.noVolume ? 0 : 1;
    ws.menu.priceLevels = o.levels;
    ws.menu.cumulative = o.cumulative;

    ChartState state;
    ChartContext cx{ws, state, canvas};
    BuildPanelTables(cx);
    if (o.panelsGiven)
        for (size_t k = 0; k < 3; ++k) ws.viewSettings.panelIndicators[k] = o.panels[k];
    view.panelCount = 0;
    for (const int id : ws.viewSettings.panelIndicators) {
        if (id < 1 || id > 18) continue;
        state.panels.list[static_cast<size_t>(++view.panelCount)] = id;
    }

    Args load = {o.code};
    if (!o.market.empty()) load.insert(load.end(), {"--market", o.market});
    int market = 0;
    if (!LoadSecurityForCli(ws, load, market)) return 1;
    if (o.cursorGiven && (o.cursor < view.firstBar || o.cursor > view.lastBar)) {
        std::cerr << "--cursor: bar " << o.cursor << " is not loaded (bars " << view.firstBar
                  << ".." << view.lastBar << ")\n";
        return 2;
    }

    // The security has just been loaded: the window opens it at its newest bars.
    state.showNewestPending = true;
    view.redrawFlag = 0;
    RedrawChart(cx);
    if (o.cursorGiven) {
        // A cursor bar out of sight brings the view to it, the bar in the middle.
        if (o.cursor < view.firstVisible || o.cursor > view.lastVisible)
            view.lastVisible = std::min(view.lastDisplayBar, o.cursor + VisibleBarsNow(view) / 2);
        view.cursorBar = o.cursor;
        DrawCandleChart(cx, 1);
    }
    PaintOverlay(painter, state.overlay, kTwipsPerPixel, kTwipsPerPixel);
    painter.end();
    if (!image.save(QString::fromStdString(o.out), "PNG")) {
        std::cerr << "cannot write " << o.out << '\n';
        return 1;
    }
    return 0;
}

}  // namespace wex::cli
