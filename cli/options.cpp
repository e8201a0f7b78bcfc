/*
 * Option scanning over the raw argument list, without checking which options a command knows.
 * OptionValue and HasFlag find a name anywhere in args. Positionals skips each word beginning with
 * "--" and also the word after it, unless that option is one of the six listed flags.
 */
#include <algorithm>
#include <array>
#include <string_view>

#include "cli/commands.h"

namespace wex::cli {

namespace {

// Options that stand alone; every other option takes the argument after it as its value.
constexpr std::array<std::string_view, 6> kFlags = {"--adjusted", "--volume", "--resume",
                                                    "--lower",    "--lowest", "--header"};

bool IsFlag(const std::string& arg) {
    return std::find(kFlags.begin(), kFlags.end(), arg) != kFlags.end();
}

}  // namespace

bool OptionValue(const Args& args, const std::string& name, std::string& value) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        // The first occurrence wins. A name in the last position counts as present with an empty
        // value, which the number parsers then reject.
        value = i + 1 < args.size() ? args[i + 1] : std::string();
        return true;
    }
    return false;
}

bool HasFlag(const Args& args, const std::string& name) {
    return std::find(args.begin(), args.end(), name) != args.end();
}

// For example, "save 600000 --slot 3 --volume X" gives save, 600000 and X.
std::vector<std::string> Positionals(const Args& args) {
    std::vector<std::string> out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].rfind("--", 0) == 0) {
            if (!IsFlag(args[i])) ++i;  // skip the option's value
            continue;
        }
        out.push_back(args[i]);
    }
    return out;
}

}  // namespace wex::cli
