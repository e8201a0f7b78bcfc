// wexcli forecast accuracy: the accuracy test of one forecast method over every stock.
#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/load_security.h"
#include "core/numeric.h"
#include "forecast/accuracy_test.h"

namespace wex::cli {

namespace {

// Printed when --method is missing or is neither "cycle" nor "quick".
constexpr const char* kUsage =
    "usage: forecast accuracy --method cycle|quick --bars N [--jobs J] [--length L]"
    " [--from YYYYMMDD] [--to YYYYMMDD]\n";

}  // namespace

// The summary (securities, pairs, direction hit rate, mean error), then "horizon,right,percent"
// per horizon and the best one. Ctrl-C stops between two securities with what was tested.
int ForecastAccuracy(Workspace& ws, const Args& args) {
    AccuracyRequest request;
    RunSpec spec = MainWindowRunSpec(ws);
    std::string text;
    if (!OptionValue(args, "--method", text) || (text != "cycle" && text != "quick")) {
        std::cerr << kUsage;
        return 2;
    }
    request.method = text == "cycle" ? AccuracyMethod::Cycle : AccuracyMethod::Quick;
    // The limit on --bars depends on the method, so --method is checked before --bars.
    const int maxHorizon =
        request.method == AccuracyMethod::Cycle ? kCycleTestMaxHorizon : kQuickTestMaxHorizon;
    if (!OptionValue(args, "--bars", text) || !ParseInteger(text, request.horizon) ||
        request.horizon < 1 || request.horizon > maxHorizon) {
        std::cerr << "--bars: expected 1.." << maxHorizon << '\n';
        return 2;
    }
    // The cycle length defaults to the chart's data length, and --length replaces it within
    // kCycleLengthMin..kCycleLengthMax.
    request.cycleLength = ws.stat.cycleDataLength();
    if (OptionValue(args, "--length", text) &&
        (!ParseInteger(text, request.cycleLength) || request.cycleLength < kCycleLengthMin ||
         request.cycleLength > kCycleLengthMax)) {
        std::cerr << "--length: expected " << kCycleLengthMin << ".." << kCycleLengthMax << '\n';
        return 2;
    }
    if (OptionValue(args, "--jobs", text) &&
        (!ParseInteger(text, spec.jobs) || spec.jobs < 1 || spec.jobs > 256)) {
        std::cerr << "--jobs: expected 1..256\n";
        return 2;
    }
    if (!DateOption(args, "--from", spec.startDate) || !DateOption(args, "--to", spec.endDate))
        return 2;
    spec.securities = AllPositions(ws);
    AccuracyOutcome outcome;
    {
        const InterruptScope interrupt;
        outcome = RunAccuracyTest(ws, spec, request, interrupt.flag());
    }
    const AccuracyStats& s = outcome.stats;
    std::string out = "horizon " + std::to_string(outcome.horizon) + "\nsecurities " +
                      std::to_string(RoundHalfEven(s.securities)) + "\npairs " +
                      std::to_string(RoundHalfEven(s.pairs)) + '\n';
    // The direction and the mean error need at least one pair; otherwise "-" is printed for both.
    if (s.pairs >= 1.0F) {
        out += "direction " + std::to_string(DirectionPercent(s)) + "%\nmean error " +
               MeanErrorText(s) + "%\n";
    } else {
        out += "direction -\nmean error -\n";
    }
    out += "horizon,right,percent\n";
    // Clamping to 1 avoids dividing by zero when nothing was tested; for example, 3 hits over 8
    // securities gives IntFloor(37.5) = 37 percent.
    const float tested = s.securities < 1.0F ? 1.0F : s.securities;
    for (int h = 1; h <= outcome.horizon; ++h) {
        const float hits = s.hits[static_cast<size_t>(h)];
        out += std::to_string(h) + ',' + std::to_string(RoundHalfEven(hits)) + ',' +
               std::to_string(IntFloor(100.0F * hits / tested)) + '\n';
    }
    // The chart is laid out at 400 by 200 only to take its best horizon.
    const AccuracyChart chart = LayoutAccuracyChart(s, outcome.horizon, 400, 200);
    out += "best " + std::to_string(chart.best) + '\n';
    std::cout << out;
    if (outcome.stopped) std::cerr << "stopped: the figures cover the securities tested so far\n";
    // For the quick method, no tested security suggests that the forecast database is missing.
    if (request.method == AccuracyMethod::Quick && s.securities < 1.0F)
        std::cerr << "no security tested: is the forecast database built (forecast-db build)?\n";
    return std::cout.good() ? 0 : 1;
}

}  // namespace wex::cli
