// gen_condition_sets --out DIR: writes the ready-made condition sets 1..8 ("Build01.dat" ..
// "Build08.dat") that the program ships read-only. Each starts from the cleared values of the
// dialog and sets only what its idea needs, so a user can open it and see the idea at once.
#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "screening/condition_set.h"

namespace {

struct ReadySet {
    const char* name;
    std::vector<int> conditions;
    std::vector<std::pair<int, int32_t>> params;
};

// Parameter numbers as the dialog has them (see the catalogue).
std::vector<ReadySet> ReadySets() {
    return {
        // 1: the close above a rising fan of price MAs 5/10/30, held for some days.
        {"均线多头排列", {21, 27, 31}, {{0, 10}, {107, 3}, {110, 5}, {112, 5}}},
        // 2: K crossing up from below 30 while the first RSI turns up from oversold.
        {"KDJ/RSI超卖反弹", {81, 83, 91, 93}, {{0, 5}, {36, 0}, {37, 30}, {40, 0}, {41, 35}}},
        // 3: volume MA1/MA30 at least 200 % on a day that closes 3..11 % up, above MA30.
        {"放量突破", {25, 34, 41}, {{0, 10}, {20, 1}, {21, 3}, {22, 11}, {26, 200}}},
        // 4: the close crosses the lower Bollinger band upwards with K above D.
        {"BOLL下轨反弹", {105, 81}, {{0, 5}}},
        // 5: the MACD histogram turned red one bar ago.
        {"MACD翻红", {61, 69}, {{0, 10}, {11, 1}}},
        // 6: an up gap, two rising closes, the close above MA10.
        {"向上跳空持续", {23, 35, 49}, {{0, 5}, {18, 2}, {49, 1}}},
        // 7: the Zwc fast line crosses the slow line upwards while the slow line rises.
        {"Zwc快线上穿慢线", {141, 145}, {{0, 10}}},
        // 8: the index above its MA30 for five days, calm (20-day amplitude at most 15 %), and
        // the stock above its MA10.
        {"大盘平稳个股走强", {3, 15, 23}, {{0, 10}, {102, 5}, {127, 20}, {128, 0}, {129, 15}}},
    };
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    }
    if (out.empty()) {
        std::cerr << "usage: gen_condition_sets --out DIR\n";
        return 2;
    }
    if (out.back() != '/') out += '/';
    int number = 0;
    for (const ReadySet& ready : ReadySets()) {
        ++number;
        wex::ConditionSet set = wex::ClearedConditionSet(wex::DesignConditionSet(), ready.name);
        for (const int id : ready.conditions) set.enabled[static_cast<size_t>(id)] = 1;
        for (const auto& [p, value] : ready.params) set.params[static_cast<size_t>(p)] = value;
        if (!wex::WriteConditionSetFile(out, number, set)) {
            std::cerr << "gen_condition_sets: cannot write " << wex::ConditionSetPath(out, number)
                      << '\n';
            return 1;
        }
    }
    return 0;
}
