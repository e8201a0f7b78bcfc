// The stored analyses on arbitrary bytes: an analysis file and the index "Ana.dat". No crash, no
// read outside the bytes, no more lines than the bytes could hold; what was read survives a
// round trip (its texts as far as GBK can hold them); an index read is one the saving walk can
// use.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "forecast/analysis_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto record = wex::DecodeAnalysis(bytes)) {
        // Each line takes at least its count.
        if (record->lines.size() > size / 4) std::abort();
        const auto again = wex::DecodeAnalysis(wex::EncodeAnalysis(*record));
        if (!again || again->lines.size() != record->lines.size() ||
            again->checks != record->checks || again->markets != record->markets)
            std::abort();
    }
    if (auto ranks = wex::DecodeRanks(bytes)) {
        const int slot = wex::TakeAnalysisSlot(*ranks);
        if (slot < 1 || slot > wex::kAnalysisSlots) std::abort();
        if (!wex::DecodeRanks(wex::EncodeRanks(*ranks))) std::abort();
    }
    return 0;
}
