#pragma once
// The desktop calculator the menu item tjsq starts: which programs count, and where one is.
#include <string>
#include <string_view>
#include <vector>

namespace wex {

// The desktop calculators looked for, in order of preference.
const std::vector<std::string>& CalculatorPrograms();

// The path of the first of them that is an executable file in one of the directories of a
// PATH value ("dir:dir"); empty when none is installed. Empty entries (the current directory)
// are not searched.
std::string FindCalculator(std::string_view pathValue);

}  // namespace wex
