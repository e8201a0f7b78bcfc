// The stock-selection results "HMend.dat" on arbitrary bytes: no crash, no read outside the
// bytes, no more rows than the bytes could hold; the rows read survive a round trip.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "screening/stock_selection_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto rows = wex::DecodeSelectionResults(bytes);
    // Every row takes its length and its market.
    if (rows.size() > size / 8) std::abort();
    const auto again = wex::DecodeSelectionResults(wex::EncodeSelectionResults(rows));
    if (again.size() != rows.size()) std::abort();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (again[i].market != rows[i].market) std::abort();
    }
    return 0;
}
