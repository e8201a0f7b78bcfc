#pragma once
// What a run must leave of the main window's chart as it found it: the view's period, chart type,
// adjustment, dates, marks and loaded range, and the bars.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "session/workspace.h"

namespace wex::test {

class ChartFacts {
  public:
    explicit ChartFacts(const Workspace& ws)
        : view_(ws.view), bars_(std::make_unique<BarSeries>(ws.bars)) {}

    // Fails the test where `ws` shows them no more; `when` names the moment.
    void ExpectKeptBy(const Workspace& ws, const std::string& when = {}) const {
        const ViewState& v = ws.view;
        EXPECT_EQ(v.dataPeriod, view_.dataPeriod) << when;
        EXPECT_EQ(v.chartType, view_.chartType) << when;
        EXPECT_EQ(v.adjustMode, view_.adjustMode) << when;
        EXPECT_EQ(v.startDate, view_.startDate) << when;
        EXPECT_EQ(v.endDate, view_.endDate) << when;
        EXPECT_EQ(v.markBars, view_.markBars) << when;
        EXPECT_EQ(v.markCount, view_.markCount) << when;
        EXPECT_EQ(v.firstBar, view_.firstBar) << when;
        EXPECT_EQ(v.lastBar, view_.lastBar) << when;
        const BarSeries& b = ws.bars;
        EXPECT_TRUE(b.date.v == bars_->date.v && b.open.v == bars_->open.v &&
                    b.close.v == bars_->close.v && b.high.v == bars_->high.v &&
                    b.low.v == bars_->low.v && b.amount.v == bars_->amount.v &&
                    b.volume.v == bars_->volume.v)
            << "the bars changed " << when;
    }

  private:
    ViewState view_;
    std::unique_ptr<BarSeries> bars_;
};

}  // namespace wex::test
