/*
 * Splits the market name-source text into file paths and gives the security list's current entry.
 */
#include "data/security_list.h"

#include <string>
#include <vector>

#include "core/encoding.h"

namespace wex {

std::vector<std::string> NameSourcePaths(const std::string& sources) {
    std::vector<std::string> paths;
    size_t start = 0;
    while (true) {
        const size_t plus = sources.find('+', start);
        // Trailing blanks around "+" are not part of a file name.
        paths.push_back(TrimRight(sources.substr(start, plus - start)));
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    return paths;
}

const std::string& SecurityList::Current() const {
    static const std::string none = "<NONE>";
    if (position < 0 || position >= Count()) return none;
    return entries[static_cast<size_t>(position)];
}

}  // namespace wex
