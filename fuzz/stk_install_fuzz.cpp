// The ".STK" installer on arbitrary files, into day directories that already hold a day file
// of arbitrary bytes. Checks that nothing is written outside the day directories, that no
// temporary file stays, that an existing day file loses no whole record, and that a day file
// that was in date order (or is new) comes out in date order, each date once.
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/file_util.h"
#include "installer/stk_install.h"

namespace fs = std::filesystem;

namespace {

// Dates strictly ascending, record by record.
bool InDateOrder(std::string_view contents) {
    int64_t previous = INT64_MIN;
    for (size_t at = 0; at + 40 <= contents.size(); at += 40) {
        int32_t date = 0;
        std::memcpy(&date, contents.data() + at, sizeof date);
        if (date <= previous) return false;
        previous = date;
    }
    return true;
}

std::string MakeRoot() {
    // tmpfs when there is one: every input writes files.
    std::string base =
        fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
    std::string tmpl = base + "/wexfuzz-stk-XXXXXX";
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    return tmpl;
}

void Write(const std::string& path, std::string_view contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out) std::abort();
}

struct Fixture {
    std::string root = MakeRoot();
    std::string stk = root + "/in.STK";
    wex::installer::InstallDirs dirs;
    Fixture() {
        if (!wex::installer::mmmdata(root + "/home", dirs)) std::abort();
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Fixture& Fix() {
    static Fixture fixture;
    return fixture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fixture& f = Fix();
    if (size < 2) return 0;
    const size_t split = std::min<size_t>(size - 2, data[0] | (data[1] << 8));
    const std::string_view existing(reinterpret_cast<const char*>(data) + 2, split);
    const std::string_view stk(reinterpret_cast<const char*>(data) + 2 + split, size - 2 - split);

    for (const std::string* dir : {&f.dirs.shDayDir, &f.dirs.szDayDir}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(*dir)) fs::remove_all(e.path(), ec);
        Write(*dir + "/600000.day", existing);
        Write(*dir + "/000001.DAY", existing);
    }
    Write(f.stk, stk);

    const wex::installer::RsetupResult r = wex::installer::Rsetup(f.dirs, f.stk);
    if (r.installed + r.skippedCodes > r.records || r.failedFiles != 0) std::abort();

    const size_t kept = existing.size() / 40 * 40;
    for (const auto& e : fs::recursive_directory_iterator(f.dirs.installDir)) {
        const std::string rel = fs::relative(e.path(), f.dirs.installDir).string();
        if (e.is_directory()) {
            if (rel != "data" && rel != "data/shase" && rel != "data/sznse" &&
                rel != "data/shase/day" && rel != "data/sznse/day" && rel != "data/shase/base" &&
                rel != "data/sznse/base")
                std::abort();
            continue;
        }
        const std::string dir = e.path().parent_path().string();
        const std::string name = e.path().filename().string();
        if (dir != f.dirs.shDayDir && dir != f.dirs.szDayDir) std::abort();
        // A code of 1 to 6 letters or digits and ".day" (or the files put there above).
        const size_t dot = name.find('.');
        if (dot == std::string::npos || !wex::installer::IsInstallableCode(name.substr(0, dot)))
            std::abort();
        const std::string ext = name.substr(dot);
        if (ext != ".day" && ext != ".DAY") std::abort();
        const auto contents = wex::ReadWholeFile(e.path().string());
        if (!contents) std::abort();
        const bool seeded = name == "600000.day" || name == "000001.DAY";
        if (seeded && *contents != existing && contents->size() < kept) std::abort();
        if ((!seeded || *contents != existing) && contents->size() % 40 != 0) std::abort();
        if ((!seeded || InDateOrder(existing)) && !InDateOrder(*contents)) std::abort();
    }
    return 0;
}
