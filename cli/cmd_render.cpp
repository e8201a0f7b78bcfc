// wexcli render: the chart of one security drawn as the main window draws it over its whole
// area, header and crosshair at the cursor bar, into a PNG.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "chart/candle_renderer.h"
#include "chart/layout.h"
#include "chart/panels.h"
#include "chart/param_frames.h"
#include "chart/recording_canvas.h"
#include "chart/redraw.h"
#include "cli/commands.h"
#include "cli/load_security.h"
#include "forecast/cycle_forecast.h"
#include "forecast/quick_forecast_chart.h"
#include "qtcanvas/overlay_painter.h"
#include "qtcanvas/qt_canvas.h"
#include "session/config_colors.h"

namespace wex::cli {

namespace {

// 1440 twips to the inch divided by 96 pixels gives 15.
constexpr int kTwipsPerPixel = 15;  // a 96-dpi screen

// Defaults apply when an option is absent; the limits are checked in ParseOptions, and the period
// and dates are left to the loader.
struct RenderOptions {
    std::string code;
    std::string market;
    std::string out;
    std::string record;  // text file of every canvas call and the overlay, for comparisons
    int width = 1600;
    int height = 900;
    int zoom = 0;  // 0: the start-up zoom level
    bool panelsGiven = false;
    // Read only when panelsGiven is set; otherwise the view settings' panels stay.
    std::array<int, 3> panels{};
    int ma = -1;       // -1: as in the view settings
    // The index in "KBP" plus one, so K is 1, B 2 and P 3.
    int style = 1;     // K
    int scheme = -1;   // -1: the scheme chosen in color.ini
    int picture = -1;  // -1: the picture chosen in color.ini; 0 none; 1..4 of beijing.ini
    int cursor = 0;
    bool cursorGiven = false;
    bool gaps = false;
    bool levels = false;
    bool cumulative = false;
    bool noVolume = false;
    int type = 10;       // chartType
    int breakCount = 3;  // lines a new-price line must break
    std::string period;  // day|week|month, checked by the loader
    std::string from;    // YYYYMMDD, checked by the loader
    std::string to;
    bool adjusted = false;
    bool forecast = false;  // the cycle trend prediction over the candlestick chart
};

// Returns false so callers can write "return Fail(...)" or "ok || Fail(...)".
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
    // Cleared first so unused slots stay 0: "5,7" gives {5,7,0}, and "0" gives all zeros, meaning
    // no panels.
    ids.fill(0);
    if (text == "0") return true;
    std::stringstream in(text);
    std::string item;
    size_t n = 0;
    while (std::getline(in, item, ',')) {
        // A fourth item fails before it is parsed.
        if (n == ids.size()) return Fail("--panels: at most three indicators");
        if (!IntegerIn("--panels", item, 1, 18, ids[n])) return false;
        ++n;
    }
    // An empty text yields no items and fails here.
    return n > 0 || Fail("--panels: expected ID,ID,ID");
}

// Arguments are read in order: flags set their field, valued options take the next argument, and
// any other argument not starting with "--" is the one security code.
bool ParseOptions(const Args& args, RenderOptions& o) {
    const std::set<std::string> flags = {"--gaps",     "--levels",   "--cumulative",
                                         "--novolume", "--adjusted", "--forecast"};
    const std::set<std::string> valued = {
        "--market", "--out",     "--record", "--width",  "--height", "--zoom",
        "--panels", "--ma",      "--style",  "--scheme", "--cursor", "--type",
        "--break",  "--picture", "--period", "--from",   "--to"};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (flags.count(a) != 0) {
            // Each flag sets only its own field, and repeating a flag changes nothing.
            o.gaps |= a == "--gaps";
            o.levels |= a == "--levels";
            o.cumulative |= a == "--cumulative";
            o.noVolume |= a == "--novolume";
            o.adjusted |= a == "--adjusted";
            o.forecast |= a == "--forecast";
            continue;
        }
        if (valued.count(a) != 0) {
            // The value must exist before i is advanced past it.
            if (i + 1 >= args.size()) return Fail(a + ": missing value");
            const std::string& value = args[++i];
            bool ok = true;
            if (a == "--market") {
                o.market = value;
            } else if (a == "--period") {
                o.period = value;
            } else if (a == "--from") {
                o.from = value;
            } else if (a == "--to") {
                o.to = value;
            } else if (a == "--out") {
                o.out = value;
            } else if (a == "--record") {
                o.record = value;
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
                // Only a single character counts: "B" gives 2, while "KB" or "k" is npos and
                // fails.
                const size_t k = value.size() == 1 ? styles.find(value[0]) : std::string::npos;
                if (k == std::string::npos) return Fail("--style: expected K, B or P");
                o.style = static_cast<int>(k) + 1;
            } else if (a == "--scheme") {
                ok = IntegerIn(a, value, 0, 3, o.scheme);
            } else if (a == "--picture") {
                ok = IntegerIn(a, value, 0, 4, o.picture);
            } else if (a == "--type") {
                ok = (ParseInteger(value, o.type) &&
                      ((o.type >= 1 && o.type <= 3) || (o.type >= 10 && o.type <= 14))) ||
                     Fail("--type: expected 1, 2, 3, 10, 11, 12, 13 or 14, got \"" + value + "\"");
            } else if (a == "--break") {
                ok = IntegerIn(a, value, 3, 5, o.breakCount);
            } else if (a == "--cursor") {
                o.cursorGiven = true;
                ok = ParseInteger(value, o.cursor) || Fail("--cursor: expected a bar number");
            }
            if (!ok) return false;
            continue;
        }
        // Checks for a "--" prefix, so an unknown single-dash argument is taken as the security
        // code.
        if (a.rfind("--", 0) == 0) return Fail("unknown option " + a);
        if (!o.code.empty()) return Fail("more than one security code");
        o.code = a;
    }
    if (o.code.empty()) return Fail("missing security code");
    if (o.out.empty()) return Fail("--out: the PNG file to write is required");
    // The forecast is drawn over the security's own bars and puts the cursor on the last one.
    if (o.forecast && o.type != 10) return Fail("--forecast: only with the candlestick chart");
    if (o.forecast && o.cursorGiven) return Fail("--forecast: the cursor is on the last bar");
    return true;
}

// The parameter frame of the X/O or counter-clockwise chart as the window shows it: a row of
// captions, number boxes and the redraw button in the strip above the chart.
void PaintParamFrame(QPainter& painter, const Workspace& ws, const AltChartState& alt) {
    // A visible frame2 means the X/O frame; otherwise frame1 is used, and if it is hidden nothing
    // is drawn.
    const bool xo = alt.frame2.visible;
    const ParamFrame& frame = xo ? alt.frame2 : alt.frame1;
    if (!frame.visible) return;
    const int tx = ws.screen.twipsPerPixelX;
    const int ty = ws.screen.twipsPerPixelY;
    const QFontMetrics metrics(painter.font());
    const int pad = 6;
    // The strip is 2 pixels shorter than the frame height, and the boxes 6 pixels shorter still,
    // starting 3 pixels below the top.
    const int height = ParamFrameHeight(ws) / ty - 2;
    const int boxHeight = height - 6;
    const int left = TwipsToPixels(frame.left, tx) + 1;
    const int top = TwipsToPixels(frame.top, ty);

    struct Item {
        std::string caption;
        int item;
    };
    // The caption numbers and spin items differ between the X/O frame and the counter-clockwise
    // frame, except for caption 182.
    const std::array<Item, 2> items = {
        Item{ws.texts.Caption(xo ? 181 : 184), xo ? kSpinBoxPercent : kSpinCcwPeriod},
        Item{ws.texts.Caption(182), xo ? kSpinXoBars : kSpinCcwBars}};
    std::string button = ws.texts.Caption(183);
    // Strips the '&' accelerator markers so they are not drawn as text.
    std::erase(button, '&');
    const int boxWidth = metrics.horizontalAdvance(QStringLiteral("00000")) + 18;
    // The whole width is summed before drawing so the background fill covers every item: pad, then
    // each caption+4+box+pad, then the button and a last pad.
    int width = pad;
    for (const Item& it : items)
        width += metrics.horizontalAdvance(QString::fromStdString(it.caption)) + 4 + boxWidth + pad;
    const int buttonWidth = metrics.horizontalAdvance(QString::fromStdString(button)) + 16;
    width += buttonWidth + pad;

    const QColor face(236, 236, 236);
    const QColor ink(0, 0, 0);
    painter.fillRect(left, top, width, height, face);
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(left, top, width - 1, height - 1);
    // The baseline that centres a line of text vertically in the strip.
    const int textY = top + (height - metrics.height()) / 2 + metrics.ascent();
    const int boxTop = top + 3;
    int x = left + pad;
    for (const Item& it : items) {
        painter.setPen(ink);
        const QString caption = QString::fromStdString(it.caption);
        painter.drawText(x, textY, caption);
        x += metrics.horizontalAdvance(caption) + 4;
        painter.fillRect(x, boxTop, boxWidth, boxHeight, QColor(255, 255, 255));
        painter.setPen(QColor(120, 120, 120));
        painter.drawRect(x, boxTop, boxWidth - 1, boxHeight - 1);
        // Separates the arrow column, whose centre ax is 7 pixels from the box's right edge.
        painter.drawLine(x + boxWidth - 14, boxTop, x + boxWidth - 14, boxTop + boxHeight - 1);
        painter.setPen(ink);
        painter.drawText(x + 4, textY, QString::number(SpinValue(alt, it.item)));
        // The spin arrows.
        const int ax = x + boxWidth - 7;
        const int mid = boxTop + boxHeight / 2;
        // An up chevron above the box's middle, then a down chevron below it.
        painter.drawLine(ax - 3, mid - 2, ax, mid - 5);
        painter.drawLine(ax, mid - 5, ax + 3, mid - 2);
        painter.drawLine(ax - 3, mid + 2, ax, mid + 5);
        painter.drawLine(ax, mid + 5, ax + 3, mid + 2);
        x += boxWidth + pad;
    }
    painter.fillRect(x, boxTop, buttonWidth, boxHeight, QColor(225, 225, 225));
    painter.setPen(QColor(120, 120, 120));
    painter.drawRect(x, boxTop, buttonWidth - 1, boxHeight - 1);
    painter.setPen(ink);
    painter.drawText(x + 8, textY, QString::fromStdString(button));
}

// One line per canvas call, then the overlay controls and what the view ended on: what two
// versions of the chart code must agree on.
void WriteRecord(std::ostream& out, const RecordingCanvas& canvas, const ChartState& state,
                 const ViewState& view) {
    // Indexed by the Op value, so this order has to follow RecordingCanvas::Op.
    static constexpr std::array<const char*, 9> kOps = {
        "clear", "clearrect", "line", "dotted", "rect", "fillrect", "circle", "fillcircle", "text"};
    auto rgb = [](Rgb c) {
        char buf[8];
        // Six hex digits plus the terminator fit in 8 bytes; (255, 0, 16) gives "ff0010".
        std::snprintf(buf, sizeof buf, "%02x%02x%02x", c.r, c.g, c.b);
        return std::string(buf);
    };
    // The picture by its name: the program directory differs from run to run.
    const std::string& picture = canvas.backgroundPicture;
    // With no '/', find_last_of gives npos, and npos+1 wraps to 0, so the whole name is kept; an
    // empty picture prints "picture ".
    out << "picture " << picture.substr(picture.find_last_of('/') + 1) << '\n';
    for (const RecordingCanvas::Call& c : canvas.calls) {
        out << kOps[static_cast<size_t>(c.op)] << ' ' << c.x1 << ' ' << c.y1 << ' ' << c.x2 << ' '
            << c.y2 << ' ' << rgb(c.color);
        // Only text calls carry a string, in quotes.
        if (c.op == RecordingCanvas::Op::Text) out << " \"" << c.text << '"';
        out << '\n';
    }
    for (const auto& p : canvas.copies)
        out << "copy " << p.from.left << ' ' << p.from.top << ' ' << p.from.width << ' '
            << p.from.height << ' ' << p.toX << ' ' << p.toY << '\n';
    const Overlay& o = state.overlay;
    auto label = [&](const char* name, size_t i, const OverlayLabel& l) {
        out << name << ' ' << i << ' ' << l.visible << ' ' << l.left << ' ' << l.top << ' '
            << rgb(l.color) << ' ' << rgb(l.backColor) << ' ' << l.opaque << ' ' << l.clipRight
            << " \"" << l.text << "\"\n";
    };
    auto line = [&](const char* name, size_t i, const OverlayLine& l) {
        out << name << ' ' << i << ' ' << l.visible << ' ' << l.x1 << ' ' << l.y1 << ' ' << l.x2
            << ' ' << l.y2 << ' ' << rgb(l.color) << '\n';
    };
    for (size_t i = 0; i < o.label6.size(); ++i) label("label6", i, o.label6[i]);
    for (size_t i = 0; i < o.label2.size(); ++i) label("label2", i, o.label2[i]);
    label("label4", 0, o.label4);
    for (size_t i = 0; i < o.label8.size(); ++i)
        out << "label8 " << i << " \"" << o.label8[i] << "\"\n";
    for (size_t i = 0; i < o.line4.size(); ++i) line("line4", i, o.line4[i]);
    for (size_t i = 0; i < o.line1.size(); ++i) line("line1", i, o.line1[i]);
    for (size_t i = 0; i < o.line5.size(); ++i) line("line5", i, o.line5[i]);
    for (size_t i = 0; i < o.paneRecords.size(); ++i) {
        const PaneRecord& p = o.paneRecords[i];
        out << "pane " << i << ' ' << p.top << ' ' << p.bottom << ' ' << p.high << ' ' << p.low
            << ' ' << p.kind << ' ' << p.left << ' ' << p.right << '\n';
    }
    out << "cross " << o.crossX << ' ' << o.crossY << "\ncaption \"" << o.caption << "\"\n";
    out << "view " << view.firstVisible << ' ' << view.lastVisible << ' ' << view.cursorBar << ' '
        << view.lastDisplayBar << ' ' << view.zoomLevel << '\n';
    for (const ParamFrame* f : {&state.alt.frame1, &state.alt.frame2})
        out << "frame " << f->visible << ' ' << f->enabled << ' ' << f->left << ' ' << f->top
            << '\n';
}

// Qt's notes about the session (no runtime directory, no display) are not the user's business
// here; its errors still go to stderr.
void QuietQtNotes(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text) {
    // Only critical and fatal messages are printed; debug, info and warning messages are dropped.
    if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << text.toStdString() << '\n';
}

// Text needs a GUI application; without a display it runs on the offscreen platform.
std::unique_ptr<QGuiApplication> GuiApplication() {
    // An existing application is reused and nullptr returned; the caller holds the result so a new
    // application lives through the whole render.
    if (QCoreApplication::instance() != nullptr) return nullptr;
    // A platform the user has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietQtNotes);
    // Static because QGuiApplication keeps references to argc and argv for its whole lifetime.
    static int argc = 1;
    static char name[] = "wexcli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int CmdRender(Workspace& ws, const Args& args) {
    RenderOptions o;
    if (!ParseOptions(args, o)) return 2;
    // The scheme file is read before anything is drawn, so a missing file ends with 1 and no PNG.
    if (o.scheme >= 0 && !ReadColourSchemeFile(ws, o.scheme)) {
        std::cerr << "no colour scheme file " << ColorSchemeFileName(o.scheme) << '\n';
        return 1;
    }
    std::string picture = ws.display.backgroundPicture;
    if (o.picture >= 0) {
        // 0 means no picture; 1..4 ask beijing.ini for entry o.picture+3, so "--picture 2" asks
        // for entry 5.
        picture = o.picture == 0 ? std::string() : BackgroundPictureFile(ws, o.picture + 3);
        if (o.picture > 0 && picture.empty()) {
            std::cerr << "no background picture " << o.picture << " in beijing.ini\n";
            return 1;
        }
    }

    // Created before the painter, so text can be measured and drawn.
    const auto app = GuiApplication();
    QImage image(o.width, o.height, QImage::Format_RGB32);
    QPainter painter(&image);
    QtCanvas qtCanvas(painter, kTwipsPerPixel, kTwipsPerPixel);
    // Every chart call goes through this canvas to the Qt painter, and the same canvas is read
    // back by WriteRecord, so the record matches the PNG.
    TeeCanvas canvas(qtCanvas);
    canvas.SetBackgroundPicture(picture);
    // The screen is measured on this canvas, and the frame is then set to the whole image, so the
    // layout fills it.
    MeasureScreen(ws, canvas);
    SetFullWindowFrame(ws, o.width, o.height);

    ViewState& view = ws.view;
    // Zoom 0 and ma -1 keep what the view already has.
    if (o.zoom > 0) view.zoomLevel = o.zoom;
    if (o.ma >= 0) view.maMode = static_cast<MaMode>(o.ma);
    view.barStyle = static_cast<BarStyle>(o.style);
    view.chartType = static_cast<ChartType>(o.type);
    view.breakCount = o.breakCount;
    view.gapsOn = o.gaps;
    view.volumePane = !o.noVolume;
    ws.menu.priceLevels = o.levels;
    ws.menu.cumulative = o.cumulative;

    ChartState state;
    state.quickForecastRenderer = DrawQuickForecastChart;
    ApplyColours(state.overlay, ws.colors);
    ChartContext cx{ws, state, canvas};
    BuildPanelTables(cx);
    InitParamFrames(state.alt, view);
    // The given panels replace the settings; the count is then rebuilt from the settings, skipping
    // ids out of 1..18, and list is filled from index 1, so {5,0,7} gives list[1]=5, list[2]=7 and
    // panelCount 2.
    if (o.panelsGiven)
        for (size_t k = 0; k < 3; ++k) ws.viewSettings.panelIndicators[k] = o.panels[k];
    view.panelCount = 0;
    for (const int id : ws.viewSettings.panelIndicators) {
        if (id < 1 || id > 18) continue;
        state.panels.list[static_cast<size_t>(++view.panelCount)] = id;
    }

    // The options are rebuilt as loader arguments, so the loader checks the market, period and
    // dates as it does for other commands.
    Args load = {o.code};
    if (!o.market.empty()) load.insert(load.end(), {"--market", o.market});
    if (!o.period.empty()) load.insert(load.end(), {"--period", o.period});
    if (!o.from.empty()) load.insert(load.end(), {"--from", o.from});
    if (!o.to.empty()) load.insert(load.end(), {"--to", o.to});
    if (o.adjusted) load.push_back("--adjusted");
    int market = 0;
    if (!LoadSecurityForCli(ws, load, market)) return 1;
    // The cursor is checked only now, against the bars just loaded.
    if (o.cursorGiven && (o.cursor < view.firstBar || o.cursor > view.lastBar)) {
        std::cerr << "--cursor: bar " << o.cursor << " is not loaded (bars " << view.firstBar
                  << ".." << view.lastBar << ")\n";
        return 2;
    }

    // The security has just been loaded: the window opens it at its newest bars.
    state.showNewestPending = true;
    // RedrawChart draws now, without waiting for a pending redraw flag.
    view.redrawFlag = false;
    ShowParamFrame(cx, view.chartType);
    RedrawChart(cx);
    // The X/O and counter-clockwise charts have no cursor bar.
    if (o.cursorGiven && IsBarChart(view.chartType)) {
        // A cursor bar out of sight brings the view to it, the bar in the middle.
        if (o.cursor < view.firstVisible || o.cursor > view.lastVisible)
            view.lastVisible = std::min(view.lastDisplayBar, o.cursor + VisibleBarsNow(view) / 2);
        view.cursorBar = o.cursor;
        // Redrawn so the header and crosshair are at the given cursor bar.
        DrawCandleChart(cx, 1);
    }
    // A failed forecast leaves the chart as it was drawn, the warning on stderr.
    const bool forecastFailed = o.forecast && !ShowCycleForecast(cx);
    // The overlay and parameter frame are painted after the chart so they lie on top, with the
    // chart font set so the frame's text metrics match.
    PaintOverlay(painter, state.overlay, kTwipsPerPixel, kTwipsPerPixel);
    painter.setFont(ChartFont(kTwipsPerPixel));
    PaintParamFrame(painter, ws, state.alt);
    // The painter must end before the image is saved.
    painter.end();
    if (!image.save(QString::fromStdString(o.out), "PNG")) {
        std::cerr << "cannot write " << o.out << '\n';
        return 1;
    }
    if (!o.record.empty()) {
        // Binary mode keeps '\n' line ends on every platform, so records compare byte for byte.
        std::ofstream record(o.record, std::ios::binary);
        WriteRecord(record, canvas, state, view);
        if (!record.flush()) {
            std::cerr << "cannot write " << o.record << '\n';
            return 1;
        }
    }
    // A failed forecast still writes the PNG and the record, then exits with 1.
    return forecastFailed ? 1 : 0;
}

}  // namespace wex::cli
