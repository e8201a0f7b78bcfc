#pragma once
// The period of the bars shown, with the numbers the view record and the template files keep.
#include <cstdint>

namespace wex {

enum class DataPeriod : int32_t { Day = 1, Week = 2, Month = 3 };

}  // namespace wex
