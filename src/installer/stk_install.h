#pragma once
// Installing ".STK" after-hours files: every record goes into the day file of its security in
// the Shanghai or Shenzhen day directory, kept sorted by date, one record per date.
#include <atomic>
#include <functional>
#include <string>
#include <string_view>

namespace wex::installer {

// The directories an install writes into, without a final separator.
struct InstallDirs {
    std::string installDir;
    std::string shDayDir;  // installDir/data/shase/day
    std::string szDayDir;  // installDir/data/sznse/day
};

// Creates data, data/shase, data/shase/day, data/shase/base and the same for sznse under
// installDir (found case-insensitively when they exist) and sets the day directories. False
// when one of them could not be created.
bool mmmdata(const std::string& installDir, InstallDirs& dirs);

// The text without its blanks.
std::string no32(std::string_view text);

// The codes from which on the records of a file belong to Shenzhen.
bool IsExchangeSwitchCode(std::string_view code);

// A code that may name a day file: 1 to 6 ASCII letters or digits.
bool IsInstallableCode(std::string_view code);

struct RsetupResult {
    bool read = false;     // the file was there and longer than 95 bytes
    int records = 0;       // data records of the file
    int installed = 0;     // records merged into a day file that was written or unchanged
    int skippedCodes = 0;  // records whose code cannot name a file
    int filesWritten = 0;  // day files that changed
    int failedFiles = 0;   // day files that could not be read or written; left as they were
};

// Progress through the file's records: done of total.
using ProgressFn = std::function<void(int done, int total)>;

// Installs one ".STK" file: a header record, then 48-byte records holding the code at byte 1
// (6 characters, blanks removed) and the 28 bytes of a day record at byte 16. Records that all
// go after a day file's last one are appended to it in place; any other change reads the file
// once, merges in memory and replaces it through a temporary file and a rename. A stopped
// install leaves every day file as it was, complete, or with a short tail that no reader reads
// and the next install cuts off. Setting `stop` ends the install between two day files; the
// file's other records can be installed by installing it again.
RsetupResult Rsetup(const InstallDirs& dirs, const std::string& path,
                    const ProgressFn& progress = {}, const std::atomic<bool>* stop = nullptr);

// Puts own-format day records (40 bytes each) of one security into "<code>.day" in `dayDir`
// (an existing file found in any letter case) the way an install puts a ".STK" file's records:
// appended in place when all go after the file's last day, else merged, a day already there
// replaced, and the file replaced whole. False when the code cannot name a file or the file
// could not be read or written; the file is then as it was. `written`: the file changed.
bool InstallDayRecords(const std::string& dayDir, const std::string& code, std::string_view records,
                       bool& written);

}  // namespace wex::installer
