// The security list built from an arbitrary name file with an arbitrary record layout, then the
// look-ups every run makes on it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/file_util.h"
#include "data/pinyin.h"
#include "data/security_list.h"
#include "session/securities.h"
#include "session/workspace.h"

namespace fs = std::filesystem;

namespace {

void Write(const std::string& path, std::string_view contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out) std::abort();
}

struct Fixture {
    std::string root;
    Fixture() {
        std::string base =
            fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
        root = base + "/wexfuzz-names-XXXXXX";
        if (::mkdtemp(root.data()) == nullptr) std::abort();
        root += "/";
        // A pinyin table of letters, shorter than a full one so its end is reached too.
        std::string py;
        for (size_t i = 0; i < wex::kPinyinTableSize / 2; ++i)
            py.push_back(static_cast<char>('A' + i % 26));
        Write(root + "py.dat", py);
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture f;
    if (size < 8) return 0;
    wex::Workspace ws;
    ws.paths.programDir = f.root;
    // Eight layout bytes, signed, so zero, negative and too large values all occur.
    const auto layout = [&](int i) { return static_cast<int32_t>(static_cast<int8_t>(data[i])); };
    const std::string names = f.root + "names.dat";
    Write(names, std::string_view(reinterpret_cast<const char*>(data) + 8, size - 8));
    for (int m = 0; m < 2; ++m) {
        wex::Market& market = ws.markets[static_cast<size_t>(m)];
        market.enabled = 1;
        market.nameSources = m == 0 ? names : names + " +" + names;
        market.headerSkip = layout(0);
        market.recordLength = layout(1);
        market.codeStart = layout(2);
        market.codeLength = layout(3);
        market.nameStart = layout(4);
        market.nameLength = layout(5);
        market.prefixStart = layout(6);
        market.prefixLength = layout(7);
        market.stockPrefixes = m == 0 ? "60" : "00三0";
    }
    wex::BuildSecurityList(ws);
    const wex::SecurityList& list = ws.securities;
    if (list.entries.size() != list.initials.size() || list.entries.empty()) std::abort();
    for (int i = 0; i < list.Count(); ++i) {
        const int market = wex::FindMarketOfIndex(ws, i);
        const std::string code = wex::FileCodeOf(ws, list.entries[static_cast<size_t>(i)], market);
        (void)wex::IsPlainFileName(code);
        (void)wex::IsStockEntry(ws, i, market);
    }
    return 0;
}
