#pragma once
// The current-view record. Slot numbers of the original 205-slot record are kept in comments.
#include <array>
#include <cstdint>

#include "core/data_period.h"

namespace wex {

// Pane geometry of the chart, in twips (slots 9, 11..22, 145, 146 of the original record).
struct ChartLayout {
    int32_t plotLeft = 0;         // left edge of the bar area
    int32_t axisX = 0;            // the vertical price axis line
    int32_t plotRight = 0;        // right edge of the bar area
    int32_t cumulativeRight = 0;  // between the price-level and cumulative-volume columns
    int32_t dateStripBottom = 0;
    int32_t paneBottom = 0;  // bottom of the lowest pane, top of the date strip
    int32_t priceTop = 0;
    int32_t priceBottom = 0;
    int32_t volumeTop = 0;
    int32_t volumeBottom = 0;
    int32_t panelsTop = 0;
    int32_t panelsBottom = 0;
    int32_t priceDivisions = 10;  // grid divisions: 10 and 4, or 8 and 2 in the upper half
    int32_t volumeDivisions = 4;
};

// The moving averages of the candle chart; the numbers are those index.dat stores.
enum class MaMode : int32_t { None = 0, Price = 1, PriceAndVolume = 2 };

// How the candle chart draws a bar; the number picks the chart's caption (27 + style - 1).
enum class BarStyle : int32_t { Candle = 1, Bar = 2, CloseLine = 3 };

// The chart the view draws, with the numbers of the original record. 4..9 were left to further
// forecast charts and are treated as forecasts.
enum class ChartType : int32_t {
    CounterClockwise = 1,
    Xo = 2,
    QuickForecast = 3,
    Candles = 10,
    LineBreak = 11,
    Tower = 12,
    Relative = 13,
    WeekdayCycle = 14,
};

// The bar charts (10 and up) share the candle frame: zoom, scrolling, panes and the cursor bar.
constexpr bool IsBarChart(ChartType type) {
    return static_cast<int32_t>(type) >= 10;
}

// The forecast charts (3..9) draw from day bars only.
constexpr bool IsForecastChart(ChartType type) {
    return static_cast<int32_t>(type) >= 3 && static_cast<int32_t>(type) <= 9;
}

// The two charts that draw themselves below a parameter frame.
constexpr bool HasParamFrame(ChartType type) {
    return type == ChartType::CounterClockwise || type == ChartType::Xo;
}

// Bar charts whose bars are each a whole bar (open, high, low, close); the line break and the
// weekday cycle only carry closes.
constexpr bool HasWholeBars(ChartType type) {
    return type == ChartType::Candles || type == ChartType::Tower || type == ChartType::Relative;
}

// Bar charts on which a result row's date finds its bar: all but the line break, whose bars
// are not one per date.
constexpr bool FindsBarsByDate(ChartType type) {
    return IsBarChart(type) && type != ChartType::LineBreak;
}

struct ViewState {
    // 0..3: the chart frame of the whole main window, twips.
    int32_t frameBottom = 0;
    int32_t frameRight = 0;
    int32_t frameTop = 0;
    int32_t frameLeft = 0;
    // 5..8: the chart rectangle in use.
    int32_t chartLeft = 0;
    int32_t chartTop = 0;
    int32_t chartRight = 0;
    int32_t chartBottom = 0;
    bool gapsOn = false;             // 10
    int32_t breakCount = 3;          // 23
    int32_t firstBar = 0;            // 24
    int32_t lastBar = 0;             // 25
    bool loadingFlag = false;        // 26
    int32_t startDate = 0;           // 27, yyyymmdd
    int32_t endDate = 0;             // 28, yyyymmdd
    int32_t maxBars = 2048;          // 29
    bool volumePane = true;          // 30
    bool cycleForecastShown = false;  // 31
    // 32, 34, 35, 54..57, 70: results of the last indicator or window calculation.
    bool winEmpty = false;                  // 32
    int32_t calcLineCount = 0;              // 34
    int32_t calcFirstValid = 0;             // 35
    int32_t winFirst = 0;                   // 54
    int32_t winLast = 0;                    // 55
    int32_t winMaxIndex = 0;                // 56
    int32_t winMinIndex = 0;                // 57
    int32_t calcStyle = 0;                  // 70
    bool splashDone = false;                // 38
    int32_t dataFormat = 0;                 // 40
    bool drawSuppressed = false;            // 41
    int32_t selectedScore = -1;             // 42
    bool autoPeriods = true;                // 43
    int32_t firstVisible = 0;               // 44
    int32_t zoomLevels = 20;                // 46
    int32_t panelCount = 2;                 // 48
    MaMode maMode = MaMode::Price;          // 49
    int32_t indicatorCount = 18;            // 50
    int32_t cursorBar = 0;                  // 51
    int32_t scrollStepPercent = 60;         // 52
    int32_t lastClassSlot = 17;             // 53
    int32_t cyclePasses = 0;                // 58
    int32_t standardIndicatorCount = 12;    // 63
    std::array<int32_t, 4> markBars{};      // 65..68
    int32_t markCount = 0;                  // 69
    int32_t maPeriod1 = 0;                  // 76
    int32_t maPeriod2 = 0;                  // 77
    int32_t maPeriod3 = 0;                  // 78
    int32_t panelHeightPercent = 15;        // 79
    ChartType chartType = ChartType::Candles;  // 81
    bool ownCodeFile = false;                  // 82
    int32_t shownList = 0;                  // 86
    int32_t xoLength = 120;                 // 87
    int32_t ccwLength = 180;                // 88
    DataPeriod dataPeriod = DataPeriod::Day;  // 90
    int32_t limitPercent = 0;               // 91
    int32_t lastDisplayBar = 0;             // 93
    bool redrawFlag = true;                 // 94
    bool adjustMode = false;                // 98
    int32_t lastSectorSlot = 34;            // 99
    int32_t zoomLevel = 6;                  // 100
    int32_t lastVisible = 0;                // 101
    BarStyle barStyle = BarStyle::Candle;   // 102
    std::array<int32_t, 20> visibleBars{};  // 105..124, zoom levels 1..20
    std::array<int32_t, 20> barWidths{1,  2,  3,  4,  5,  6,  8,  10, 12, 14,
                                      16, 20, 24, 28, 32, 38, 44, 50, 56, 62};  // 125..144
    std::array<int32_t, 6> maChoices{5, 10, 30, 40, 60, 120};                   // 176..181
    ChartLayout layout;
};

}  // namespace wex
