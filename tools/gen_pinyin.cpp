// Writes the pinyin initials table "py.dat" to stdout from Unihan_Readings.txt on stdin.
#include <cstdio>
#include <iostream>

#include "data/pinyin.h"

int main() {
    std::ios::sync_with_stdio(false);
    const std::string table = wex::BuildInitialsTable(std::cin);
    if (std::fwrite(table.data(), 1, table.size(), stdout) != table.size()) return 1;
    return std::fflush(stdout) == 0 ? 0 : 1;
}
