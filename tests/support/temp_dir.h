#pragma once
// A fresh directory per test, removed afterwards.
#include <string>
#include <string_view>

namespace wex::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory, ending with "/".
    const std::string& path() const { return path_; }
    // Writes a file (creating its directories) and returns its full path.
    std::string Write(std::string_view relative, std::string_view contents) const;
    // Writes UTF-8 text as GBK with "\r\n" line endings.
    std::string WriteGbk(std::string_view relative, std::string_view utf8) const;

  private:
    std::string path_;
};

}  // namespace wex::test
