/*
 * Implements TempDir. The constructor makes a unique directory under the system temp path with
 * mkdtemp and aborts the test process if that fails. The destructor removes the directory and
 * everything in it, ignoring errors. Write creates the missing parent folders and writes bytes
 * unchanged. WriteGbk converts each line to GBK and joins the lines with CRLF before passing the
 * result to Write.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/encoding.h"

namespace fs = std::filesystem;

namespace wex::test {

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "wextest-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in tmpl in place, so afterwards tmpl names the directory that
    // was created.
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    path_ = tmpl + "/";
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempDir::Write(std::string_view relative, std::string_view contents) const {
    const fs::path p = fs::path(path_) / std::string(relative);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return p.string();
}

std::string TempDir::WriteGbk(std::string_view relative, std::string_view utf8) const {
    std::string text;
    size_t start = 0;
    // The <= also visits the text after the final newline. For "a\n" the loop yields "a" plus
    // CRLF, then an empty last line with no CRLF, giving "a\r\n".
    while (start <= utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        const std::string_view line = utf8.substr(start, end - start);
        text += Utf8ToGbk(line);
        if (end < utf8.size()) text += "\r\n";
        start = end + 1;
    }
    return Write(relative, text);
}

}  // namespace wex::test
