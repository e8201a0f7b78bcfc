#pragma once
// The program's text files: GBK on disk, read line by line, UTF-8 in memory.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wex {

// Lines without their "\r\n" / "\n"; std::nullopt when the file cannot be read.
std::optional<std::vector<std::string>> ReadTextLines(std::string_view path);
// Writes the lines in GBK with "\r\n" endings, atomically.
bool WriteTextLines(std::string_view path, const std::vector<std::string>& lines);

// A cursor over the lines of a file read in a fixed order, as the configuration formats are.
class LineReader {
  public:
    explicit LineReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    // The next line; std::nullopt past the end (a read error in the original program).
    std::optional<std::string> Next();
    bool AtEnd() const { return pos_ >= lines_.size(); }

  private:
    std::vector<std::string> lines_;
    size_t pos_ = 0;
};

}  // namespace wex
