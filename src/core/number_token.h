#pragma once
// Reading blank-separated numbers out of configuration lines, one token at a time.
#include <cstdint>
#include <string>

namespace wex {

// Takes the next blank-separated token off the front of `text`. Only the token's last six
// characters count (a seven-character window including its trailing blank), the value is cut
// to an integer, and `target` takes it only when it lies in 1..9999999; otherwise `target`
// keeps its value. `text` keeps what follows the token's blank.
void NextNumberToken(std::string& text, int32_t& target);

}  // namespace wex
