#pragma once
// The "find a security by code, set the date range, load it" step that the bars and indicator
// commands share.
#include <atomic>
#include <vector>

#include "cli/commands.h"
#include "core/data_period.h"

namespace wex::cli {

// Reads CODE (the first positional argument), --market M (1..4; default: the first market
// holding the code), --from and --to (YYYYMMDD; default: every bar), --period day|week|month
// (default: day) and the flag --adjusted (ex-rights-adjusted prices), makes the entry the
// current security and loads its bars. On failure prints the reason to stderr and returns false;
// on success market is the security's market.
bool LoadSecurityForCli(Workspace& ws, const Args& args, int& market);
// The lookup alone: CODE and --market M make the entry the current security.
bool FindSecurityForCli(Workspace& ws, const Args& args, int& market);

// A YYYYMMDD option into value (kept when the option is absent); false, with the reason on
// stderr, for anything else.
bool DateOption(const Args& args, const std::string& name, int32_t& value);

// A whole decimal integer ("12", "-3"); false for anything else.
bool ParseInteger(const std::string& text, int& value);

// "1,2,3" into whole numbers; false for an empty list or anything else.
bool ParseList(const std::string& text, std::vector<int>& values);

// --period day|week|month; keeps value when the option is absent, false (with the reason on
// stderr) for anything else.
bool PeriodOption(const Args& args, DataPeriod& value);

// While it lives, Ctrl-C sets flag() instead of ending the program, so a whole-market run can
// end between two securities and print what it found.
class InterruptScope {
  public:
    InterruptScope();
    ~InterruptScope();
    InterruptScope(const InterruptScope&) = delete;
    InterruptScope& operator=(const InterruptScope&) = delete;
    const std::atomic<bool>& flag() const;
};

}  // namespace wex::cli
