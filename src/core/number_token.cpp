#include "core/number_token.h"

#include "core/encoding.h"
#include "core/numeric.h"

namespace wex {

void NextNumberToken(std::string& text, int32_t& target) {
    if (text.empty() || text.back() != ' ') text.push_back(' ');
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) {
        text.clear();
        return;
    }
    const size_t blank = text.find(' ', start);  // exists: the text ends with a blank
    // Six blanks in front, then the last seven characters: long tokens lose their head.
    std::string window = "      " + text.substr(start, blank - start + 1);
    const size_t length = Utf8Length(window);
    if (length > 7) window = Utf8Mid(window, length - 6, 7);
    const int32_t value = Fix(Val(window));
    if (value > 0 && value <= 9999999) target = value;
    text.erase(0, blank + 1);
}

}  // namespace wex
