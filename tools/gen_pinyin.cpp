// Writes the pinyin initials table "py.dat" to stdout from Unihan_Readings.txt on stdin.
#include <cstdio>
#include <iostream>

#include "data/pinyin.h"

namespace {

// Characters read otherwise in company and place names than in their most common word, so
// the initials are the ones a trader types (银行 YH, 长江 CJ, 重庆 CQ, 西藏 XZ, 厦门 XM).
constexpr wex::InitialOverride kNameReadings[] = {
    {"行", 'H'},  // háng: 银行
    {"长", 'C'},  // cháng: 长江, 长城, 长春
    {"重", 'C'},  // chóng: 重庆 (重工 reads zhòng; the city names far more listings)
    {"藏", 'Z'},  // zàng: 西藏, 藏格
    {"厦", 'X'},  // xià: 厦门
    {"乐", 'L'},  // lè: 乐山, 乐普 (not yuè)
    {"朝", 'C'},  // cháo: 朝阳 (not zhāo)
    {"广", 'G'},  // guǎng: 广发, 广州 (not ān)
};

}  // namespace

int main() {
    std::ios::sync_with_stdio(false);
    const std::string table = wex::BuildInitialsTable(std::cin, kNameReadings);
    if (std::fwrite(table.data(), 1, table.size(), stdout) != table.size()) return 1;
    return std::fflush(stdout) == 0 ? 0 : 1;
}
