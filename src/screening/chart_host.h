#pragma once
// The chart operation the list commands end with. The chart layer implements it; tests record
// the calls.

namespace wex {

struct Workspace;

class ChartHost {
  public:
    virtual ~ChartHost() = default;
    // Loads the current security again when redrawFlag is set, then redraws the chart.
    virtual void ReloadAndRedraw(Workspace& ws) = 0;
};

}  // namespace wex
