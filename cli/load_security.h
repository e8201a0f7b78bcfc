#pragma once
// The "find a security by code, set the date range, load it" step that the bars and indicator
// commands share.
#include "cli/commands.h"

namespace wex::cli {

// Reads CODE (the first positional argument), --market M (1..4; default: the first market
// holding the code), --from and --to (YYYYMMDD; default: every bar), --period day|week|month
// (default: day) and the flag --adjusted (ex-rights-adjusted prices), makes the entry the
// current security and loads its bars. On failure prints the reason to stderr and returns false;
// on success market is the security's market.
bool LoadSecurityForCli(Workspace& ws, const Args& args, int& market);

// A YYYYMMDD option into value (kept when the option is absent); false, with the reason on
// stderr, for anything else.
bool DateOption(const Args& args, const std::string& name, int32_t& value);

// A whole decimal integer ("12", "-3"); false for anything else.
bool ParseInteger(const std::string& text, int& value);

}  // namespace wex::cli
