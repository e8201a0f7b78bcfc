// The fundamentals number scanner and the criteria on arbitrary bytes taken as a GBK text: no
// crash, no read outside the text, and every figure taken satisfies the filter that took it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "analysis/sector_criteria.h"
#include "core/encoding.h"

namespace {

// One label per criterion, indexed the way the loops below index c.labels; the last one is empty,
// so an empty label gets tested too.
const char* const kLabels[wex::kCriterionCount] = {
    "经营范围/主营范围", "总股本",       "流通A股//流通股", "每股资本公积金",     "每股收益",
    "每股净资产",        "净资产收益率", "股东权益比率",    "第一大股东持股比例", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Length below counts characters of the decoded text, not bytes of the input.
    const wex::CharText text = wex::ToCharText(wex::GbkToUtf8(bytes));
    const int length = static_cast<int>(text.size());
    wex::SectorCriteria c;
    for (int k = 0; k < wex::kCriterionCount; ++k)
        c.labels[static_cast<size_t>(k)] = wex::ToCharText(kLabels[k]);
    c.keywords = wex::ToCharText("物业/银行");
    c.searchText = wex::ToCharText("99");
    // Every switch is set to 1 and each bound pair to -20000 and 2000000, so the same wide
    // settings reach every criterion.
    c.switches.fill(1);
    for (int i = 0; i < wex::kBoundCount; i += 2) {
        c.bounds[static_cast<size_t>(i)] = -20000;
        c.bounds[static_cast<size_t>(i + 1)] = 2000000;
    }
    // Results are thrown away: here only crashes and reads outside the text are looked for.
    for (int k = 0; k < wex::kCriterionCount; ++k) (void)wex::TestCriterion(text, c, k);
    (void)wex::SectorMatches(text, c);

    for (int k = 0; k < wex::kCriterionCount; ++k) {
        const int p = wex::EarliestLabel(text, c.labels[static_cast<size_t>(k)]);
        // A position must lie inside the text; an empty text still allows 0, because the limit is
        // max(length, 1).
        if (p < 0 || p >= std::max(length, 1)) std::abort();
        const int q = wex::FirstUsableLabel(text, c.labels[static_cast<size_t>(k)]);
        if (q == 1 || q < 0 || q > length) std::abort();
    }
    // Start, second character, middle, end and five past the end, so scanning from beyond the text
    // is reached too.
    for (const int p : {0, 1, length / 2, length, length + 5}) {
        const float any = wex::ScanNumber(text, p, 0, 0.0F);
        (void)any;
        const float big = wex::ScanNumber(text, p, 1, 101.0F);
        // Anything but kNoNumber must reach the minimum of 101; the negated test also rejects NaN.
        if (big != wex::kNoNumber && !(big >= 101.0F)) std::abort();
        const float held = wex::ScanNumberWithin(text, p, 2.0F, 100.0F);
        if (held != wex::kNoNumber && !(held >= 2.0F && held <= 100.0F)) std::abort();
    }
    // Characters survive the way back.
    if (wex::ToCharText(wex::FromCharText(text)) != text) std::abort();
    return 0;
}
