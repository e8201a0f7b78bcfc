// A condition-set file "Build<nn>.dat" on arbitrary bytes: no crash, no read outside the bytes,
// no allocation beyond what the bytes could hold; a set that decodes keeps its fields in range
// and its fixed fields survive a round trip.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "screening/condition_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto set = wex::DecodeConditionSet(bytes);
    if (!set) return 0;
    if (set->occurrenceRows.size() > wex::kOccurrenceRowLimit) std::abort();
    if (set->conditionText.size() > size / 4) std::abort();
    for (int p = 0; p < wex::kParamCount; ++p) {
        const wex::ParamEntry& entry = wex::ParamAt(p);
        const int32_t v = set->params[static_cast<size_t>(p)];
        if (v < entry.min || v > entry.max) std::abort();
    }
    for (const uint8_t e : set->enabled) {
        if (e > 1) std::abort();
    }
    if (set->periodOption < 0 || set->periodOption > 2) std::abort();
    const auto again = wex::DecodeConditionSet(wex::EncodeConditionSet(*set));
    if (!again || again->params != set->params || again->enabled != set->enabled ||
        again->stats != set->stats || again->rowMarket != set->rowMarket ||
        again->periodOption != set->periodOption || again->adjustMode != set->adjustMode ||
        again->patternUsed != set->patternUsed ||
        again->occurrenceRows.size() != set->occurrenceRows.size() ||
        again->conditionText.size() != set->conditionText.size())
        std::abort();
    return 0;
}
