// wexcli conditions: the stored condition sets of the builder directory, as the condition
// dialog lists and describes them.
#include <iostream>
#include <string>

#include "chart/templates.h"
#include "cli/commands.h"
#include "cli/load_security.h"
#include "core/encoding.h"
#include "screening/condition_set.h"
#include "screening/selection_dialog_model.h"
#include "session/workspace_texts.h"

namespace wex::cli {
namespace {

constexpr const char* kUsage =
    "usage: conditions list\n"
    "       conditions show N\n";

// "nn<TAB>name" for the 40 slots; a slot without a readable file shows the default name.
int List(Workspace& ws) {
    const auto names =
        ConditionSetNames(ws.paths.builderDir, kConditionSlotCount, ws.texts.dialogTexts);
    for (size_t i = 0; i < names.size(); ++i) {
        std::cout << (i < 9 ? "0" : "") << i + 1 << '\t' << EscapeControls(names[i]) << '\n';
    }
    std::cout.flush();
    return 0;
}

// The name, then the listing the dialog builds for the set; a missing or damaged file shows
// the cleared set, as the dialog does.
int Show(Workspace& ws, const std::string& numberText) {
    int number = 0;
    if (!ParseInteger(numberText, number) || number < 1 || number > kConditionSlotCount) {
        std::cerr << "conditions show: expected a set number 1.." << kConditionSlotCount
                  << ", got \"" << numberText << "\"\n";
        return 2;
    }
    const std::vector<std::string>& texts = ws.texts.dialogTexts;
    const auto stored = ReadConditionSetFile(ws.paths.builderDir, number);
    const ConditionSet set =
        stored ? *stored : ClearedConditionSet(DesignConditionSet(), DefaultSetName(texts, number));
    ws.selection.periodOption = set.periodOption;
    ws.selection.adjustChecked = set.adjustMode != 0;
    UpdatePeriodControls(ws);
    ConditionTextContext context;
    context.endDateText = ws.endDateText;
    context.periodTexts = ws.selection.periodStatusText;
    if (set.patternUsed != 0) {
        const ConditionPattern p =
            LoadConditionPattern(ws, PatternChoice::SavedWithSet, number - 1);
        context.patternDescription = p.description;
        context.patternSpan = p.span;
    }
    std::cout << EscapeControls(set.name) << '\n';
    for (const std::string& line : BuildConditionText(texts, set, context)) {
        std::cout << EscapeControls(line) << '\n';
    }
    std::cout.flush();
    return 0;
}

}  // namespace

int CmdConditions(Workspace& ws, const Args& args) {
    const std::vector<std::string> words = Positionals(args);
    LoadTextSection(ws, kConditionTextSection);
    if (words.size() == 1 && words[0] == "list") return List(ws);
    if (words.size() == 2 && words[0] == "show") return Show(ws, words[1]);
    std::cerr << kUsage;
    return 2;
}

}  // namespace wex::cli
