#pragma once
// The number texts every chart shares: prices with the market's decimals, volumes.
#include <string>

#include "session/workspace.h"

namespace wex {

std::string FormatPrice(const Workspace& ws, float value);
std::string FormatVolume(const Workspace& ws, float value);

}  // namespace wex
