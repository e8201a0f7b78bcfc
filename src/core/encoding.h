#pragma once
// GBK (the Windows Chinese code page) at the edges, UTF-8 inside.
#include <string>
#include <string_view>

namespace wex {

// Undecodable bytes become U+FFFD; never throws.
std::string GbkToUtf8(std::string_view gbk);
// Characters GBK cannot hold become "?".
std::string Utf8ToGbk(std::string_view utf8);

// Upper-cases ASCII letters only; GBK and UTF-8 multi-byte sequences pass unchanged.
std::string UpperAscii(std::string_view text);
// Removes every blank (space) character.
std::string RemoveBlanks(std::string_view text);
// Removes trailing blanks.
std::string TrimRight(std::string_view text);
std::string Trim(std::string_view text);

// The text with control bytes (below 0x20, and 0x7F) written as "\n", "\t", "\r" or "\xNN",
// and "\" as "\\", so it fits on one line of tab-separated output; other bytes pass unchanged.
std::string EscapeControls(std::string_view text);

// Number of Unicode characters of a UTF-8 text.
size_t Utf8Length(std::string_view utf8);
// The first n Unicode characters of a UTF-8 text.
std::string Utf8Left(std::string_view utf8, size_t n);
// n characters from the 1-based character position start (Mid$).
std::string Utf8Mid(std::string_view utf8, size_t start, size_t n);

}  // namespace wex
