#pragma once
// Values read from the configuration files.
#include <array>
#include <cstdint>
#include <string>

namespace wex {

// Parameter table of the indicators: indicator k uses slot k-1.
struct IndicatorParams {
    // Zwn (indicator 14) always uses a 40-bar window and writes it into its P1.
    static constexpr int kZwnSlot = 13;
    static constexpr int32_t kZwnWindow = 40;

    std::array<std::array<int32_t, 3>, 20> p{};
    // Set once Zwn has run: from then on its P1 stays 40, also when the parameter file is
    // read again, so the system parameters show and save the window actually used.
    bool zwnWindowForced = false;
};

// One colour, components 0..255.
struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

// The 40 colours of a scheme, in scheme-file order.
struct ColorScheme {
    static constexpr int kCount = 40;
    std::array<Rgb, kCount> colors{};
    // Roles by scheme-file line (1-based line n is colors[n-1]).
    enum Role : int {
        backgroundColor,
        frameColor,
        axisColor,
        upColor,
        downColor,
        barUpColor,
        barDownColor,
        closeLineColor,
        labelColor,
        chipBelowColor,
        chipAboveColor,
        labelBackColor,
        levelColumnColor,
        histUpColor,
        histDownColor,
        gapUpColor,
        gapDownColor,
        markRingColor,
        sarBelowColor,
        sarAboveColor,
        quickBarColor1,
        quickBarColor2,
        maColor1,
        maColor2,
        maColor3,
        forecastColor,
        lineColor1,
        lineColor2,
        lineColor3,
        altChartLineColor,
        overlayColor,
        statsColor,
        gridColor,
        priceTitleColor,
        volumeTitleColor,
        panelTitleColor,
        textColor,
        markLineColor,
        rowMarkColor,
        windowMarkColor
    };
    const Rgb& operator[](Role role) const { return colors[static_cast<size_t>(role)]; }
};

// "mark.ini" and the data-format directories.
struct DataSources {
    std::array<std::string, 12> foreignDirs;  // slot 0: the program directory, no final "/"
    std::string currentDataDir;
};

// The fifteen statistics and forecasting parameters of "wextj.ini".
struct StatParams {
    std::array<int32_t, 15> values{60, 10, 10, 10, 10, 5, 30, 90, 0, 0, 0, 0, 0, 0, 1};
    std::array<std::string, 15> labels;
    int32_t cycleDataLength() const { return values[8]; }
};

// The 27 text boxes of the system-parameters dialog, in file order.
struct SystemParameterTexts {
    static constexpr int kCount = 27;
    std::array<std::string, kCount> boxes;
};

// "color.ini" and "beijing.ini".
struct DisplaySettings {
    int32_t scheme = -9999;  // 0..3, -9999 when "color.ini" is missing
    int32_t picture = 0;     // 0 none, 4..7 pictures 1..4
    std::array<std::string, 4> backgroundFiles;
    int32_t backgroundCount = 0;    // lines read from "beijing.ini"
    std::string backgroundPicture;  // the picture shown behind the chart; empty for none
};

// Screen measures read once at start-up: twips per pixel and the size of "A" at size 9.
struct ScreenMetrics {
    int32_t twipsPerPixelX = 15;
    int32_t twipsPerPixelY = 15;
    int32_t charWidth = 105;
    int32_t charHeight = 180;
};

// Check marks of the main window's menus that the engine's drawing depends on.
struct MenuChecks {
    bool priceLevels = false;  // tlishi: historical price levels
    bool cumulative = false;   // tleiji: cumulative volume
    bool leftHalf = false;     // hfscreen
    bool upperHalf = false;    // hfscreen1
    bool customSize = false;   // dx400
};

// "index.dat".
struct ViewSettings {
    std::array<int32_t, 3> panelIndicators{15, 17, 0};
    bool wizardStaysOpen = true;  // menu jldk
    bool crosshairOn = true;      // menu jggs
};

}  // namespace wex
