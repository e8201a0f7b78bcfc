#include "cli/commands.h"

namespace wex::cli {

bool OptionValue(const Args& args, const std::string& name, std::string& value) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        value = i + 1 < args.size() ? args[i + 1] : std::string();
        return true;
    }
    return false;
}

std::vector<std::string> Positionals(const Args& args) {
    std::vector<std::string> out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].rfind("--", 0) == 0) {
            ++i;  // every option takes a value
            continue;
        }
        out.push_back(args[i]);
    }
    return out;
}

}  // namespace wex::cli
