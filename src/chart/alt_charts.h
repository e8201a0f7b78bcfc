#pragma once
// The alternative chart types. Types 11..14 turn the loaded bars into derived bars in place
// and leave the drawing to the candlestick renderer; types 2 (X/O) and 1 (counter-clockwise)
// draw themselves, with a parameter frame on the main window.
#include "chart/chart_state.h"

namespace wex {

// Derived bars. Each overwrites the loaded series and leaves redrawFlag set, so the next
// reload brings the real series back before anything else reads it.
void BuildLineBreakBars(ChartContext& cx);     // 11: new three/four/five-price line (breakCount)
void BuildTowerBars(ChartContext& cx);         // 12: tower line
void BuildRelativeBars(ChartContext& cx);      // 13: against the market's composite index
void BuildWeekdayCycleBars(ChartContext& cx);  // 14: one bar per weekday, Monday..Friday

// The bar of the reference index with the date of the loaded bar `bar`, or the reference's
// first bar when it has no such date.
int MatchReferenceBar(const Workspace& ws, const ReferenceIndex& ref, int bar);

void DrawXoChart(ChartContext& cx);                // 2: box size UpDown2(10), bars UpDown2(11)
void DrawCounterClockwiseChart(ChartContext& cx);  // 1: period UpDown2(12), bars UpDown2(13)

}  // namespace wex
