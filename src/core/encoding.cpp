/*
 * Converts between GBK and UTF-8 through iconv and provides byte- and character-level string
 * helpers. Both conversions return all-ASCII input as it is. GbkToUtf8 runs one iconv pass over
 * the whole text, while Utf8ToGbk splits the text into UTF-8 sequences by their lead byte and
 * converts each alone, so a failure costs exactly one "?". The UTF-8 helpers count characters as
 * bytes that are not continuation bytes (10xxxxxx), and Utf8Left and Utf8Mid use this to cut at
 * character boundaries.
 */
#include "core/encoding.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace wex {

namespace {

// One conversion with a replacement for each bad input sequence.
std::string Convert(const char* to, const char* from, std::string_view in, const char* badIn,
                    size_t badInSkip) {
    iconv_t cd = iconv_open(to, from);
    // Without a converter the input comes back unchanged.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    std::string out;
    out.reserve(in.size() * 2 + 8);
    // Output is drained through this buffer in rounds; E2BIG only means it filled, so the loop
    // appends what was written and goes on.
    std::vector<char> buf(in.size() * 4 + 16);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    while (inLeft > 0) {
        char* outPtr = buf.data();
        size_t outLeft = buf.size();
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buf.data(), static_cast<size_t>(outPtr - buf.data()));
        if (rc != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (truncated sequence at the end): replace and step over.
        out += badIn;
        // Steps over at most badInSkip bytes, never past the end; the reset afterwards clears any
        // half-read shift state.
        const size_t skip = std::min(inLeft, badInSkip);
        inPtr += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    // Pure ASCII needs no conversion (most configuration lines).
    bool ascii = true;
    for (const char c : gbk) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return std::string(gbk);
    return Convert("UTF-8", "GBK", gbk, "\xEF\xBF\xBD", 1);
}

std::string Utf8ToGbk(std::string_view utf8) {
    bool ascii = true;
    for (const char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return std::string(utf8);
    std::string out;
    // Convert character by character so an unmappable character becomes one "?".
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        size_t len = 1;
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        // A sequence cut off by the end of the text shrinks to what is left; cut to one byte, it
        // falls to the branch below and becomes "?".
        len = std::min(len, utf8.size() - i);
        if (len == 1) {
            out.push_back(lead < 0x80 ? static_cast<char>(lead) : '?');
        } else {
            // badInSkip is the whole sequence, so an unmappable character gives one "?" rather
            // than one per byte.
            const std::string piece = Convert("GBK", "UTF-8", utf8.substr(i, len), "?", len);
            out += piece.empty() ? "?" : piece;
        }
        i += len;
    }
    return out;
}

std::string UpperAscii(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

std::string RemoveBlanks(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (const char c : text) {
        if (c != ' ') s.push_back(c);
    }
    return s;
}

std::string TrimRight(std::string_view text) {
    size_t n = text.size();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
    return std::string(text.substr(0, n));
}

std::string Trim(std::string_view text) {
    size_t b = 0;
    while (b < text.size() && (text[b] == ' ' || text[b] == '\t')) ++b;
    return TrimRight(text.substr(b));
}

size_t Utf8Length(std::string_view utf8) {
    size_t n = 0;
    for (const char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

std::string EscapeControls(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 15]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

namespace {
size_t ByteOffsetOfChar(std::string_view utf8, size_t charIndex) {
    size_t count = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            if (count == charIndex) return i;
            ++count;
        }
    }
    // Asking past the last character gives the text's length, so Utf8Left and Utf8Mid clip rather
    // than fail.
    return utf8.size();
}
}  // namespace

std::string Utf8Left(std::string_view utf8, size_t n) {
    return std::string(utf8.substr(0, ByteOffsetOfChar(utf8, n)));
}

std::string Utf8Mid(std::string_view utf8, size_t start, size_t n) {
    // Start 0 is taken as 1. For Utf8Mid("abcdef", 2, 3), b is 1, rest is "bcdef", and the cut at
    // its third character gives "bcd".
    if (start < 1) start = 1;
    const size_t b = ByteOffsetOfChar(utf8, start - 1);
    const std::string_view rest = utf8.substr(b);
    return std::string(rest.substr(0, ByteOffsetOfChar(rest, n)));
}

}  // namespace wex
