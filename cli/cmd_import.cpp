// wexcli import: a CSV of day bars into a security's own day file, merged the way WexNet
// installs. A CSV with any problem writes nothing.
#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/load_security.h"
#include "core/app_paths.h"
#include "core/file_util.h"
#include "data/bar_loader.h"
#include "installer/day_csv.h"
#include "installer/install_lock.h"
#include "installer/stk_install.h"

namespace wex::cli {

namespace {

// Printed for a missing positional, --market or --code, with exit code 2.
constexpr const char* kUsage = "usage: import --market M --code C FILE.csv [--units yuan,shares]\n";

}  // namespace

int CmdImport(Workspace& ws, const Args& args) {
    const std::vector<std::string> files = Positionals(args);
    std::string marketText;
    std::string code;
    if (files.size() != 1 || !OptionValue(args, "--market", marketText) ||
        !OptionValue(args, "--code", code)) {
        std::cerr << kUsage;
        return 2;
    }
    int market = 0;
    // Range is checked before indexing, so ws.markets is read only at 0..3; "--market 2" reads
    // ws.markets[1].
    if (!ParseInteger(marketText, market) || market < 1 || market > 4 ||
        ws.markets[static_cast<size_t>(market - 1)].enabled == 0) {
        std::cerr << "--market: expected an enabled market 1..4, got \"" << marketText << "\"\n";
        return 2;
    }
    if (!installer::IsInstallableCode(code)) {
        std::cerr << "--code: expected 1 to 6 letters or digits, got \"" << code << "\"\n";
        return 2;
    }
    // Only the exact text "yuan,shares" selects other units; everything else is rejected.
    installer::CsvUnits units = installer::CsvUnits::Own;
    std::string unitsText;
    if (OptionValue(args, "--units", unitsText)) {
        if (unitsText != "yuan,shares") {
            std::cerr << "--units: expected yuan,shares, got \"" << unitsText << "\"\n";
            return 2;
        }
        units = installer::CsvUnits::YuanAndShares;
    }
    // Only a market of own-format day files takes own records.
    if (!ReadsOwnDayRecords(ws.view.dataFormat)) {
        std::cerr << "data format " << ws.view.dataFormat
                  << " keeps the day files of another program; import needs the own format\n";
        return 1;
    }

    const std::string& path = files[0];
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) {
        std::cerr << path << ": cannot be read\n";
        return 1;
    }
    std::vector<DayRecord> records;
    installer::CsvProblem problem;
    // The whole CSV is parsed before anything is touched, so a bad line reports its number and
    // leaves every file as it was.
    if (!installer::ParseDayCsv(*text, units, records, problem)) {
        std::cerr << path << ":" << problem.line << ": " << problem.what << "; nothing imported\n";
        return 1;
    }
    std::string bytes;
    // All records go into one byte buffer, handed to the installer in a single call.
    for (const DayRecord& r : records) EncodeDayRecord(r, bytes);

    std::string dayDir = ws.markets[static_cast<size_t>(market - 1)].dayDir;
    while (dayDir.size() > 1 && dayDir.back() == '/') dayDir.pop_back();
    // An empty CSV makes no directory.
    if (!records.empty() && !EnsureDirectory(dayDir)) {
        std::cerr << dayDir << ": the day directory cannot be made\n";
        return 1;
    }
    // One writer at a time, as for WexNet's installs.
    installer::InstallLock lock(ws.paths.programDir);
    // A busy lock is reported, then waited for with Lock(); a lock that cannot be taken at all
    // ends with 1 before any write.
    if (!lock.TryLock()) {
        if (!lock.failed()) std::cerr << "waiting for another install to end\n";
        if (lock.failed() || !lock.Lock()) {
            std::cerr << lock.path() << ": the data cannot be locked; nothing imported\n";
            return 1;
        }
    }
    // Set by the installer: false after a successful call means the bars were already in the file.
    bool written = false;
    if (!records.empty() && !installer::InstallDayRecords(dayDir, code, bytes, written)) {
        std::cerr << dayDir << "/" << code << ".day: cannot be read or written; left as it was\n";
        return 1;
    }
    // With no records, the lock is still taken but nothing is written.
    if (records.empty()) {
        std::cout << path << ": no bars\n";
    } else {
        std::cout << records.size() << " bars of " << path
                  << (written ? " imported\n" : " were there already\n");
    }
    return std::cout.good() ? 0 : 1;
}

}  // namespace wex::cli
