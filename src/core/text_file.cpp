/*
 * Moves the line-based text files between disk and memory: ReadTextLines splits the whole file on
 * "\n" and converts each line from GBK, WriteTextLines converts back and ends every line with
 * "\r\n", and LineReader hands lines out in order.
 */
#include "core/text_file.h"

#include "core/encoding.h"
#include "core/file_util.h"

namespace wex {

std::optional<std::vector<std::string>> ReadTextLines(std::string_view path) {
    const auto data = ReadWholeFile(path);
    if (!data) return std::nullopt;
    std::vector<std::string> lines;
    size_t start = 0;
    const std::string& s = *data;
    // A final newline adds no empty line, because the loop ends once start reaches the size.
    while (start < s.size()) {
        size_t end = s.find('\n', start);
        if (end == std::string::npos) end = s.size();
        size_t stop = end;
        if (stop > start && s[stop - 1] == '\r') --stop;
        lines.push_back(GbkToUtf8(std::string_view(s).substr(start, stop - start)));
        start = end + 1;
    }
    return lines;
}

bool WriteTextLines(std::string_view path, const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += Utf8ToGbk(line);
        out += "\r\n";
    }
    return WriteFileAtomic(path, out);
}

std::optional<std::string> LineReader::Next() {
    if (pos_ >= lines_.size()) return std::nullopt;
    return lines_[pos_++];
}

}  // namespace wex
