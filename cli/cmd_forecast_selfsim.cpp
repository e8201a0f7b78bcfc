// wexcli forecast self-similar: the self-similarity forecast of every security into "txt99.txt".
#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/load_security.h"
#include "data/date_text.h"
#include "forecast/self_similarity.h"
#include "screening/selection_dialog_model.h"
#include "session/run_choices.h"
#include "session/workspace.h"
#include "session/workspace_texts.h"

namespace wex::cli {

// Writes the file and prints its path, then a summary on stderr. Ctrl-C stops between two
// securities; the lines so far are written.
int ForecastSelfSimilar(Workspace& ws, const Args& args) {
    SelfSimilarRequest request;
    SelfSimilarParams& p = request.params;
    RunSpec spec = MainWindowRunSpec(ws);
    std::string text;
    // An absent option leaves the field at its default and passes; a present one must parse and
    // lie in min..max, so "--horizon 0" fails with "--horizon: expected 1..", and the caller then
    // exits with 2.
    const auto range = [&](const char* name, int min, int max, int32_t& value) {
        if (!OptionValue(args, name, text)) return true;
        int v = 0;
        if (ParseInteger(text, v) && v >= min && v <= max) {
            value = v;
            return true;
        }
        std::cerr << name << ": expected " << min << ".." << max << '\n';
        return false;
    };
    // "--price off" turns the price comparison off and skips the range check; any other value must
    // be a percentage for priceMin.
    if (OptionValue(args, "--price", text) && text == "off") {
        p.price = false;
    } else if (!range("--price", 0, kSelfSimPercentMax, p.priceMin)) {
        return 2;
    }
    // The volume comparison is switched on only by giving --volume-min.
    p.volume = OptionValue(args, "--volume-min", text);
    int jobs = spec.jobs;
    DataPeriod period = DataPeriod::Day;
    if (!range("--volume-min", 0, kSelfSimPercentMax, p.volumeMin) ||
        !range("--length", 0, kSelfSimLengthMax, p.length) ||
        !range("--horizon", 1, kSelfSimLengthMax, p.horizon) ||
        !range("--min-count", 1, kSelfSimLengthMax, p.minCount) || !range("--jobs", 1, 256, jobs) ||
        !PeriodOption(args, period) || !DateOption(args, "--from", spec.startDate) ||
        !DateOption(args, "--to", spec.endDate))
        return 2;
    spec.jobs = jobs;
    if (OptionValue(args, "--to", text)) ws.endDateText = DateText(spec.endDate);
    // The section must be loaded before its dialog texts are copied into the request.
    if (!LoadTextSection(ws, kSelfSimilarSection)) {
        std::cerr << "the dialog texts (section " << kSelfSimilarSection << ") are missing\n";
        return 1;
    }
    request.texts = ws.texts.dialogTexts;
    // periodOption counts from 0 and DataPeriod from 1, hence the -1.
    ws.selection.periodOption = static_cast<int32_t>(period) - 1;
    ws.selection.adjustChecked = HasFlag(args, "--adjusted");
    // The period controls are updated before the choice is applied to spec and before
    // periodStatusText is read for the request.
    UpdatePeriodControls(ws);
    ApplyPeriodChoice(ws.selection, spec);
    spec.securities = AllPositions(ws);
    request.endDateText = ws.endDateText;
    request.periodTexts = ws.selection.periodStatusText;
    SelfSimilarOutcome outcome;
    {
        // The scope covers only the run, so Ctrl-C is caught during the run alone.
        const InterruptScope interrupt;
        outcome = RunSelfSimilarity(ws, spec, request, interrupt.flag());
    }
    if (outcome.stopped) std::cerr << "stopped; the lines so far are written\n";
    // An unwritten file exits with 1 even after a stop.
    if (!outcome.written) {
        std::cerr << "the results could not be written: " << SelfSimilarFilePath(ws) << '\n';
        return 1;
    }
    std::cout << SelfSimilarFilePath(ws) << '\n';
    std::cerr << "securities " << outcome.lines << ", with a forecast " << outcome.results << '\n';
    // A failed write to stdout also gives exit code 1.
    return std::cout.good() ? 0 : 1;
}

}  // namespace wex::cli
