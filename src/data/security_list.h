#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wex {

// All securities of all enabled markets, in market order, with their pinyin initials.
// The two columns always have equal length; with no entry both hold "<NONE>".
struct SecurityList {
    std::vector<std::string> entries;   // code then name, upper-cased UTF-8
    std::vector<std::string> initials;  // upper-cased
    int32_t position = -1;              // the current entry

    int32_t Count() const { return static_cast<int32_t>(entries.size()); }
    const std::string& Current() const;  // "<NONE>" text when nothing is selected
};

// The file paths of a name-source text joined by "+", in order.
std::vector<std::string> NameSourcePaths(const std::string& sources);

}  // namespace wex
