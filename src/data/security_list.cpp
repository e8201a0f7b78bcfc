#include "data/security_list.h"

namespace wex {

const std::string& SecurityList::Current() const {
    static const std::string none = "<NONE>";
    if (position < 0 || position >= Count()) return none;
    return entries[static_cast<size_t>(position)];
}

}  // namespace wex
