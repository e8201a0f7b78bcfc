/*
 * Reads the market definitions and the system parameter boxes, and turns the boxes into indicator,
 * moving-average and view settings. ReadConfiguration reads the market-definition file for the
 * current data format, together with the optional second file, and hands each market's block to
 * LoadMarketBlock; then it reads the box texts. ParseSystemParameters walks kRules, one rule per
 * box in file order. For each box it pulls numbers over the rule's defaults, clamps them where a
 * range is given, stores them through Store and rewrites the box in normal form.
 * WriteSystemParameters parses before writing, so the file holds what the settings hold at that
 * moment.
 */
#include "session/config_system.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/encoding.h"
#include "core/file_util.h"
#include "core/number_token.h"
#include "core/numeric.h"
#include "core/text_file.h"
#include "session/config_mark.h"
#include "session/market_block.h"
#include "session/workspace.h"
#include "session/workspace_texts.h"

namespace wex {

namespace {

// Says where the numbers of one box go. Store switches on it, while AutoPeriods and Blank are
// handled before Store is reached.
enum class Target {
    Indicator,  // IndicatorParams slot `first`, P1..P<count>
    MaChoices,  // maChoices from index `first`
    PanelHeight,
    XoLength,
    CcwLength,
    AutoPeriods,  // a Yes/No text
    LimitPercent,
    ScrollStep,
    IndexOffsets,  // indexOffset of markets 1..4
    Blank,         // unused box
};

struct BoxRule {
    Target target;
    int first;
    int count;
    std::array<int32_t, 4> defaults;
    // The default low of 0 above a high of -1 means no clamp. Only the first value of a box is
    // ever clamped.
    int32_t low = 0;  // clamp range when low <= high
    int32_t high = -1;
};

// In file order, one rule per box of kSystemParameterBoxNames.
constexpr std::array<BoxRule, SystemParameterTexts::kCount> kRules{{
    {Target::Indicator, 0, 2, {5, 10}},         // RSI
    {Target::Indicator, 1, 1, {5}},             // OBV
    {Target::Indicator, 2, 3, {9, 3, 3}},       // KDJ
    {Target::Indicator, 3, 3, {12, 26, 9}},     // MACD
    {Target::Indicator, 4, 1, {5}},             // W%R
    {Target::Indicator, 5, 2, {5, 10}},         // BIAS
    {Target::Indicator, 6, 1, {5}},             // DMI
    {Target::Indicator, 7, 2, {5, 5}},          // MTM
    {Target::Indicator, 8, 3, {4, 1, 1}},       // SAR
    {Target::Indicator, 9, 1, {26}},            // VR
    {Target::Indicator, 10, 1, {26}},           // ARBR
    {Target::Indicator, 11, 3, {10, 2, 3}},     // BOLL
    {Target::Indicator, 12, 3, {10, 60, 120}},  // Zwc
    {Target::Indicator, 13, 3, {5, 40, 60}},    // Zwn
    {Target::Indicator, 14, 3, {9, 3, 3}},      // Zwr
    {Target::Indicator, 15, 1, {21}},           // Zwx
    {Target::Indicator, 16, 3, {90, 60, 30}},   // Zws
    {Target::Blank, 0, 0, {}},
    {Target::MaChoices, 0, 3, {5, 10, 30}},
    {Target::MaChoices, 3, 3, {40, 60, 120}},
    {Target::PanelHeight, 0, 1, {15}, 10, 20},
    {Target::XoLength, 0, 1, {120}, 10, 20000},
    {Target::CcwLength, 0, 1, {180}, 1, 20000},
    {Target::AutoPeriods, 0, 0, {}},
    {Target::LimitPercent, 0, 1, {0}},
    {Target::ScrollStep, 0, 1, {60}},
    {Target::IndexOffsets, 0, 4, {0, 0, 0, 0}},
}};

void Store(Workspace& ws, const BoxRule& rule, const std::array<int32_t, 4>& v) {
    ViewState& view = ws.view;
    switch (rule.target) {
        case Target::Indicator: {
            auto& slot = ws.indicatorParams.p[static_cast<size_t>(rule.first)];
            for (int i = 0; i < rule.count; ++i)
                slot[static_cast<size_t>(i)] = v[static_cast<size_t>(i)];
            break;
        }
        case Target::MaChoices:
            for (int i = 0; i < rule.count; ++i)
                view.maChoices[static_cast<size_t>(rule.first + i)] = v[static_cast<size_t>(i)];
            break;
        case Target::PanelHeight:
            view.panelHeightPercent = v[0];
            break;
        case Target::XoLength:
            view.xoLength = v[0];
            break;
        case Target::CcwLength:
            view.ccwLength = v[0];
            break;
        case Target::LimitPercent:
            view.limitPercent = v[0];
            break;
        case Target::ScrollStep:
            view.scrollStepPercent = v[0];
            break;
        case Target::IndexOffsets:
            // One value per market, taken in order from the box's numbers.
            for (size_t m = 0; m < ws.markets.size(); ++m) ws.markets[m].indexOffset = v[m];
            break;
        case Target::AutoPeriods:
        case Target::Blank:
            break;
    }
}

bool ReadMarketDefinitions(Workspace& ws) {
    const std::string& dir = ws.paths.programDir;
    const std::string path = dir + MarketDefinitionFileName(ws.view.dataFormat);
    const std::string secondPath = dir + std::string(kSecondMarketFile);

    std::optional<LineReader> second;
    // The second file is optional, but one that exists and cannot be read stops the whole load.
    if (FileExists(secondPath)) {
        auto lines = ReadTextLines(secondPath);
        if (!lines) {
            ShowFileMessage(ws, secondPath, 1);
            return false;
        }
        second.emplace(std::move(*lines));
    }
    auto lines = FileExists(path) ? ReadTextLines(path) : std::nullopt;
    if (!lines) {
        ShowFileMessage(ws, path, 1);
        return false;
    }
    LineReader reader(std::move(*lines));

    for (int m = 1; m <= static_cast<int>(ws.markets.size()); ++m) {
        std::vector<std::string> block;
        auto first = reader.Next();
        if (!first) {
            ShowFileMessage(ws, path, 1);
            return false;
        }
        // A "<NONE>" block is one line and any other takes nine. A file that ends early fails with
        // its message, while earlier markets stay loaded.
        const bool none = UpperAscii(*first).find("<NONE>") != std::string::npos;
        block.push_back(std::move(*first));
        for (int i = 1; !none && i < 9; ++i) {
            auto line = reader.Next();
            if (!line) {
                ShowFileMessage(ws, path, 1);
                return false;
            }
            block.push_back(std::move(*line));
        }
        std::array<std::string, 3> secondLines;
        // The second file gives three lines to every market, disabled ones included, so its blocks
        // stay aligned with the markets.
        for (size_t i = 0; second && i < secondLines.size(); ++i) {
            auto line = second->Next();
            if (!line) {
                ShowFileMessage(ws, secondPath, 1);
                return false;
            }
            secondLines[i] = std::move(*line);
        }
        LoadMarketBlock(ws, m, block, secondLines, none);
    }
    return true;
}

bool ReadParameterBoxes(Workspace& ws) {
    const std::string path = ws.paths.programDir + std::string(kSystemParameterFile);
    const auto lines = FileExists(path) ? ReadTextLines(path) : std::nullopt;
    if (!lines) {
        ShowFileMessage(ws, path, 1);
        return false;
    }
    auto& boxes = ws.parameterTexts.boxes;
    // Exactly one line per box is taken and later lines are ignored. A short file fails after the
    // earlier boxes have already been overwritten.
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (i >= lines->size()) {
            ShowFileMessage(ws, path, 1);
            return false;
        }
        boxes[i] = (*lines)[i];
    }
    return true;
}

}  // namespace

bool ReadConfiguration(Workspace& ws) {
    for (size_t m = 0; m < ws.markets.size(); ++m)
        ws.markets[m].nameFile = ws.paths.programDir + "name" + std::to_string(m + 1);
    // Because of the &&, the boxes are not read when the market definitions fail.
    const bool ok = ReadMarketDefinitions(ws) && ReadParameterBoxes(ws);
    // Also after a failure: boxes not read keep their texts, empty ones give the defaults.
    ParseSystemParameters(ws);
    return ok;
}

void ParseSystemParameters(Workspace& ws) {
    auto& boxes = ws.parameterTexts.boxes;
    for (size_t b = 0; b < kRules.size(); ++b) {
        const BoxRule& rule = kRules[b];
        if (rule.target == Target::Blank) {
            boxes[b] = " ";
            continue;
        }
        if (rule.target == Target::AutoPeriods) {
            // Blanks are removed and case is ignored: an empty box or anything starting with Y
            // means yes, so " yes " gives Yes and "no" gives No.
            const std::string answer = RemoveBlanks(UpperAscii(boxes[b]));
            ws.view.autoPeriods = answer.empty() || answer[0] == 'Y';
            boxes[b] = ws.view.autoPeriods ? " Yes" : " No";
            continue;
        }
        std::array<int32_t, 4> values = rule.defaults;
        std::string text = boxes[b];
        // Each number taken from the text replaces a default; when the box holds fewer numbers,
        // the rest keep their defaults.
        for (int i = 0; i < rule.count; ++i) NextNumberToken(text, values[static_cast<size_t>(i)]);
        // For example, a panel height box of 25 becomes 20, and an xoLength box of 5 becomes 10.
        if (rule.low <= rule.high) values[0] = std::clamp(values[0], rule.low, rule.high);
        // While zwnWindowForced is set, the Zwn window ignores the box, and the box is rewritten
        // with the forced value.
        if (rule.target == Target::Indicator && rule.first == IndicatorParams::kZwnSlot &&
            ws.indicatorParams.zwnWindowForced)
            values[0] = IndicatorParams::kZwnWindow;
        Store(ws, rule, values);
        std::string normal;
        for (int i = 0; i < rule.count; ++i)
            normal += SignedNumberText(values[static_cast<size_t>(i)]);
        boxes[b] = normal;

        // This is checked at the second MaChoices box so that all six choices are stored by then.
        // Only periods still at 0 take a choice.
        if (rule.target == Target::MaChoices && rule.first == 3) {
            // The chart's averages start from the first three choices until the user picks.
            auto& view = ws.view;
            if (view.maPeriod1 == 0) view.maPeriod1 = view.maChoices[0];
            if (view.maPeriod2 == 0) view.maPeriod2 = view.maChoices[1];
            if (view.maPeriod3 == 0) view.maPeriod3 = view.maChoices[2];
        }
    }
}

bool WriteSystemParameters(Workspace& ws) {
    ParseSystemParameters(ws);
    std::vector<std::string> lines(ws.parameterTexts.boxes.begin(), ws.parameterTexts.boxes.end());
    lines.push_back("NNNN");
    return WriteTextLines(ws.paths.programDir + std::string(kSystemParameterFile), lines);
}

}  // namespace wex
